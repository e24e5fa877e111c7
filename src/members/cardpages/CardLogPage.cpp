/*
 * Shared machinery of the card log list pages: a helper that turns the query panel's entries into
 * bound SQL conditions, and a base page that builds the panel, the grid and its footers, and
 * reruns the list. A subclass supplies baseSql, the statement up to and including its WHERE
 * clause, and may add appendOwnFilter for its own fields; it builds its grid and panel from its
 * constructor. listSql chains baseSql, the common conditions, the page's own conditions and a
 * descending voucher order, and readQuery loads the result into MainData. FormShow hides the
 * editing actions and loads today's rows, and openDialog reruns the list after an accepted dialog.
 */
#include "members/cardpages/CardLogPage.h"

#include "db/Database.h"
#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ShownErrors.h"
#include "framework/pickers/PickerKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vadu::members {

// Adds one " AND ..." clause per filled entry, so sql must already end inside a WHERE clause; an
// empty filter leaves sql and binds untouched. Text entries are trimmed before they are tested and
// bound, so an entry of only spaces adds nothing and " 0012 " binds "0012".
void appendCardLogFilter(const CardLogFilter& f, const db::Dialect& dialect, QString& sql,
                         QVariantMap& binds) {
    // Both date bounds are inclusive and each is applied on its own, so ticking only the start
    // gives every row from that day on.
    if (f.from.isValid()) {
        sql += QStringLiteral(" AND a.vouDate >= :from");
        binds.insert(QStringLiteral("from"), db::toDbDate(f.from));
    }
    if (f.to.isValid()) {
        sql += QStringLiteral(" AND a.vouDate <= :to");
        binds.insert(QStringLiteral("to"), db::toDbDate(f.to));
    }
    if (!f.cardCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.CardCode = :card");
        binds.insert(QStringLiteral("card"), f.cardCode.trimmed());
    }
    const QString name = f.memberName.trimmed();
    // The starts-with condition comes from the dialect and is bound under "name", so the base
    // statement must join the member table as b.
    if (!name.isEmpty())
        sql += QStringLiteral(" AND ") +
               db::bindCondition(dialect.startsWith(QStringLiteral("b.MemberName"), name),
                                 QStringLiteral("name"), binds);
    if (!f.userId.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.CreateUser = :user");
        binds.insert(QStringLiteral("user"), f.userId.trimmed());
    }
    if (!f.cardTypeCode.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND a.CardTypeCode = :ctype");
        binds.insert(QStringLiteral("ctype"), f.cardTypeCode.trimmed());
    }
}

