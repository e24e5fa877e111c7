#pragma once

#include "framework/Clock.h"
#include "members/rules/MemberFilter.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace vadu::framework {
class NumberEdit;
} // namespace vadu::framework

namespace vadu::members {

// The member query panel: every filter of the member pages in the panel's order (date
// ranges with a tick box, text edits, number ranges, lists whose first item 全部 means no
// condition, and pickers with the picked name beside them), and 清空条件.
class MemberQueryPanel : public QWidget {
    Q_OBJECT

public:
    // Opens the shared pick list: sql with bound values, captions; answers the picked code
    // and name, or false.
    using Picker = std::function<bool(const QString& sql, const QVariantMap& binds,
                                      const QStringList& captions, QString* code, QString* name)>;

    MemberQueryPanel(Picker picker, QWidget* parent = nullptr);

    // Whether every number range reads as typed; the first refused bound is shown and
    // focused. Pages check before they read the filter.
    bool checkNumbers();
    MemberFilter filter() const;
    // The list a picker offers on this page instead of the member pages' list (the card
    // query offers stopped card types too).
    void setPickSql(const QString& column, const QString& sql) { pickSql_[column] = sql; }

    // Every control back to its empty state; the date boxes to `today`, unticked.
    void clear(const QDate& today = Clock::today());

    // The controls, by member column (for tests and the pages).
    QLineEdit* textEdit(const QString& column) const;
    QComboBox* listBox(const QString& column) const;
    framework::NumberEdit* lowerBound(const QString& column) const;
    framework::NumberEdit* upperBound(const QString& column) const;
    QCheckBox* dateTick(const QString& column, bool upper) const;
    QDateEdit* dateEdit(const QString& column, bool upper) const;

private:
    void pick(const QString& column);

    struct DateRange {
        QCheckBox* fromTick;
        QDateEdit* from;
        QCheckBox* toTick;
        QDateEdit* to;
    };
    Picker picker_;
    QMap<QString, QString> pickSql_;
    std::map<QString, DateRange> dates_;
    std::map<QString, QLineEdit*> texts_;
    std::map<QString, QLineEdit*> names_;
    std::map<QString, QComboBox*> lists_;
    std::map<QString, std::pair<framework::NumberEdit*, framework::NumberEdit*>> ranges_;
};

} // namespace vadu::members
