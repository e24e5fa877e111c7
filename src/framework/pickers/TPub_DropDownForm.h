#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QPointer>

class QLineEdit;

namespace vadu::framework {

class DataGrid;
class DataSet;

// A borderless list that drops down under an edit: the rows of the caller's open query
// FindQuery (its ItemCode and ItemName columns are shown, under "项目编码" and "项目名称").
// OK, Enter or a double-click writes the current row's second field into TargetEdit and
// closes the list. The rows have the keys from the moment the list is up, the first marked:
// Up, Down, Page Up/Down, Home and End move the mark at once. The list frees itself when it
// closes, also when it loses the focus.
class TPub_DropDownForm : public TBaseDialog_frm {
    Q_OBJECT

public:
    explicit TPub_DropDownForm(QWidget* parent = nullptr);

    DataSet* FindQuery = nullptr;
    QPointer<QLineEdit> TargetEdit;

    void FormShow() override;
    void btnOKClick();

    // Shows the list modelessly just below `anchor`, moved up or left where it would leave
    // the screen.
    void dropDownBelow(QWidget* anchor);

    DataGrid* grid() const { return grid_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    DataGrid* grid_ = nullptr;
};

} // namespace vadu::framework