CardLogPage::CardLogPage(const QString& caption, QWidget* parent)
    : framework::TBase_WorkFrm(caption, parent) {
    MainData->setTag(1);
    MainData->setReadOnly(true);
    MainData->setDisplayLabels({{QStringLiteral("vouDate"), QStringLiteral("日期")},
                                {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                                {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                                {QStringLiteral("CardTypeName"), QStringLiteral("会员卡类型")},
                                {QStringLiteral("SU_NM"), QStringLiteral("登记用户")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Marks the ledger's money columns for grouping, whichever of them a page selects.
    for (const char* money : {"lCardYuE", "AddMoney", "ZsMoney", "CardYuE", "lShipFree",
                              "AddShipFree", "ShipFreeTotal"})
        MainData->field(QString::fromLatin1(money)).setGrouping(true);
}

// The returned labels follow the order of sumSets, so index i is the footer for sumSets[i]; the
// top-up page passes three sets and shows one at a time.
QList<QLabel*> CardLogPage::buildGrid(const QList<QStringList>& sumSets) {
    DataGridDBTableView1 = new framework::DataGrid(MainData, pnlMain);
    DataGridDBTableView1->setObjectName(QStringLiteral("DataGridDBTableView1"));
    DataGridDBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGridDBTableView1->horizontalHeader()->setStretchLastSection(true);
    mainLayout()->addWidget(DataGridDBTableView1, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView1, footer, QStringLiteral("行数：%1"));
    QList<QLabel*> sums;
    for (const QStringList& fields : sumSets)
        sums << framework::addSumFooter(DataGridDBTableView1, footer, fields);
    footer->addStretch(1);
    mainLayout()->addLayout(footer);
    return sums;
}

// Rows are laid out top to bottom: the date range fills row 0, then card number, member name, user
// and card type take one row each. nextRow therefore comes back as 5, and a page's extra fields go
// below it.
QGridLayout* CardLogPage::buildQueryPanel(const QString& dateLabel, bool stoppedTypes,
                                          int* nextRow) {
    auto* grid = new QGridLayout(queryFields());
    int row = 0;
    edtStartDate = new framework::DateFilter(dateLabel, queryFields());
    edtEndDate = new framework::DateFilter(QStringLiteral("至"), queryFields());
    edtStartDate->setObjectName(QStringLiteral("edtStartDate"));
    edtEndDate->setObjectName(QStringLiteral("edtEndDate"));
    grid->addWidget(edtStartDate, row, 0, 1, 2);
    grid->addWidget(edtEndDate, row++, 2, 1, 2);
    auto addText = [&](const QString& label, const QString& name) {
        grid->addWidget(new QLabel(label, queryFields()), row, 0);
        auto* edit = new QLineEdit(queryFields());
        edit->setObjectName(name);
        grid->addWidget(edit, row++, 1, 1, 3);
        return edit;
    };
    edtMemberCode = addText(QStringLiteral("会员卡号"), QStringLiteral("edtMemberCode"));
    edtKeRenName = addText(QStringLiteral("会员姓名"), QStringLiteral("edtKeRenName"));
    // Each picker row is a code edit with a button and, beside it, a read-only display of the
    // picked name, named after the code edit with an "M" added.
    auto addPicker = [&](const QString& label, const QString& name, QLineEdit** nameEdit,
                         const QString& sql, const QStringList& captions) {
        grid->addWidget(new QLabel(label, queryFields()), row, 0);
        auto* code = new QLineEdit(queryFields());
        code->setObjectName(name);
        auto* button = new QToolButton(queryFields());
        button->setText(QStringLiteral("…"));
        auto* shown = new QLineEdit(queryFields());
        shown->setObjectName(name + QLatin1Char('M'));
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
        auto* line = new QHBoxLayout;
        line->setSpacing(2);
        line->addWidget(code);
        line->addWidget(button);
        grid->addLayout(line, row, 1);
        grid->addWidget(shown, row++, 2, 1, 2);
        *nameEdit = shown;
        framework::openPickerByKeys(code, button);
        connect(button, &QToolButton::clicked, this, [this, code, shown, sql, captions] {
            framework::runShowingErrors([&] {
                // Columns 0 and 1 of the picked row are taken as code and name, matching the order
                // in which both picker statements below select them.
                if (PickFromSql(sql, captions, {0, 1})) {
                    code->setText(PickValues.value(0).toString());
                    shown->setText(PickValues.value(1).toString());
                }
            });
        });
        // Typing a code by hand clears the shown name, which would no longer belong to it; only
        // the code edit feeds the filter.
        connect(code, &QLineEdit::textEdited, shown, &QLineEdit::clear);
        return code;
    };
    edtDJYH = addPicker(QStringLiteral("登记用户"), QStringLiteral("edtDJYH"), &edtDJYHM,
                        QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID"),
                        {QStringLiteral("用户ID"), QStringLiteral("用户名称")});
    // With stoppedTypes false, only types whose isStop is null or 'n' are offered; in both cases
    // types without an OrderID come first.
    edtCardType = addPicker(
        QStringLiteral("卡类型"), QStringLiteral("edtCardType"), &edtCardTypeM,
        stoppedTypes
            ? QStringLiteral("SELECT CardTypeCode, CardTypeName FROM HY_CardType ORDER "
                             "BY OrderID NULLS FIRST, CardTypeCode")
            : QStringLiteral(
                  "SELECT CardTypeCode, CardTypeName FROM HY_CardType WHERE "
                  "COALESCE(isStop, 'n') = 'n' ORDER BY OrderID NULLS FIRST, CardTypeCode"),
        {QStringLiteral("卡类型编码"), QStringLiteral("卡类型名称")});
    grid->setColumnStretch(2, 1);
    *nextRow = row;
    return grid;
}

void CardLogPage::FormShow() {
    framework::TBase_WorkFrm::FormShow();
    // The list is read-only, so the generic editing actions are hidden; subclasses show the ones
    // they reuse after calling this.
    setActionVisible(Inset, false);
    setActionVisible(Edit, false);
    setActionVisible(Delete, false);
    setActionVisible(Cancel, false);
    setActionVisible(Save, false);
    setActionVisible(FanShen, false);
    const QDate today = Clock::today();
    // With both ends ticked at today, the first load shows only today's rows.
    for (framework::DateFilter* d : {edtStartDate, edtEndDate}) {
        d->setDate(today);
        d->setTicked(true);
    }
    framework::runShowingErrors([this] { runQuery(); });
}

CardLogFilter CardLogPage::filter() const {
    CardLogFilter f;
    // An unticked DateFilter gives no value, which leaves the date invalid so that no bound is
    // added.
    if (auto d = edtStartDate->value())
        f.from = *d;
    if (auto d = edtEndDate->value())
        f.to = *d;
    f.cardCode = edtMemberCode->text();
    f.memberName = edtKeRenName->text();
    f.userId = edtDJYH->text();
    f.cardTypeCode = edtCardType->text();
    return f;
}

// The conditions follow the base statement in a fixed order, and ORDER BY goes last, after any
// condition the page adds.
QString CardLogPage::listSql(QVariantMap* binds) const {
    QString sql = baseSql(*binds);
    appendCardLogFilter(filter(), db::Database::dialect(), sql, *binds);
    appendOwnFilter(sql, *binds);
    return sql + QStringLiteral(" ORDER BY a.vouCode DESC");
}

void CardLogPage::readQuery(const TakenCriteria& criteria) {
    framework::TBase_WorkFrm::readQuery(criteria);
    QVariantMap binds;
    const QString sql = listSql(&binds);
    // The dataset is closed before its statement changes, and its parameters are cleared so that a
    // bind from an earlier run, such as a card number since emptied, is not left behind.
    MainData->close();
    MainData->setSql(sql);
    MainData->clearParams();
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        MainData->setParam(it.key(), it.value());
    MainData->open();
}

// Columns from the joined tables are mapped to their alias, and every other name is taken from the
// ledger a; for example {"vouCode", "SU_NM"} gives "SELECT a.vouCode, d.SU_NM".
QString CardLogPage::ledgerSelect(const QStringList& columns) {
    QStringList parts;
    for (const QString& c : columns) {
        if (c == QLatin1String("MemberName"))
            parts << QStringLiteral("b.MemberName");
        else if (c == QLatin1String("CardTypeName"))
            parts << QStringLiteral("c.CardTypeName");
        else if (c == QLatin1String("SU_NM"))
            parts << QStringLiteral("d.SU_NM");
        else
            parts << QStringLiteral("a.") + c;
    }
    return QStringLiteral("SELECT ") + parts.join(QStringLiteral(", "));
}

// The dialog is deleted whatever its result, and the list is requeried only when the dialog ended
// with Accepted.
void CardLogPage::openDialog(TBaseDialog_frm* dialog, PageAction openedBy) {
    dialog->setWriteRight(rightOf(openedBy));
    const bool done = dialog->exec() == QDialog::Accepted;
    delete dialog;
    if (done)
        framework::runShowingErrors([this] { runQuery(); });
}

} // namespace vadu::members
