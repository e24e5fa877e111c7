#include "framework/services/CardPosting.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/Clock.h"
#include "framework/routines/SharedRoutines.h"
#include "framework/services/DatabaseServices.h"

namespace vadu {

CardioRow AddCardioRecord(const CardioPosting& p) {
    db::Transaction tx;
    const auto member = db::firstRow(
        QStringLiteral("SELECT CardYuE, CardTime, CardJiFen FROM HY_Member WHERE CardCode = :c") +
            db::Database::dialect().forUpdate(),
        {{"c", p.CardCode}});
    if (!member)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(p.CardCode));

    CardioRow row;
    row.vouCode = GetNextBillNo(p.BillType);
    if (row.vouCode.isEmpty())
        throw db::DbError(QStringLiteral("取单号[%1]失败!").arg(p.BillType));
    // Null values count as 0.
    row.lCardYuE = member->value(QStringLiteral("CardYuE")).toDouble();
    row.lCardTime = member->value(QStringLiteral("CardTime")).toDouble();
    row.lCardJiFen = member->value(QStringLiteral("CardJiFen")).toDouble();
    row.CardYuE = row.lCardYuE + p.AddMoney;
    row.CardTime = row.lCardTime + p.AddTime;
    row.CardJiFen = row.lCardJiFen + p.AddJiFen;

    const QDateTime now = Clock::now();
    db::execute(
        QStringLiteral(
            "INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, lvouCode, CardCode, MemberType, "
            "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, lCardTime, AddTime, CardTime, "
            "lCardJiFen, AddJiFen, CardJiFen, BanCiCode, isSend, CreateUser, CreateDateTime, Memo) "
            "VALUES (:vou, :vdate, :bill, :lvou, :card, :mtype, :ctype, :ly, :am, 0, :y, :lt, "
            ":at, :t, :lj, :aj, :j, :banci, 'n', :user, :created, :memo)"),
        {{"vou", row.vouCode},
         {"vdate", db::toDbDate(now.date())},
         {"bill", p.BillType},
         {"lvou", p.lvouCode},
         {"card", p.CardCode},
         {"mtype", p.MemberType},
         {"ctype", p.CardTypeCode},
         {"ly", row.lCardYuE},
         {"am", p.AddMoney},
         {"y", row.CardYuE},
         {"lt", row.lCardTime},
         {"at", p.AddTime},
         {"t", row.CardTime},
         {"lj", row.lCardJiFen},
         {"aj", p.AddJiFen},
         {"j", row.CardJiFen},
         {"banci", p.BanCiCode},
         {"user", LoginUserId()},
         {"created", db::toDbDateTime(now)},
         {"memo", p.Memo}});

    const int n = db::execute(
        QStringLiteral("UPDATE HY_Member SET LastXFDateTime = :now WHERE CardCode = :c"),
        {{"now", db::toDbDateTime(now)}, {"c", p.CardCode}});
    if (n != 1)
        throw db::DbError(QStringLiteral("会员卡号[%1]不存在,不能记账!").arg(p.CardCode));
    tx.commit();
    return row;
}

} // namespace vadu
