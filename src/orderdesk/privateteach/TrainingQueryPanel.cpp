/*
 * Builds the query panel shared by the private-training purchase and consumption lists, and turns
 * its state into a TrainingFilter. The constructor lays out the date pairs, the card-kind radio
 * group, four pick code boxes and, when Options asks for them, the audit dates and the
 * remaining-hours range. When an optional row is not built, its pointers stay null, and later
 * methods test for that. A page calls installIn to place the panel and checkNumbers before filter.
 * It then builds its SQL and binds from the filter and runs them through the static reopen.
 */
#include "orderdesk/privateteach/TrainingQueryPanel.h"

#include "db/DbError.h"
#include "framework/dataset/DataSet.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/PickCodeBox.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TBase_frm.h"
#include "members/picker/THY_MemberDlg.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TrainingQueryPanel::TrainingQueryPanel(TBase_frm* picker, const Options& options, QWidget* parent)
    : QWidget(parent), picker_(picker) {
    auto* form = new QFormLayout(this);
    form->setContentsMargins(4, 4, 4, 4);
    // addDates creates both DateFilters and writes them through the pointers, so the member
    // pointers are set before the naming loop below reads them.
    addDates(form, QStringLiteral("登记日期"), &edtStartDate, &edtEndDate);
    addDates(form, options.documentDateLabel, &edtvouBegDate, &edtvouEndDate);
    // With auditDates off, edtshBegDate and edtshEndDate keep their nullptr initialisers; the
    // naming loop, resetDates and filter all test them for null.
    if (options.auditDates)
        addDates(form, QStringLiteral("审核日期"), &edtshBegDate, &edtshEndDate);
    // The names report templates read the dates by.
    for (auto [filter, name] :
         {std::pair<framework::DateFilter*, const char*>{edtStartDate, "edtStartDate"},
          {edtEndDate, "edtEndDate"},
          {edtvouBegDate, "edtvouBegDate"},
          {edtvouEndDate, "edtvouEndDate"},
          {edtshBegDate, "edtshBegDate"},
          {edtshEndDate, "edtshEndDate"}})
        if (filter)
            filter->setObjectName(QLatin1String(name));

    // Each button's id is its index in kindNames, so checkedId gives memberType directly: 0 all, 1
    // 储值卡, 2 计次卡, 3 时段卡.
    grpMemType = new QButtonGroup(this);
    grpMemType->setObjectName(QStringLiteral("grpMemType"));
    auto* kinds = new QHBoxLayout;
    const QStringList kindNames{QStringLiteral("全部"), QStringLiteral("储值卡"),
                                QStringLiteral("计次卡"), QStringLiteral("时段卡")};
    for (int i = 0; i < kindNames.size(); ++i) {
        auto* b = new QRadioButton(kindNames.at(i), this);
        grpMemType->addButton(b, i);
        kinds->addWidget(b);
        // Only 全部 starts checked, so an untouched panel filters no card kind.
        b->setChecked(i == 0);
    }
    form->addRow(QStringLiteral("会员类型"), kinds);

    // One lambda serves both user boxes; it runs picker_'s pick list when a box's pick is invoked,
    // not while the panel is being built.
    const auto users = [this] {
        return picker_->PickFromSql(QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY "
                                                   "SU_ID"),
                                    {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1});
    };
    edtDJYH = addCodeBox(form, QStringLiteral("登记用户"), users, QStringLiteral("edtDJYH"));
    edtSHYH = addCodeBox(form, QStringLiteral("审核用户"), users, QStringLiteral("edtSHYH"));
    // The member picker fills the card number and the member's name.
    edtHYKH = addCodeBox(
        form, QStringLiteral("会员卡号"),
        [this] {
            members::THY_MemberDlg dlg(this);
            // A cancelled dialog or an empty card code returns false without touching PickValues.
            if (dlg.exec() != QDialog::Accepted || dlg.CardCode.isEmpty())
                return false;
            // Card code first and name second, the same order as the two columns {0, 1} the SQL
            // pick lists return.
            picker_->PickValues = {dlg.CardCode, dlg.MemberName};
            return true;
        },
        QStringLiteral("edtHYKH"));
    edtSJ = addCodeBox(
        form, QStringLiteral("私人教练"),
        [this] {
            return picker_->PickFromSql(
                QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE "
                               "COALESCE(isTrainer, 'n') = 'y' ORDER BY pnl"),
                {QStringLiteral("工号"), QStringLiteral("姓名")}, {0, 1});
        },
        QStringLiteral("edtSJ"));
    // The code box helper gives the trainer's name box the object name "edtSJ" plus "M"; it is
    // renamed so it can be found as "edtSJName".
    if (auto* trainerName = findChild<QLineEdit*>(QStringLiteral("edtSJM")))
        trainerName->setObjectName(QStringLiteral("edtSJName"));
    if (options.remainingHours) {
        auto* range = new QHBoxLayout;
        // Hours with two decimals; blank or below 0: no bound.
        auto spin = [this](double value) {
            // A minimum of -1 lets a bound go below 0, which TrainingFilter treats as no bound.
            auto* s = new framework::NumberEdit(
                framework::NumberRule{.field = QStringLiteral("剩余时数"),
                                      .decimals = 2,
                                      .minimum = -1,
                                      .maximum = framework::kQuantityLimit},
                this);
            s->setValue(value);
            return s;
        };
        // Untouched, the range keeps rows with 1 to 99 remaining hours.
        edtStartYuE = spin(1);
        edtEndYuE = spin(99);
        edtStartYuE->setObjectName(QStringLiteral("edtStartYuE"));
        edtEndYuE->setObjectName(QStringLiteral("edtEndYuE"));
        range->addWidget(edtStartYuE);
        range->addWidget(new QLabel(QStringLiteral("至"), this));
        range->addWidget(edtEndYuE);
        form->addRow(QStringLiteral("剩余时数"), range);
    }
}

