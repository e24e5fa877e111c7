#pragma once

#include "framework/pages/SetupGridPage.h"
#include "framework/pickers/PickerQuery.h"

#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vadu::stock {

class PickerEdit;

// "商品项目": the item types on the left, the items of the selected type on the right with
// the edit panel of the current item under them. The toolbar acts on the items.
class TSP_ItemDetailfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSP_ItemDetailfrm(QWidget* parent = nullptr);

    framework::DataSet* qryItemDetail;

    QLineEdit* edtCode;
    QLineEdit* edtName;
    PickerEdit* edtMnemonic;
    QLineEdit* edtPrice;
    QLineEdit* edtCbPrice;
    QLineEdit* edtOrder;
    QLineEdit* edtSaleTcRate;
    QLineEdit* edtSaleTcMoney;
    QLineEdit* edtWarningKC;
    QPlainTextEdit* edtMemo;
    PickerEdit* edtUnit;
    PickerEdit* edtRule;
    QPushButton* btnBinding;
    QPushButton* btnSpecialPrice;
    // The thirteen flag boxes by field name.
    QCheckBox* flagBox(const QString& field) const { return flags_.value(field.toLower()); }

    // The mnemonic button: the name's pinyin initials into the mnemonic code.
    void fillMnemonic();

    void actSaveExecute() override;
    void actCancelExecute() override;

    // Opens the dialogs (modal); tests replace them to look at what would be opened.
    std::function<void(const QString& code, const QString& name)> openBindings;
    std::function<void(const QString& code, const QString& name)> openSpecialPrices;

protected:
    // 删除: the generic row delete (an item's special prices and bindings with it), then the
    // item list read again.
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;
    // The types are kept on their own page: one added or stopped there meanwhile shows when
    // this page comes back to the front (unless an item is being edited).
    void PageReturned() override;

private:
    // The pick list of the units.
    static framework::PickerQuery unitList();
    QWidget* buildPanel();
    void reloadItems();
    void updateConditionalEdits();
    void pickUnit();
    void pickRule();
    void beforePost(framework::DataSet& ds);

    QHash<QString, QCheckBox*> flags_;
    QList<QWidget*> commissionWidgets_;
    QList<QWidget*> ruleWidgets_;
    QList<QWidget*> warningWidgets_;
};

} // namespace vadu::stock
