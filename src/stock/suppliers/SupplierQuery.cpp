/*
 * Builds the supplier list's SELECT statement and its named parameters from a SupplierFilter. Each
 * filter that is set appends one " AND" condition to a base statement that joins each supplier to
 * its type. Filter values are never pasted into the SQL; each goes into `binds` under a generated
 * name, and only that placeholder enters the text. The caller must set every entry of `binds` as a
 * parameter before it opens the statement.
 */
#include "stock/suppliers/SupplierQuery.h"
#include "db/Database.h"

#include "db/Dialect.h"
#include "db/LikePattern.h"

namespace vadu::stock {

QString startsWithPattern(const QString& text) {
    return db::likePrefix(text);
}

SupplierQuery supplierQuery(const SupplierFilter& f) {
    SupplierQuery q;
    // "WHERE 1 = 1" lets every filter append " AND ..." without tracking whether it is the first
    // condition. The LEFT JOIN keeps suppliers whose type code has no row in Sp_supType; for
    // those, supTypeName is null.
    q.sql = QStringLiteral("SELECT a.supCode, a.supName, b.supTypeName, a.supLLR, a.supAddress, "
                           "a.Mobile, a.DianHua, a.Memo, a.supTypeCode, a.DHFenJi, a.ChuanZhen, "
                           "a.CZFenJi, a.Email, a.QQ, a.WeiBo, a.WeiXin, a.URL, a.BankName, "
                           "a.BankCardName, a.BankCardCode, a.CreateUser, a.CreateDateTime, "
                           "a.isStop, a.OrderID FROM Sp_Supplier a "
                           "LEFT JOIN Sp_supType b ON b.supTypeCode = a.supTypeCode WHERE 1 = 1");
    // Counts the values bound so far, so that placeholder names never repeat within one query.
    int n = 0;
    // Stores the value under the next name and returns that name's placeholder. For example, the
    // third call with "Li" sets binds["p3"] = "Li" and returns ":p3".
    auto bind = [&q, &n](const QVariant& value) {
        const QString name = QStringLiteral("p%1").arg(++n);
        q.binds.insert(name, value);
        return QLatin1Char(':') + name;
    };
    if (f.createdFrom)
        q.sql += QStringLiteral(" AND a.CreateDateTime >= ") +
                 bind(db::toDbDateTime(f.createdFrom->startOfDay()));
    // The upper bound is exclusive at the start of the following day, so rows created at any time
    // on createdTo itself still match.
    if (f.createdTo)
        q.sql += QStringLiteral(" AND a.CreateDateTime < ") +
                 bind(db::toDbDateTime(f.createdTo->addDays(1).startOfDay()));
    // The conditions are appended in this table's order. Only the column names, which are fixed
    // here, go into the SQL text; the typed texts are bound.
    const std::pair<const char*, const QString*> likes[] = {{"supLLR", &f.contact},
                                                            {"supAddress", &f.address},
                                                            {"DianHua", &f.phone},
                                                            {"Mobile", &f.mobile},
                                                            {"Email", &f.email},
                                                            {"URL", &f.url},
                                                            {"BankName", &f.bank},
                                                            {"BankCardName", &f.bankAccountName},
                                                            {"BankCardCode", &f.bankAccount},
                                                            {"supName", &f.name}};
    for (const auto& [column, text] : likes) {
        // Only the trimmed text is used: a text of spaces adds no condition, and surrounding
        // spaces never reach the pattern.
        const QString t = text->trimmed();
        if (!t.isEmpty())
            q.sql +=
                QStringLiteral(" AND ") +
                db::Database::dialect().like(QStringLiteral("a.") + QString::fromLatin1(column),
                                             bind(startsWithPattern(t)));
    }
    // The creating user and the type code must match exactly, after trimming; they get no pattern.
    if (!f.createUser.trimmed().isEmpty())
        q.sql += QStringLiteral(" AND a.CreateUser = ") + bind(f.createUser.trimmed());
    if (!f.supplierType.trimmed().isEmpty())
        q.sql += QStringLiteral(" AND a.supTypeCode = ") + bind(f.supplierType.trimmed());
    // Rows without an OrderID come first. supCode breaks ties, so rows with equal OrderID still
    // come in a fixed order.
    q.sql += QStringLiteral(" ORDER BY a.OrderID NULLS FIRST, a.supCode");
    return q;
}

} // namespace vadu::stock
