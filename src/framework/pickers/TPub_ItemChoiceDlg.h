#pragma once

#include "framework/pickers/TypeDetailChoiceDlg.h"

#include <QString>

class QLabel;

namespace vadu::framework {

// Item picker "请选择项目": item types on the left, the items of the current type on the
// right, narrowed by ChoiceMode ("CDKD" venue items not kept in stock, "BDZS" free gifts;
// see framework/pickers/ItemChoiceQuery.h). The caller sets ChoiceMode, shows the dialog
// modally and, when it returns Accepted, reads the four Chosen fields.
class TPub_ItemChoiceDlg : public TypeDetailChoiceDlg {
    Q_OBJECT

public:
    explicit TPub_ItemChoiceDlg(QWidget* parent = nullptr);

    QString ChoiceMode;
    QString ChosenItemCode;
    QString ChosenItemName;
    QString ChosenUnitCode;
    QString ChosenUnitName;

    // Shows the picker; while a typed item code is looked up (TypedCodeLookup), answers it
    // instead: Accepted with the Chosen fields when the picker lists that item.
    int exec() override;
    void FormShow() override;
    // OK, also a double-click on an item: refuses without a current item.
    void btnOKClick() override;

    DataGrid* itemGrid() const { return detailGrid_; }
    // The header line that names the mode's filter (empty and hidden without one).
    QLabel* headerPanel() const { return header_; }

protected:
    void qryHeadAfterScroll() override;

private:
    QLabel* header_;
};

} // namespace vadu::framework
