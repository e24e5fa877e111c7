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

// The table and columns of a board's resource types and resources.
struct BoardTables {
    const char *typeTable, *typeCode, *typeName, *table, *code, *name, *vouCode;
};

BoardTables boardTables(BoardKind kind) {
    if (kind == BoardKind::Venue)
        return {"Bas_ChangDiType", "ChangDiTypeCode", "ChangDiTypeName",      "Bas_ChangDi",
                "ChangDiCode",     "ChangDiName",     "COALESCE(vouCode, '')"};
    if (kind == BoardKind::Wristband) // a wristband carries no bill number
        return {"Bas_ShouPaiType",
                "ShouPaiTypeCode",
                "ShouPaiTypeName",
                "Bas_ShouPai",
                "ShouPaiCode",
                "ShouPaiName",
                "''"};
    return {"Bas_ChuWuGuiType", "ChuWuGuiTypeCode", "ChuWuGuiTypeName",     "Bas_ChuWuGui",
            "ChuWuGuiCode",     "ChuWuGuiName",     "COALESCE(vouCode, '')"};
}

} // namespace

QString boardResourceSql(BoardKind kind) {
    // The few type names come first (section 0), then the resources (section 1) in OrderID, then
    // code order. Joined to every resource row the names would cost a lookup per row, more
    // than the rest of the read; read by a statement of their own they cost PostgreSQL a
    // round trip of every refresh.
    const BoardTables t = boardTables(kind);
    return QStringLiteral(
               "SELECT 0 AS Section, NULL AS OrderID, %1 AS TypeCode, NULL AS Code, %2 AS "
               "Name, NULL AS vouCode, NULL AS Status FROM %3 "
               "UNION ALL SELECT 1, OrderID, %4, %5, %6, %7, COALESCE(Status, 'KX') "
               "FROM %8 ORDER BY Section, OrderID NULLS FIRST, Code")
        .arg(QLatin1String(t.typeCode), QLatin1String(t.typeName), QLatin1String(t.typeTable),
             QLatin1String(t.typeCode), QLatin1String(t.code), QLatin1String(t.name),
             QLatin1String(t.vouCode), QLatin1String(t.table));
}

std::vector<BoardResource> readBoardResources(BoardKind kind) {
    // Kept prepared, like the holders' read: PostgreSQL plans it once, not at every refresh.
    db::Sql q(boardResourceSql(kind));
    q.keepPrepared().exec();
    QHash<QString, QString> typeNames;
    std::vector<BoardResource> out;
    while (q.next()) {
        if (q.value(0).toInt() == 0) {
            typeNames.insert(q.value(2).toString(), q.value(4).toString());
            continue;
        }
        BoardResource r;
        r.typeCode = q.value(2).toString();
        r.code = q.value(3).toString();
        r.name = q.value(4).toString();
        if (kind != BoardKind::Wristband) // a wristband carries no bill number
            r.vouCode = q.value(5).toString();
        r.status = q.value(6).toString().trimmed();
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
    // Kept prepared: PostgreSQL plans it once, not at every refresh.
    db::Sql q(boardHolderSql(kind));
    q.keepPrepared().exec();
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