void TrainingQueryPanel::addDates(QFormLayout* form, const QString& label,
                                  framework::DateFilter** from, framework::DateFilter** to) {
    *from = new framework::DateFilter(label, this);
    *to = new framework::DateFilter(QStringLiteral("至"), this);
    // The row has no label of its own: the first DateFilter carries the caption and the second
    // carries "至".
    auto* row = new QHBoxLayout;
    row->addWidget(*from);
    row->addWidget(*to);
    form->addRow(row);
}

QLineEdit* TrainingQueryPanel::addCodeBox(QFormLayout* form, const QString& label,
                                          std::function<bool()> pick, const QString& objectName) {
    return addPickCodeBox(this, form, label, picker_, std::move(pick), objectName);
}

// The panel is appended to the query fields' box layout if they have one, or else a new vertical
// layout is made for them.
void TrainingQueryPanel::installIn(framework::TBasePage_frm* page) {
    QWidget* fields = page->queryFields();
    setParent(fields);
    if (auto* box = qobject_cast<QBoxLayout*>(fields->layout()))
        box->addWidget(this);
    else
        (new QVBoxLayout(fields))->addWidget(this);
}

bool TrainingQueryPanel::reopen(framework::DataSet* list, const QString& sql,
                                const QVariantMap& binds) {
    // Closing before setSql and clearing the params means the new text never runs with a value
    // bound for the previous filter, for example a card code that has since been cleared.
    list->close();
    list->setSql(sql);
    list->clearParams();
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        list->setParam(it.key(), it.value());
    // Only db::DbError is caught and turned into a shown error and a false result; any other
    // exception passes on to the caller.
    try {
        list->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    return true;
}

void TrainingQueryPanel::resetDates(const QDate& today) {
    for (framework::DateFilter* f :
         {edtStartDate, edtEndDate, edtvouBegDate, edtvouEndDate, edtshBegDate, edtshEndDate}) {
        // The audit pair is skipped when Options did not build it.
        if (!f)
            continue;
        f->setDate(today);
        // Each date is set to today but unticked, so it filters nothing until the user ticks it.
        f->setTicked(false);
    }
}

bool TrainingQueryPanel::checkNumbers() {
    return framework::checkNumberEdits({edtStartYuE, edtEndYuE});
}

TrainingFilter TrainingQueryPanel::filter() const {
    TrainingFilter f;
    // Each DateFilter's value() goes straight into the optional, so whether a date counts is left
    // to the widget.
    f.createdFrom = edtStartDate->value();
    f.createdTo = edtEndDate->value();
    f.vouFrom = edtvouBegDate->value();
    f.vouTo = edtvouEndDate->value();
    if (edtshBegDate) {
        f.auditFrom = edtshBegDate->value();
        f.auditTo = edtshEndDate->value();
    }
    // QButtonGroup::checkedId returns -1 when no button is checked, which max turns into 0 (all
    // kinds).
    f.memberType = std::max(0, grpMemType->checkedId());
    // The texts are copied untrimmed; trainingConditions decides whether a trimmed text counts.
    f.createUser = edtDJYH->text();
    f.auditUser = edtSHYH->text();
    f.cardCode = edtHYKH->text();
    f.pnl = edtSJ->text();
    // A bound is set only when the typed text reads as a number, so a blank box leaves it empty. A
    // typed -1 is still stored, and TrainingFilter treats it as off.
    if (edtStartYuE) {
        for (auto [edit, bound] :
             {std::pair{edtStartYuE, &f.remainingFrom}, std::pair{edtEndYuE, &f.remainingTo}})
            if (edit->typed().isNumber())
                *bound = edit->value();
    }
    return f;
}

} // namespace vadu::orderdesk
