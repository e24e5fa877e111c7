/*
 * Seeds Sys_bill with one numbering rule per document code, taken from kRules in table order. Each
 * code is written as both bill_Type and bill_no. The digit count goes to bill_l, the rule to
 * bill_r, and OrderID runs 1 to 26.
 */
#include "db/schema/Seed.h"

#include "db/Sql.h"

namespace vadu::db::schema {

namespace {

struct BillRule {
    const char* code;
    const char* name;
    // Serial width, stored in bill_l. For example, "KD" with rule "12" and 5 digits gives 2 + 6 +
    // 5 = 13 characters, within the 16-character limit.
    int digits;
    const char* rule; // '1' code+serial, '13' code+month+serial, '12' code+date+serial
};

// Busy front-desk documents get five serial digits per day; stock documents number per month.
const BillRule kRules[] = {
    {"BD", "合并开单", 4, "12"}, {"BJ", "供应商报价", 4, "13"}, {"CD", "场地预订", 4, "12"},
    {"CS", "超市销售", 4, "12"}, {"CW", "储物柜租用", 4, "12"}, {"CZ", "会员充值", 4, "12"},
    {"DH", "积分兑换", 4, "12"}, {"HR", "员工编号", 4, "1"},    {"JF", "积分变动", 4, "12"},
    {"JS", "私教单号", 4, "12"}, {"JZ", "结账单", 5, "12"},     {"KD", "开单", 5, "12"},
    {"LO", "领料出库", 4, "13"}, {"PI", "采购入库", 4, "13"},   {"PK", "盘亏出库", 4, "13"},
    {"PO", "采购订单", 4, "13"}, {"PT", "采购退货", 4, "13"},   {"PY", "盘盈入库", 4, "13"},
    {"SD", "私教预约", 4, "12"}, {"SJ", "私教购买", 4, "12"},   {"SX", "私教消费", 4, "12"},
    {"TO", "仓库调拨", 4, "13"}, {"WH", "卡维护", 4, "12"},     {"XD", "下单明细", 5, "12"},
    {"XF", "会员消费", 5, "12"}, {"YJ", "押金", 4, "12"},
};

} // namespace

void seedBillRules() {
    // Pre-incremented, so the first rule gets OrderID 1.
    int order = 0;
    for (const BillRule& r : kRules) {
        execute(QStringLiteral("INSERT INTO Sys_bill (bill_Type, bill_no, bill_nm, bill_l, bill_r, "
                               "OrderID) VALUES (:t, :no, :nm, :l, :r, :o)"),
                {{"t", QString::fromUtf8(r.code)},
                 {"no", QString::fromUtf8(r.code)},
                 {"nm", QString::fromUtf8(r.name)},
                 {"l", r.digits},
                 {"r", QString::fromUtf8(r.rule)},
                 {"o", ++order}});
    }
}

} // namespace vadu::db::schema
