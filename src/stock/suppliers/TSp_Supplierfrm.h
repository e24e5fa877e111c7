#pragma once

#include "framework/pages/SetupGridPage.h"
#include "framework/pickers/PickerQuery.h"
#include "stock/suppliers/SupplierQuery.h"

#include <QHash>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

namespace vadu::framework {
class DateFilter;
}

namespace vadu::stock {

class PickerEdit;

// "供应商资料": the supplier list with an edit panel over it (shown while a supplier is
// inserted or edited, closed by its back button) and a query panel of fourteen filters.
class TSp_Supplierfrm : public framework::SetupGridPage {
    Q_OBJECT

public:
    explicit TSp_Supplierfrm(QWidget* parent = nullptr);

    QFrame* pnlEdit;
    QToolButton* btnBack;
    PickerEdit* edtType;
    QCheckBox* chkStop;
    QLabel* lblCreated;
    QLabel* lblCreateUser;
    // The panel edits by field name.
    QLineEdit* editOf(const QString& field) const { return edits_.value(field.toLower()); }

    // The query panel's filters.
    framework::DateFilter* fltFrom;
    framework::DateFilter* fltTo;
    PickerEdit* fltUser;
    PickerEdit* fltType;
    QLineEdit* filterEdit(const QString& label) const { return filters_.value(label); }
    SupplierFilter currentFilter() const;

    void actInsetExecute() override;
    void actEditExecute() override;
    void readQuery(const TakenCriteria& criteria) override;

protected:
    void FormShow() override;

private:
    // The pick list of the supplier types.
    static framework::PickerQuery typeList();
    void buildPanel();
    void buildFilters();
    void pickType();
    void beforePost(framework::DataSet& ds);

    QHash<QString, QLineEdit*> edits_;
    QHash<QString, QLineEdit*> filters_;
};

} // namespace vadu::stock
