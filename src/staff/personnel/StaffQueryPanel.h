#pragma once

#include "framework/pages/QueryPanel.h"
#include "staff/personnel/StaffList.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vadu::framework {
class DateFilter;
class NumberEdit;
} // namespace vadu::framework

namespace vadu::staff {

// The staff list's query panel: every criterion of the list and "清空条件", placed on
// `parent` (below what its layout already holds). The pickers go through `picker`.
class StaffQueryPanel : public framework::QueryPanel {
    Q_OBJECT

public:
    StaffQueryPanel(QWidget* parent, framework::CodePicker picker);

    // The criteria as set (the department comes from the tree).
    StaffListFilter filter() const;
    // "清空条件": every date unticked, every edit empty, every list on its first entry, every
    // number blank (no bound); the 会籍顾问 and 私人教练 boxes keep their state.
    void clear() override;

    // Access for tests: an edit, list, date bound or number bound by its caption.
    QLineEdit* edit(const QString& caption) const;
    QComboBox* list(const QString& caption) const;
    framework::DateFilter* date(const QString& caption, bool upper) const;
    framework::NumberEdit* number(const QString& caption, bool upper) const;
    QCheckBox* flag(const QString& caption) const;

private:
    QComboBox* employment_;
    QComboBox* blacklist_;
    QCheckBox* consultants_;
    QCheckBox* trainers_;
};

} // namespace vadu::staff
