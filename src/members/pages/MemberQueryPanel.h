#pragma once

#include "framework/Clock.h"
#include "framework/pages/QueryPanel.h"
#include "members/rules/MemberFilter.h"

class QCheckBox;
namespace vadu::framework {
class EntryDateEdit;
}

namespace vadu::members {

// The member query panel: every filter of the member pages in the panel's order (date
// ranges with a tick box, text edits, number ranges, lists whose first item 全部 means no
// condition, and pickers with the picked name beside them), and 清空条件.
class MemberQueryPanel : public framework::QueryPanel {
    Q_OBJECT

public:
    explicit MemberQueryPanel(framework::CodePicker picker, QWidget* parent = nullptr);

    MemberFilter filter() const;

    // Every control back to its empty state; the date boxes to `today`, unticked.
    void clear() override { clear(Clock::today()); }
    void clear(const QDate& today);

    // The tick box and date editor of a date range's end, by member column.
    QCheckBox* dateTick(const QString& column, bool upper) const;
    framework::EntryDateEdit* dateEdit(const QString& column, bool upper) const;
};

} // namespace vadu::members
