#pragma once

#include "framework/numbers/TypedNumber.h"
#include "framework/pages/CodePick.h"
#include "framework/routines/PersonCodes.h"

#include <QDate>
#include <QMap>
#include <QWidget>
#include <map>
#include <optional>
#include <utility>

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace vadu::framework {

class DateFilter;
class NumberEdit;

// One criterion of a query panel: the column it filters, its caption, and the names report
// templates read it by (GetControlValue): the control, or the lower bound of a range; the
// upper bound of a range, or a picker's name box.
struct Criterion {
    QString column;
    QString caption;
    QString first;
    QString second = {};
};

// The criteria of a person's record that the member and staff panels share, by column.
std::optional<Criterion> personCriterion(const QString& column);
// The pick lists of those criteria that are picked (the registering user, nationality, ethnic
// group, and the household and current places, a city narrowed by the panel's province and
// a district by its city).
std::optional<CodePick> personCriterionPick(const QString& column);

// The frame of a query panel: criteria laid out `columns` caption/control pairs to a line,
// each kept by its column: date ranges (each end a tick box and a date; an end counts only
// while ticked), text edits, number ranges (blank or 0: no bound), lists whose first item
// 全部 means no condition, and pickers with the picked name beside them. Pages add their own
// criteria and read them back.
class QueryPanel : public QWidget {
    Q_OBJECT

public:
    QueryPanel(CodePicker picker, int columns, QWidget* parent = nullptr);

    void addDateRange(const Criterion& c, const QString& format, int span = 1);
    QLineEdit* addText(const Criterion& c, int span = 1);
    void addRange(const Criterion& c, const NumberRule& rule, int span = 1);
    QComboBox* addList(const Criterion& c, const CodeList& items, int span = 1);
    // A picker of `pick`'s list; its narrowing field names another picker's column.
    void addPicker(const Criterion& c, const CodePick& list, int span = 1);
    // Any other control with its caption (none when empty).
    void addControl(const QString& caption, QWidget* control, int span = 1);
    // "清空条件" on a line of its own, clearing the panel.
    QPushButton* addClearButton(const QString& objectName);
    // The list a picker offers instead of the one it was added with.
    void setPickSql(const QString& column, const QString& sql);

    // Whether every number range reads as typed; the first refused bound is shown and
    // focused. Pages check before they read the criteria.
    bool checkNumbers();
    // Every date unticked, every edit and picked name empty, every list on 全部, every number
    // blank. Pages extend it for their own controls.
    virtual void clear();
    // Every date to `today`, unticked.
    void resetDates(const QDate& today);

    // The criteria as set, by column.
    std::pair<std::optional<QDate>, std::optional<QDate>> dates(const QString& column) const;
    QString text(const QString& column) const;
    // The stored code of the chosen list item; empty for 全部.
    QString listValue(const QString& column) const;
    std::pair<double, double> range(const QString& column) const;

    // The controls, by column (for tests and the pages).
    QLineEdit* textEdit(const QString& column) const;
    QComboBox* listBox(const QString& column) const;
    NumberEdit* lowerBound(const QString& column) const;
    NumberEdit* upperBound(const QString& column) const;
    DateFilter* dateFilter(const QString& column, bool upper) const;

private:
    void place(const QString& caption, QWidget* control, int span);
    void pick(const QString& column);

    CodePicker picker_;
    int columns_;
    QGridLayout* grid_;
    int row_ = 0;
    int cell_ = 0;
    std::map<QString, std::pair<DateFilter*, DateFilter*>> dates_;
    std::map<QString, QLineEdit*> texts_;
    std::map<QString, QLineEdit*> names_;
    std::map<QString, CodePick> picks_;
    std::map<QString, QComboBox*> lists_;
    std::map<QString, std::pair<NumberEdit*, NumberEdit*>> ranges_;
};

} // namespace vadu::framework
