/*
 * Builds and prints the two private-training tickets, 私教购买单 and 私教消费单. purchaseSlipLines and
 * consumeSlipLines turn a slip into labelled body lines, and framed puts the company, title and
 * rule lines above them. print writes the lines to a TicketWriter. consumeSlipFor fills a
 * ConsumeSlip from a booked consumption, adding the company name and the logged-in user.
 */
#include "orderdesk/privateteach/TrainingSlips.h"

#include "framework/routines/SharedRoutines.h"
#include "members/rules/RechargeRules.h"

namespace vadu::orderdesk {

using frontdesk::TicketLine;
using frontdesk::TicketWriter;

namespace {

const QString kRule = QStringLiteral("----------------------------------------------------");

QList<TicketLine> framed(const QString& company, const QString& title, const QStringList& body) {
    // The header takes rows 0, 2 and 4: the company at 13 points, the title and rule at 12. Body
    // lines follow on every second row from 6, so the 7 purchase lines end on row 18 and the 9
    // consumption lines on row 22.
    QList<TicketLine> lines{{0, QStringLiteral("  ") + company, 13},
                            {2, QStringLiteral("  ") + title, 12},
                            {4, kRule, 12}};
    int row = 6;
    for (const QString& text : body) {
        lines.append({row, text, 12});
        row += 2;
    }
    return lines;
}

bool print(const QString& title, const QList<TicketLine>& lines) {
    // Any exception from opening, writing or printing becomes false, so a printer failure never
    // propagates to the caller.
    try {
        TicketWriter writer(title, TicketWriter::LineHeight::PrinterDefaultFont);
        for (const TicketLine& l : lines)
            writer.line(l.row, l.text, l.pointSize);
        return writer.print();
    } catch (...) {
        return false;
    }
}

// Hours of a purchase as the ticket prints them.
QString hours(const QString& caption, double value) {
    // All three consumption hour lines are formatted as the UseNumber column, while the purchase
    // line uses NumberTotal.
    return frontdesk::ticketField(caption, QStringLiteral("UseNumber"), value);
}

} // namespace

QString hoursText(double hours) {
    return members::shortAmount(hours);
}

QList<TicketLine> purchaseSlipLines(const PurchaseSlip& s) {
    return framed(s.companyName, QStringLiteral("私教购买单"),
                  {QStringLiteral("购买日期:") + s.vouDate,
                   QStringLiteral("会员卡号:") + s.CardCode,
                   QStringLiteral("会员姓名:") + s.MemberName,
                   frontdesk::ticketField(QStringLiteral("购买小时:"),
                                          QStringLiteral("NumberTotal"), s.Number),
                   QStringLiteral("教练姓名:") + s.Pname,
                   QStringLiteral("操作用户:") + s.CreateUser, QStringLiteral("客人签名:")});
}

QList<TicketLine> consumeSlipLines(const ConsumeSlip& s) {
    return framed(s.companyName, QStringLiteral("私教消费单"),
                  {QStringLiteral("消费时间:") + s.CreateDateTime,
                   QStringLiteral("会员卡号:") + s.CardCode,
                   QStringLiteral("会员姓名:") + s.MemberName,
                   hours(QStringLiteral("原剩余时数:"), s.remainingBefore),
                   hours(QStringLiteral("本次消费时数:"), s.hours),
                   hours(QStringLiteral("现剩余时数:"), s.remainingAfter),
                   QStringLiteral("教练姓名:") + s.Pname,
                   QStringLiteral("操作用户:") + s.CreateUser, QStringLiteral("客人签名:")});
}

ConsumeSlip consumeSlipFor(const ConsumptionInput& in, const ConsumptionResult& r) {
    ConsumeSlip s;
    s.companyName = frontdesk::ticketCompanyName();
    // Minute precision matches the format ConsumeSlip declares.
    s.CreateDateTime = r.CreateDateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    s.CardCode = in.CardCode;
    s.MemberName = r.MemberName;
    s.remainingBefore = r.remainingBefore;
    s.hours = in.hours;
    s.remainingAfter = r.remainingAfter;
    s.Pname = r.Pname;
    // The user is read when the slip is built, from the current login.
    s.CreateUser = LoginUserId();
    return s;
}

bool PrintPurchaseSlip(const PurchaseSlip& slip) {
    return print(QStringLiteral("私教购买单"), purchaseSlipLines(slip));
}

bool PrintConsumeSlip(const ConsumeSlip& slip) {
    return print(QStringLiteral("私教消费单"), consumeSlipLines(slip));
}

} // namespace vadu::orderdesk
