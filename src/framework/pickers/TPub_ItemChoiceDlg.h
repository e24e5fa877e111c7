#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QString>

class QLabel;

namespace vadu::framework {

class DataGrid;
class DataSet;

// Item picker "请选择项目": item types on the left, the items of the current type on the
// right, narrowed by ChoiceMode ("CDKD" venue items not kept in stock, "BDZS" free gifts;
// see framework/pickers/ItemChoiceQuery.h). The caller sets ChoiceMode, shows the dialog
// modally and, when it returns Accepted, reads the four Chosen fields.
class TPub_ItemChoiceDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TPub_ItemChoiceDlg(QWidget* parent = nullptr);

    QString ChoiceMode;
    QString ChosenItemCode;
    QString ChosenItemName;
    QString ChosenUnitCode;
    QString ChosenUnitName;

    void FormShow() override;
    // OK, also a double-click on an item: refuses without a current item.
    void btnOKClick();

    DataSet* qryHead() const { return qryHead_; }
    DataSet* qryDetail() const { return qryDetail_; }
    DataGrid* itemGrid() const { return detailGrid_; }
    // The header line that names the mode's filter (empty and hidden without one).
    QLabel* headerPanel() const { return header_; }

private:
    void qryHeadAfterScroll();

    DataSet* qryHead_;
    DataSet* qryDetail_;
    DataGrid* headGrid_;
    DataGrid* detailGrid_;
    QLabel* header_;
    bool followHead_ = false;
};

} // namespace vadu::framework
