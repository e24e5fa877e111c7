#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vadu::framework {
class DataGrid;
class DataSet;
class GridFooter;
} // namespace vadu::framework

namespace vadu::orderdesk {

// The lines of a checkout: the grid over the dialog's line dataset (time-charged lines pale
// blue, the discount column on the info colour, the sum of 金额 in the footer right under
// it), the timing fields of a time-charged line below, and the line actions 修改单价 and
// 项目打折 on the right.
class CheckoutLinesPanel : public QWidget {
    Q_OBJECT

public:
    CheckoutLinesPanel(framework::DataSet* lines, QWidget* parent);

    // The grid's columns and captions, formats and footer sum, once the lines were (re)opened.
    void showColumns();
    // Follows the current line: the timing fields only on a time-charged line, the line
    // actions enabled as the line allows.
    void showCurrentLine();

    // Its controls, each under its object name.
    framework::DataGrid* DataGridDBTableView4 = nullptr;
    QLabel* lbl18 = nullptr;
    QLabel* lbl19 = nullptr;
    QLabel* lbl20 = nullptr;
    QLineEdit* edtBegTime = nullptr;
    QLineEdit* edtEndTime = nullptr;
    QLineEdit* edtMinsTotal = nullptr;
    QPushButton* btnXGDJ = nullptr;
    QPushButton* btnXMZK = nullptr;

private:
    framework::DataSet* lines_;
    framework::GridFooter* footer_ = nullptr;
};

} // namespace vadu::orderdesk
