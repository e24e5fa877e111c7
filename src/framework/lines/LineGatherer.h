#pragma once

#include "db/ColumnKinds.h"
#include "framework/numbers/TypedNumber.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace vadu::framework {

class NumberEdit;

// One gathered line: the chosen payment type or gift (code, name, and what the chooser
// attached to it, such as a gift's points per piece) and the typed amount or quantity.
struct GatheredLine {
    QString code;
    QString name;
    double amount = 0;
    double attached = 0;
};

// A column of the lines grid after the name: its caption, its kind (which decides how it
// shows) and its value for a line.
struct LineColumn {
    QString caption;
    db::ColumnKind kind = db::ColumnKind::Money;
    std::function<double(const GatheredLine&)> value;
};

// What one kind of line gathering looks like and answers.
struct LineGathererSetup {
    QString codeCaption;     // the hidden code column ("结账方式编码")
    QString chooserCaption;  // the chooser and the name column ("结账方式")
    QString amountCaption;   // the amount box ("结账金额")
    NumberRule amountRule;   // how the amount is parsed; 0 is no amount
    double startAmount = 0;  // the amount box when shown, and after a line when not kept
    bool keepAmount = false; // the amount stays for the next line (a gift's quantity)
    QString noChoiceText;    // nothing chosen ("请输入结账方式!")
    QString noAmountOnAdd;   // Enter with no amount ("请输入结帐金额后按回车键!")
    QString noAmountOnTake;  // confirming with no amount ("请输入充值金额后按回车键!")
    QList<LineColumn> columns;
    int sumColumn = 0; // the column of `columns` the footer adds up
    // Object names of the children (tests and the screen walk find them by these).
    QString chooserName, nameName, amountName, addName, deleteName, gridName;
};

// The lines of payments or gifts a dialog gathers: a chooser (filled only by the dialog's
// pick list), the amount or quantity box (Enter adds the line), "增加" (hidden), "删除", and
// the grid of lines with its footer "行数：N    合计：S". The lines are read only through
// takeLines(), which first takes a line typed but not added, so nothing typed is dropped.
class LineGatherer : public QWidget {
    Q_OBJECT

public:
    LineGatherer(LineGathererSetup setup, QWidget* parent = nullptr);

    // The payment lines of a dialog: type, amount (money, negative allowed, not 0), the
    // refusals of the payment dialogs. `prefix` names the children: edt<p>JZFS, edt<p>JZFSM,
    // edt<p>CZJE, btn<p>Add, btn<p>Del, mt<p>moreCheck.
    static LineGathererSetup paymentSetup(const QString& prefix = QString());

    QLineEdit* chooserEdit;
    QToolButton* chooserButton;
    QLineEdit* nameEdit;
    NumberEdit* amountEdit;
    QPushButton* btnAdd;
    QPushButton* btnDel;
    QLabel* lblFooter;

    // Asked before the pick list and before a line is added; false stops (the check shows
    // its own message, if any).
    void setReadyCheck(std::function<bool()> check) { ready_ = std::move(check); }
    // The dialog's pick list, run by the chooser's button, F4, Alt+Down or Down; it calls
    // choose() with the pick.
    void setPicker(std::function<void()> picker) { picker_ = std::move(picker); }

    void pick();
    // Sets the chosen item as the pick list does and moves on to the amount.
    void choose(const QString& code, const QString& name, double attached = 0);
    // Enter in the amount box: adds the typed line (ready check, the chooser, the amount).
    bool addLine();
    // Removes the current line.
    void deleteLine();
    void clearLines();
    // The number of lines in the grid.
    int count() const;
    // Moves the focus to the chooser.
    void focusChooser();

    // The one read of the lines: a line typed but not added (something chosen, or an amount
    // other than the box's start) is taken first, as Enter would take it; with no line at all
    // the boxes must hold one. A half-typed or refused line shows its message, the focus goes
    // to the box to mend, and nothing is returned.
    std::optional<std::vector<GatheredLine>> takeLines();

signals:
    void lineAdded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasTypedLine() const;
    bool appendTypedLine(const QString& noAmount);
    void appendRow(const GatheredLine& line);
    void updateFooter();

    LineGathererSetup setup_;
    QTableWidget* grid_;
    std::vector<GatheredLine> lines_;
    double attached_ = 0;
    std::function<bool()> ready_;
    std::function<void()> picker_;
};

} // namespace vadu::framework
