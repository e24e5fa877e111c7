#pragma once

#include "framework/pages/Refusal.h"
#include "staff/documents/PersonnelProcedures.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace vadu::staff {

// What a document of the personnel family holds when it is posted.
struct PersonnelDocumentInput {
    bool inserting = true;
    QDate date;         // the document's date column
    QDate previousDate; // on edit, the key as it was read
    QString pnl;
    QString previousPnl;
    QString type;       // the type column
    QVariantMap values; // the member's further columns by name
};

// One member of the personnel document family: its table, date and type columns, type
// dictionary, captions and messages, list SQL, further checks and audit procedure.
struct PersonnelDocumentKind {
    QString caption;    // form caption: rights, log rows, report template
    QString title;      // edit panel title
    QString reportName; // report dataset name of the list
    QString table;
    QString dateColumn;
    QString dateLabel;
    QString typeColumn;
    QString typeLabel;
    QString typeTable;
    QString typeNameColumn;
    QString typeNameLabel;
    QString typeWord; // "异动类别": "请输入" + typeWord + "!", typeWord + "编码[" ...
    QString listSql;  // ends "WHERE 1=1"
    // Checks after the type checks and before the duplicate checks.
    std::function<framework::Check(const PersonnelDocumentInput&)> memberChecks;
    PersonnelProcedure procedure;

    // "请输入" + date label + "!" (the date label without its 编号/编码).
    QString missingDateText() const;
};

const PersonnelDocumentKind& staffChangeKind();   // 员工异动
const PersonnelDocumentKind& rewardPenaltyKind(); // 奖惩登记
const PersonnelDocumentKind& dismissalKind();     // 离职登记
const PersonnelDocumentKind& leaveKind();         // 请假登记

// The checks before a document is posted, in order: date, staff number, staff existence,
// type, type existence, the member's own checks, then one document per date and staff.
framework::Check checkPersonnelDocument(const PersonnelDocumentKind& kind,
                                        const PersonnelDocumentInput& input);

// After a write of a new document failed: the duplicate refusal when another workstation
// has meanwhile saved a document of that date and staff (the table's key refused the row).
framework::Check explainDocumentWriteFailure(const PersonnelDocumentKind& kind,
                                             const PersonnelDocumentInput& input);

// "[yyyy-MM-dd->pnl]不能建立重复数据,请查证!"
QString documentDuplicateText(const QDate& date, const QString& pnl);

} // namespace vadu::staff
