#include "frontdesk/boards/BoardQueries.h"

#include "db/Dialect.h"
#include "db/Sql.h"

#include <algorithm>

namespace vadu::frontdesk {

QString boardResourceSql(BoardKind kind) {
    if (kind == BoardKind::Venue)
        return QStringLiteral(
            "SELECT a.ChangDiTypeCode AS TypeCode, a.ChangDiCode AS Code, a.ChangDiName AS Name, "
            "COALESCE(a.vouCode, '') AS vouCode, COALESCE(a.Status, 'KX') AS Status, "
            "b.ChangDiTypeName AS TypeName FROM Bas_ChangDi a LEFT JOIN Bas_ChangDiType b "
            "ON b.ChangDiTypeCode = a.ChangDiTypeCode ORDER BY a.OrderID, a.ChangDiCode");
    return kind == BoardKind::Wristband
               ? QStringLiteral(
                     "SELECT a.ShouPaiTypeCode AS TypeCode, a.ShouPaiCode AS Code, "
                     "a.ShouPaiName AS Name, '' AS vouCode, COALESCE(a.Status, 'KX') AS Status, "
                     "b.ShouPaiTypeName AS TypeName FROM Bas_ShouPai a LEFT JOIN Bas_ShouPaiType b "
                     "ON b.ShouPaiTypeCode = a.ShouPaiTypeCode ORDER BY a.OrderID, a.ShouPaiCode")
               : QStringLiteral(
                     "SELECT a.ChuWuGuiTypeCode AS TypeCode, a.ChuWuGuiCode AS Code, "
                     "a.ChuWuGuiName AS Name, COALESCE(a.vouCode, '') AS vouCode, "
                     "COALESCE(a.Status, 'KX') AS Status, b.ChuWuGuiTypeName AS TypeName "
                     "FROM Bas_ChuWuGui a LEFT JOIN Bas_ChuWuGuiType b "
                     "ON b.ChuWuGuiTypeCode = a.ChuWuGuiTypeCode ORDER BY a.OrderID, "
                     "a.ChuWuGuiCode");
}

std::vector<BoardResource> readBoardResources(BoardKind kind) {
    db::Sql q(boardResourceSql(kind));
    q.exec();
    std::vector<BoardResource> out;
    while (q.next()) {
        BoardResource r;
        r.typeCode = q.value(0).toString();
        r.code = q.value(1).toString();
        r.name = q.value(2).toString();
        r.vouCode = q.value(3).toString();
        r.status = q.value(4).toString().trimmed();
        if (r.status.isEmpty())
            r.status = QStringLiteral("KX");
        r.typeName = q.value(5).toString();
        out.push_back(std::move(r));
    }
    return out;
}

QString boardHolderSql(BoardKind kind) {
    // Every open bill holds a venue, with or without a wristband; it is found by its number.
    if (kind == BoardKind::Venue)
        return QStringLiteral("SELECT o.vouCode AS HolderKey, o.vouCode, o.MergevouCode, "
                              "m.MemberName, o.CreateDateTime FROM SY_OpenOrder o LEFT JOIN "
                              "HY_Member m ON m.CardCode = o.CardCode WHERE o.isCancel = 'n' AND "
                              "o.isCheckOut = 'n'");
    return kind == BoardKind::Wristband
               ? QStringLiteral(
                     "SELECT o.ShouPaiCode, o.vouCode, o.MergevouCode, m.MemberName, "
                     "o.CreateDateTime FROM SY_OpenOrder o LEFT JOIN HY_Member m "
                     "ON m.CardCode = o.CardCode WHERE o.isCancel = 'n' AND o.isCheckOut = 'n' "
                     "AND o.ShouPaiCode <> ''")
               : QStringLiteral(
                     "SELECT c.ChuWuGuiCode, c.vouCode, '' AS MergevouCode, m.MemberName, "
                     "c.BegDate, c.EndDate FROM SY_ChuWu c LEFT JOIN HY_Member m "
                     "ON m.CardCode = c.CardCode WHERE COALESCE(c.shUser, '') = ''");
}

std::vector<BoardHolder> readBoardHolders(BoardKind kind) {
    db::Sql q(boardHolderSql(kind));
    q.exec();
    std::vector<BoardHolder> out;
    while (q.next()) {
        BoardHolder h;
        h.key = q.value(0).toString();
        h.vouCode = q.value(1).toString();
        h.mergevouCode = q.value(2).toString();
        h.memberName = q.value(3).toString();
        if (kind != BoardKind::Locker) {
            // Only the time of day is shown; it is read without building a local date-time
            // (which costs more than the whole query on a full board).
            const QVariant created = q.value(4);
            h.created =
                created.metaType().id() == QMetaType::QDateTime
                    ? created.toDateTime().time()
                    : QTime::fromString(created.toString().mid(11, 8), QStringLiteral("HH:mm:ss"));
        } else {
            h.begDate = db::readDate(q.value(4));
            h.endDate = db::readDate(q.value(5));
        }
        out.push_back(std::move(h));
    }
    // A resource's holder is its first open bill or rental by number; sorted here, so that
    // the statement itself can be served by the partial indexes without a sort.
    std::sort(out.begin(), out.end(),
              [](const BoardHolder& a, const BoardHolder& b) { return a.vouCode < b.vouCode; });
    return out;
}

QString currentStatus(BoardKind kind, const QString& code, bool* exists) {
    const QString sql =
        kind == BoardKind::Venue
            ? QStringLiteral("SELECT Status FROM Bas_ChangDi WHERE ChangDiCode = :c")
        : kind == BoardKind::Wristband
            ? QStringLiteral("SELECT Status FROM Bas_ShouPai WHERE ShouPaiCode = :c")
            : QStringLiteral("SELECT Status FROM Bas_ChuWuGui WHERE ChuWuGuiCode = :c");
    const auto r = db::firstRow(sql, {{"c", code.trimmed()}});
    if (exists)
        *exists = r.has_value();
    if (!r)
        return {};
    const QString s = r->value(0).toString().trimmed();
    return s.isEmpty() ? QStringLiteral("KX") : s;
}

std::optional<OpenBillRef> openBillOfCardBox(BoardKind kind, const QString& text, bool byChip) {
    const QString column =
        kind == BoardKind::Venue ? QStringLiteral("ChangDiCode") : QStringLiteral("ShouPaiCode");
    QString sql = QStringLiteral("SELECT vouCode, MergevouCode, isLock FROM SY_OpenOrder WHERE "
                                 "isCancel = 'n' AND isCheckOut = 'n' AND (CardCode = :t OR %1 = "
                                 ":t")
                      .arg(column);
    if (byChip && kind == BoardKind::Wristband)
        sql += QStringLiteral(" OR ShouPaiCode IN (SELECT ShouPaiCode FROM Bas_ShouPai WHERE "
                              "ShouPaiChipCode = :t)");
    sql += QStringLiteral(") ORDER BY vouCode");
    const auto r = db::firstRow(sql, {{"t", text.trimmed()}});
    if (!r)
        return std::nullopt;
    return OpenBillRef{r->value(0).toString().trimmed(), r->value(1).toString().trimmed(),
                       r->value(2).toString().trimmed() == QLatin1String("y")};
}

CardBoxResource cardBoxResource(BoardKind kind, const QString& code) {
    const QString sql =
        kind == BoardKind::Venue
            ? QStringLiteral("SELECT isStop FROM Bas_ChangDi WHERE ChangDiCode = :c")
            : QStringLiteral("SELECT isStop FROM Bas_ShouPai WHERE ShouPaiCode = :c");
    const auto r = db::firstRow(sql, {{"c", code.trimmed()}});
    if (!r)
        return CardBoxResource::Missing;
    return r->value(0).toString().trimmed() == QLatin1String("y") ? CardBoxResource::Stopped
                                                                  : CardBoxResource::Usable;
}

QString openBillCard(const QString& vouCode) {
    return db::scalar(QStringLiteral("SELECT CardCode FROM SY_OpenOrder WHERE vouCode = :v AND "
                                     "isCancel = 'n' AND isCheckOut = 'n'"),
                      {{"v", vouCode.trimmed()}})
        .toString()
        .trimmed();
}

QString billLocker(const QString& vouCode, bool* found) {
    const auto r =
        db::firstRow(QStringLiteral("SELECT ChuWuGuiCode FROM SY_OpenOrder WHERE vouCode = :v"),
                     {{"v", vouCode.trimmed()}});
    if (found)
        *found = r.has_value();
    return r ? r->value(0).toString().trimmed() : QString();
}

} // namespace vadu::frontdesk
