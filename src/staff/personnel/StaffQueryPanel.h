#pragma once

#include "framework/pickers/PickerQuery.h"
#include "staff/personnel/StaffCodes.h"
#include "staff/personnel/StaffList.h"

#include <QObject>
#include <QVariantList>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace vadu::framework {
class DateFilter;
class NumberEdit;
} // namespace vadu::framework

namespace vadu::staff {

// The staff list's query panel: every criterion of the list and "清空条件". The pickers go
// through `pick` (query, captions) -> the chosen code and name, or nothing.
class StaffQueryPanel : public QObject {
    Q_OBJECT

public:
    using Pick = std::function<bool(const framework::PickerQuery& query,
                                    const QStringList& captions, QVariantList& values)>;
    StaffQueryPanel(QWidget* panel, Pick pick);

    // Whether every number range reads as typed; the first refused bound is shown and
    // focused. Pages check before they read the filter.
    bool checkNumbers();
    // The criteria as set (the department comes from the tree).
    StaffListFilter filter() const;
    // "清空条件": every date unticked, every edit empty, every list on its first entry, every
    // number blank (no bound); the 会籍顾问 and 私人教练 boxes keep their state.
    void clear();
    // Sets every date to `today` (unticked).
    void resetDates(const QDate& today);

    // Access for tests: an edit, list or date bound by its caption.
    QLineEdit* edit(const QString& caption) const;
    QComboBox* list(const QString& caption) const;
    framework::DateFilter* date(const QString& caption, bool upper) const;
    framework::NumberEdit* number(const QString& caption, bool upper) const;
    QCheckBox* flag(const QString& caption) const;

private:
    struct DateRange {
        QString caption;
        QString column;
        framework::DateFilter* from;
        framework::DateFilter* to;
    };
    struct TextCriterion {
        QString caption;
        QString column;
        bool prefix;
        QLineEdit* edit;
    };
    struct ListCriterion {
        QString caption;
        QString column;
        QComboBox* box;
    };
    struct NumberRange {
        QString caption;
        framework::NumberEdit* from;
        framework::NumberEdit* to;
    };

    void addDateRange(QGridLayout* grid, int row, int column, const QString& caption,
                      const QString& dbColumn, const QString& format);
    void addText(QGridLayout* grid, int row, int column, const QString& caption,
                 const QString& dbColumn, bool prefix);
    void addPicker(QGridLayout* grid, int row, int column, const QString& caption,
                   const QString& dbColumn, std::function<framework::PickerQuery()> query,
                   const QStringList& captions);
    void addList(QGridLayout* grid, int row, int column, const QString& caption,
                 const QString& dbColumn, const CodeList& codes);
    void addNumbers(QGridLayout* grid, int row, int column, const QString& caption);

    QWidget* panel_;
    Pick pick_;
    std::vector<DateRange> dates_;
    std::vector<TextCriterion> texts_;
    std::vector<ListCriterion> lists_;
    std::vector<NumberRange> numbers_;
    QComboBox* employment_;
    QComboBox* blacklist_;
    QCheckBox* consultants_;
    QCheckBox* trainers_;
};

} // namespace vadu::staff
