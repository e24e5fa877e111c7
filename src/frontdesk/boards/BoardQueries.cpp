#include "frontdesk/boards/BoardQueries.h"

#include "db/Dialect.h"
#include "db/Sql.h"

#include <QHash>
#include <algorithm>

namespace vadu::frontdesk {

namespace {

// The value of `count` ASCII digits at `from`, or -1.
int digitsAt(const QString& text, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The time of day of a date-time read as text ('yyyy-MM-dd HH:mm:ss' on both engines). The
// board shows only the time, and the format parser costs more per bill than reading its row,
// so plain digits are read directly; anything else goes to the parser.
QTime timeOfDay(const QString& dateTime) {
    const QString t = dateTime.mid(11, 8);
    if (t.size() == 8 && t[2] == u':' && t[5] == u':') {
        const int h = digitsAt(t, 0, 2), m = digitsAt(t, 3, 2), s = digitsAt(t, 6, 2);
        if (h >= 0 && m >= 0 && s >= 0 && QTime::isValid(h, m, s))
            return QTime(h, m, s);
    }
    return QTime::fromString(t, QStringLiteral("HH:mm:ss"));
}

// A rental's date: SQLite gives the stored 'yyyy-MM-dd', read directly for the same reason;
// anything else (PostgreSQL's dates, other text) goes through db::readDate.
QDate rentalDate(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString();
        if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-') {
            const int y = digitsAt(text, 0, 4), m = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
            if (y >= 0 && m >= 0 && d >= 0 && QDate::isValid(y, m, d))
                return QDate(y, m, d);
        }
    }
    return db::readDate(value);
}

// The names of the board's resource types.
QString boardTypeSql(BoardKind kind) {
    return kind == BoardKind::Venue
               ? QStringLiteral("SELECT ChangDiTypeCode, ChangDiTypeName FROM Bas_ChangDiType")
           : kind == BoardKind::Wristband
               ? QStringLiteral("SELECT ShouPaiTypeCode, ShouPaiTypeName FROM Bas_ShouPaiType")
               : QStringLiteral("SELECT ChuWuGuiTypeCode, ChuWuGuiTypeName FROM Bas_ChuWuGuiType");
}

} // namespace

QString boardResourceSql(BoardKind kind) {
    if (kind == BoardKind::Venue)
        return QStringLiteral(
            "SELECT ChangDiTypeCode AS TypeCode, ChangDiCode AS Code, ChangDiName AS Name, "
            "COALESCE(vouCode, '') AS vouCode, COALESCE(Status, 'KX') AS Status "
            "FROM Bas_ChangDi ORDER BY OrderID, ChangDiCode");
    return kind == BoardKind::Wristband
               ? QStringLiteral("SELECT ShouPaiTypeCode AS TypeCode, ShouPaiCode AS Code, "
                                "ShouPaiName AS Name, '' AS vouCode, COALESCE(Status, 'KX') AS "
                                "Status FROM Bas_ShouPai ORDER BY OrderID, ShouPaiCode")
               : QStringLiteral("SELECT ChuWuGuiTypeCode AS TypeCode, ChuWuGuiCode AS Code, "
                                "ChuWuGuiName AS Name, COALESCE(vouCode, '') AS vouCode, "
                                "COALESCE(Status, 'KX') AS Status FROM Bas_ChuWuGui "
                                "ORDER BY OrderID, ChuWuGuiCode");
}

std::vector<BoardResource> readBoardResources(BoardKind kind) {
    // The few type names are read apart and looked up by code: joined to every resource row
    // they cost SQLite a lookup per row, more than the rest of the read.
    QHash<QString, QString> typeNames;
    db::Sql types(boardTypeSql(kind));
    types.exec();
    while (types.next())
        typeNames.insert(types.value(0).toString(), types.value(1).toString());

    db::Sql q(boardResourceSql(kind));
    q.exec();
    std::vector<BoardResource> out;
    while (q.next()) {
        BoardResource r;
        r.typeCode = q.value(0).toString();
        r.code = q.value(1).toString();
        r.name = q.value(2).toString();
        if (kind != BoardKind::Wristband) // a wristband carries no bill number
            r.vouCode = q.value(3).toString();
        r.status = q.value(4).toString().trimmed();
        if (r.status.isEmpty())
            r.status = QStringLiteral("KX");
        r.typeName = typeNames.value(r.typeCode);
        out.push_back(std::move(r));
    }
    return out;
}

QString boardHolderSql(BoardKind kind) {
    // The member's name is looked up per holder (a few hundred) by the card's key, rather
    // than joined: PostgreSQL would otherwise hash every member of the club for each refresh.
    // The creation time is read as text: the driver's date-time costs more than the query.
    // Every open bill holds a venue, with or without a wristband; it is found by its number.
    if (kind == BoardKind::Venue)
        return QStringLiteral(
            "SELECT o.vouCode AS HolderKey, o.vouCode, o.MergevouCode, (SELECT m.MemberName "
            "FROM HY_Member m WHERE m.CardCode = o.CardCode) AS MemberName, "
            "CAST(o.CreateDateTime AS VARCHAR(19)) AS Created FROM SY_OpenOrder o "
            "WHERE o.isCancel = 'n' AND o.isCheckOut = 'n'");
    return kind == BoardKind::Wristband
               ? QStringLiteral(
                     "SELECT o.ShouPaiCode, o.vouCode, o.MergevouCode, (SELECT m.MemberName "
                     "FROM HY_Member m WHERE m.CardCode = o.CardCode) AS MemberName, "
                     "CAST(o.CreateDateTime AS VARCHAR(19)) AS Created FROM SY_OpenOrder o "
                     "WHERE o.isCancel = 'n' AND o.isCheckOut = 'n' AND o.ShouPaiCode <> ''")
               : QStringLiteral(
                     "SELECT c.ChuWuGuiCode, c.vouCode, '' AS MergevouCode, (SELECT m.MemberName "
                     "FROM HY_Member m WHERE m.CardCode = c.CardCode) AS MemberName, c.BegDate, "
                     "c.EndDate FROM SY_ChuWu c WHERE COALESCE(c.shUser, '') = ''");
}

std::vector<BoardHolder> readBoardHolders(BoardKind kind) {
    db::Sql q(boardHolderSql(kind));
    q.exec();
    std::vector<BoardHolder> out;
    while (q.next()) {
        BoardHolder h;
        h.key = q.value(0).toString();
        h.vouCode = q.value(1).toString();
        h.memberName = q.value(3).toString();
        if (kind != BoardKind::Locker) {
            h.mergevouCode = q.value(2).toString();
            h.created = timeOfDay(q.value(4).toString());
        } else { // a rental is never merged
            h.begDate = rentalDate(q.value(4));
            h.endDate = rentalDate(q.value(5));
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
