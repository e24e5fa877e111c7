/*
 * Builds the WHERE part of list-page queries with every value bound, and reopens a dataset with
 * it. It also holds the approved-row guards and the user picker of the document lists. ListClauses
 * collects conditions through add(), which dayRange() and equalText() call; reopen() then hands
 * the text and values to the dataset.
 */
#include "members/pages/ListClauses.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/DateFilter.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/TBase_frm.h"

#include <QLineEdit>

namespace vadu::members {

void ListClauses::add(const QString& clause, const QVariant& value) {
    // The placeholder is numbered by the values bound so far. Example: the first add("CardCode =
    // %1", v) appends " AND CardCode = :p0", and the next one uses :p1.
    const QString name = QStringLiteral("p%1").arg(binds.size());
    where += QStringLiteral(" AND ") + clause.arg(QLatin1Char(':') + name);
    binds.insert(name, value);
}

void ListClauses::dayRange(const QString& column, const framework::DateFilter* from,
                           const framework::DateFilter* to) {
    if (const auto d = from->value())
        add(column + QStringLiteral(" >= %1"), db::toDbDate(*d));
    if (const auto d = to->value())
        add(column + QStringLiteral(" < %1"), db::toDbDate(d->addDays(1)));
}

void ListClauses::equalText(const QString& column, const QLineEdit* edit) {
    const QString v = edit->text().trimmed();
    if (!v.isEmpty())
        add(column + QStringLiteral(" = %1"), v);
}

void ListClauses::reopen(framework::DataSet& dataSet, const QString& head,
                         const QString& order) const {
    dataSet.close();
    dataSet.setSql(head + where + order);
    // Values bound by an earlier query are cleared, so only this query's placeholders are set.
    dataSet.clearParams();
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        dataSet.setParam(it.key(), it.value());
    try {
        dataSet.open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

bool isApprovedRow(const framework::DataSet& dataSet) {
    // No current row counts as not approved.
    return dataSet.hasCurrent() && !dataSet.text(QStringLiteral("shUser")).isEmpty();
}

bool refuseApprovedRow(const framework::DataSet& dataSet, const QString& message) {
    if (!isApprovedRow(dataSet))
        return false;
    ShowWarningMsg(message);
    return true;
}

void pickUser(TBase_frm& screen, QLineEdit* code, QLineEdit* name) {
    // When the picker is cancelled both edits keep their text.
    if (!screen.PickFromSql(QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user"),
                            {QStringLiteral("用户ID"), QStringLiteral("用户名称")}, {0, 1}))
        return;
    code->setText(screen.PickValues.value(0).toString());
    name->setText(screen.PickValues.value(1).toString());
}

framework::PageStep refusingApprovedDelete(framework::PageStep step,
                                           const framework::DataSet& dataSet) {
    // dataSet is captured by reference, so it must outlive the step. The approval test runs when
    // the step is checked, on whatever row is current then. After that the original check runs, or
    // an empty Check when there is none.
    step.check = [&dataSet, rowCheck = step.check]() -> framework::Check {
        if (isApprovedRow(dataSet))
            return framework::Refusal::warning(QStringLiteral("已审核不能删除"));
        return rowCheck ? rowCheck() : framework::Check();
    };
    return step;
}

} // namespace vadu::members
