#pragma once

#include "orderdesk/privateteach/TrainingFilter.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QFormLayout;
class QLineEdit;

namespace vadu {
class TBase_frm;
}

namespace vadu::framework {
class DataSet;
class DateFilter;
class NumberEdit;
class TBasePage_frm;
} // namespace vadu::framework

namespace vadu::orderdesk {

// The query panel of the private-training lists: 登记日期, the document date (购买日期 or
// 消费日期), optionally 审核日期, the card kind, 登记用户 and 审核用户 (pick list of users),
// 会员卡号 (member picker) and 私人教练 (pick list of trainers), and optionally the remaining-hours
// range (1 to 99 by default).
class TrainingQueryPanel : public QWidget {
    Q_OBJECT

public:
    struct Options {
        QString documentDateLabel; // "购买日期" or "消费日期"
        bool auditDates = false;
        bool remainingHours = false;
    };
    // `picker` runs the pick lists (the page's PickFromSql).
    TrainingQueryPanel(TBase_frm* picker, const Options& options, QWidget* parent = nullptr);

    // Whether the remaining-hours bounds read as typed; the first refused one is shown and
    // focused. Pages check before they read the filter.
    bool checkNumbers();
    TrainingFilter filter() const;
    // Places the panel in the page's query panel.
    void installIn(framework::TBasePage_frm* page);
    // Reopens a list with `sql` and its bound values; a database failure is shown (false).
    static bool reopen(framework::DataSet* list, const QString& sql, const QVariantMap& binds);

    // Every date filter set to `today` with its box cleared.
    void resetDates(const QDate& today);

    framework::DateFilter* edtStartDate;
    framework::DateFilter* edtEndDate;
    framework::DateFilter* edtvouBegDate;
    framework::DateFilter* edtvouEndDate;
    framework::DateFilter* edtshBegDate = nullptr;
    framework::DateFilter* edtshEndDate = nullptr;
    QButtonGroup* grpMemType;
    QLineEdit* edtDJYH;
    QLineEdit* edtSHYH;
    QLineEdit* edtHYKH;
    QLineEdit* edtSJ;
    framework::NumberEdit* edtStartYuE = nullptr;
    framework::NumberEdit* edtEndYuE = nullptr;

private:
    void addDates(QFormLayout* form, const QString& label, framework::DateFilter** from,
                  framework::DateFilter** to);
    // `objectName`: the name report templates read the code box by (its name box: the name
    // and "M").
    QLineEdit* addCodeBox(QFormLayout* form, const QString& label, std::function<bool()> pick,
                          const QString& objectName);

    TBase_frm* picker_;
};

} // namespace vadu::orderdesk
