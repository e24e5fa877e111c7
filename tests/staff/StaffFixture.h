#pragma once

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QDate>
#include <QString>

namespace vadu::test {

// A small staff setting: the company "01" with two departments below it (one with a
// sub-department), one row in each personnel dictionary, and places for identity numbers.
inline void seedStaffSetting() {
    // A new database comes with the national dictionaries; the tests work on their own small
    // set so that place lookups find exactly the rows below.
    for (const char* table : {"sys_QuYu", "sys_ChengShi", "sys_ShengFen", "sys_MobilePhone",
                              "sys_certificate", "sys_MinZu", "sys_country"})
        db::execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    db::execute("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES "
                "('01', '健身俱乐部', NULL), ('0101', '前台部', '01'), ('0102', '教练部', '01'), "
                "('010201', '私教组', '0102')");
    db::execute("INSERT INTO HR_PersonnelType (pnlTypeCode, pnlTypeName, OrderID) VALUES "
                "('01', '正式员工', 10), ('02', '临时工', 20)");
    db::execute("INSERT INTO HR_zw (zwCode, zwName, OrderID) VALUES ('01', '店长', 10), "
                "('02', '教练', 20)");
    db::execute("INSERT INTO HR_ChangType (chCode, chName) VALUES ('01', '调岗')");
    db::execute("INSERT INTO HR_repuType (rpCode, rpName, rpType, rpMoney) VALUES "
                "('01', '全勤奖', '1', 100)");
    db::execute("INSERT INTO HR_dimissType (diCode, diName) VALUES ('01', '辞职')");
    db::execute("INSERT INTO HR_leaveType (lvTypeCode, lvTypeName, isXJ) VALUES "
                "('01', '事假', 'n')");
    db::execute("INSERT INTO sys_ShengFen (SF_Code, SF_Name, SF_FullName) VALUES "
                "('110000', '北京', '北京市')");
    db::execute("INSERT INTO sys_ChengShi (CS_Code, CS_Name, CS_FullName, SF_Code) VALUES "
                "('110100', '北京', '', '110000')"); // a municipality's city level
    db::execute("INSERT INTO sys_QuYu (QY_Code, QY_Name, QY_FullName, CS_Code) VALUES "
                "('110105', '朝阳', '朝阳区', '110100')");
}

struct StaffRow {
    QString pnl;
    QString name = QStringLiteral("张三");
    QString secCode = QStringLiteral("0101");
    QString typeCode = QStringLiteral("01");
    QString zwCode = QStringLiteral("01");
    QDate dismissed;
    QString blacklist = QStringLiteral("n");
};

inline void addStaff(const StaffRow& row) {
    db::execute("INSERT INTO HR_Personnel (pnl, pname, secCode, pnlTypeCode, zwCode, didate, "
                "isBlacklist) VALUES (:p, :n, :s, :t, :z, :d, :b)",
                {{"p", row.pnl},
                 {"n", row.name},
                 {"s", row.secCode},
                 {"t", row.typeCode},
                 {"z", row.zwCode},
                 {"d", db::toDbDate(row.dismissed)},
                 {"b", row.blacklist}});
}

inline QString staffValue(const QString& pnl, const QString& column) {
    return db::scalar(QStringLiteral("SELECT %1 FROM HR_Personnel WHERE pnl = :p").arg(column),
                      {{"p", pnl}})
        .toString();
}

} // namespace vadu::test
