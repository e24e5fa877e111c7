#pragma once

#include "framework/pages/PageStep.h"

#include <QString>
#include <QVariantMap>

class QLineEdit;

namespace vadu {
class TBase_frm;
}

namespace vadu::framework {
class DataSet;
class DateFilter;
} // namespace vadu::framework

namespace vadu::members {

// The conditions of a list page's query panel, every value bound (:p0, :p1, …).
struct ListClauses {
    QString where = QStringLiteral("1 = 1");
    QVariantMap binds;

    // Appends " AND " + `clause`, whose "%1" stands for the value's placeholder.
    void add(const QString& clause, const QVariant& value);
    // Whole days, both ends included, for the ticked filters, on date and date-time columns.
    void dayRange(const QString& column, const framework::DateFilter* from,
                  const framework::DateFilter* to);
    // column = the edit's trimmed text, when not empty.
    void equalText(const QString& column, const QLineEdit* edit);

    // Closes the dataset, sets `head` + where + `order` and the values, and opens it; a
    // database error is shown.
    void reopen(framework::DataSet& dataSet, const QString& head, const QString& order) const;
};

// Whether the current row of a document list is approved (its shUser is set).
bool isApprovedRow(const framework::DataSet& dataSet);
// The approved-row guard of edit and delete: shows `message` as a warning and answers true
// when the current row is approved.
bool refuseApprovedRow(const framework::DataSet& dataSet, const QString& message);
// A document list's 删除 step (`step`, the generic row delete) refused first, with
// "已审核不能删除", while the current row of `dataSet` is approved.
framework::PageStep refusingApprovedDelete(framework::PageStep step,
                                           const framework::DataSet& dataSet);

// The user picker of the query panels: the picked id into `code`, the name into `name`.
void pickUser(TBase_frm& screen, QLineEdit* code, QLineEdit* name);

} // namespace vadu::members
