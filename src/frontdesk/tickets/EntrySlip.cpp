/*
 * Builds and prints the member entry ticket. entrySlipFor reads the card's member row, joined to
 * its card type, into an EntrySlip whose dates are already turned into text. entrySlipLines turns
 * a slip into the ticket's text lines, and PrintEntrySlip hands those lines to a TicketWriter, one
 * per row. The slip must be filled first, because the line builder only formats what the slip
 * holds.
 */
#include "frontdesk/tickets/EntrySlip.h"

#include "db/Dialect.h"
#include "db/Sql.h"
#include "frontdesk/tickets/TicketWriter.h"

namespace vadu::frontdesk {

QStringList entrySlipLines(const EntrySlip& s) {
    QStringList lines{
        QStringLiteral("  ") + s.companyName, QStringLiteral("  会员卡号:") + s.CardCode,
        QStringLiteral("  卡类型:") + s.CardTypeName, QStringLiteral("  会员姓名:") + s.MemberName};
    // Only a MemberType of exactly "2" adds the uses-left line. For such a card every later line
    // moves down one row; for any other kind the points line follows the member name directly.
    if (s.MemberType == QLatin1String("2"))
        lines << ticketField(QStringLiteral("  卡中次数:"), QStringLiteral("CardTime"), s.CardTime);
    lines << ticketField(QStringLiteral("  卡中积分:"), QStringLiteral("CardJiFen"), s.CardJiFen)
          << QStringLiteral("  卡有效期:") + s.CardEndDate
          << QStringLiteral("  最后消费时间:") + s.LastXFDateTime;
    return lines;
}

EntrySlip entrySlipFor(const QString& cardCode) {
    EntrySlip slip;
    slip.companyName = ticketCompanyName();
    slip.CardCode = cardCode;
    const auto row = db::firstRow(
        QStringLiteral("SELECT m.CardCode, m.MemberName, m.MemberType, m.CardTime, m.CardJiFen, "
                       "m.CardEndDate, m.LastXFDateTime, t.CardTypeName FROM HY_Member m "
                       "LEFT JOIN HY_CardType t ON t.CardTypeCode = m.CardTypeCode "
                       "WHERE m.CardCode = :c"),
        {{"c", cardCode}});
    // An unknown card returns here with only companyName and CardCode set. The lines then show
    // bare captions for the text fields, the points line shows the kind's zero, and no uses line
    // appears because MemberType is empty.
    if (!row)
        return slip;
    slip.CardTypeName = row->value(QStringLiteral("CardTypeName")).toString();
    slip.MemberName = row->value(QStringLiteral("MemberName")).toString();
    slip.MemberType = row->value(QStringLiteral("MemberType")).toString();
    slip.CardTime = row->value(QStringLiteral("CardTime"));
    slip.CardJiFen = row->value(QStringLiteral("CardJiFen"));
    const QDate end = db::readDate(row->value(QStringLiteral("CardEndDate")));
    // A null or invalid date becomes empty text rather than a formatted invalid date, so the
    // validity line prints only its caption.
    slip.CardEndDate = end.isValid() ? end.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    const QDateTime last = db::readDateTime(row->value(QStringLiteral("LastXFDateTime")));
    slip.LastXFDateTime =
        last.isValid() ? last.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
    return slip;
}

bool PrintEntrySlip(const EntrySlip& slip) {
    TicketWriter writer(QStringLiteral("会员入场小票"),
                        TicketWriter::LineHeight::AfterStart13PlusFive);
    const QStringList lines = entrySlipLines(slip);
    // The list index is the row number, so row 0 holds the company-name line built by
    // entrySlipLines, the same text heading() would draw. Every row is drawn at 13 point to match
    // the line height measured in 13 point.
    for (int i = 0; i < lines.size(); ++i)
        writer.line(i, lines.at(i), 13);
    return writer.print();
}

} // namespace vadu::frontdesk
