/*
 * Seeds the coded parameters, the single system parameter row, the shifts, the payment types and
 * the super user. Each function issues plain INSERTs, so running one against a database that
 * already holds its keys fails on the primary key.
 */
#include "db/schema/Seed.h"

#include "db/Sql.h"

namespace vadu::db::schema {

namespace {

// One Sys_iniSet row: the code is the key, the value is stored as text, and the memo describes the
// meaning of each value.
struct IniSet {
    const char* code;
    const char* name;
    const char* value;
    const char* memo;
};

// The module of each code is chosen from its first digit in seedParameters. Keeping the 1xxxxx and
// 2xxxxx prefixes therefore decides which module a parameter belongs to.
const IniSet kIniSet[] = {
    {"100100", "取消需选择原因", "0", "1:取消入场、开单或项目时须选择取消原因;其他:不选原因"},
    {"100110", "下单参数", "0", "下单界面读取,暂未使用"},
    {"100120", "赠送需选择原因", "0", "1:赠送项目时须选择赠送原因;其他:不选原因"},
    {"100160", "结账缺省抹零方式", "0",
     "0不抹零 1抹去小于10元的零头 2抹去小于5元的零头 3抹去小于1元的零头 4四舍五入到元 "
     "5向后取整到元 6四舍五入到角 7向后取整到角"},
    {"200100", "会员卡介质", "0", "0:手工输入卡号 1:磁条卡 2:IC卡(见200110) 3:可视卡"},
    {"200110", "IC卡类型", "0", "0:未配置 1:SLE4442接触式IC卡 2:Mifare非接触式IC卡"},
    {"200120", "指纹仪", "0", "1或2:启用指纹仪;其他:无指纹仪"},
    {"200140", "同一证件最多办卡数", "0",
     "大于0的整数:同一证件号码最多办理的会员卡张数;0或空:不限"},
    {"200150", "储值卡入场费", "0", "储值卡每次入场扣除的金额"},
    {"200160", "计次卡每次扣次", "1", "计次卡每次入场扣除的次数"},
    {"200170", "卡有效期起算", "0", "0:自办卡日起算 1:自首次入场起算"},
    {"200180", "请假会员入场", "1", "0:入场时自动销假并允许入场;其他:拒绝入场,须先销假"},
    {"200200", "余额预警", "100", "卡余额小于等于此金额的会员列入预警"},
    {"200210", "积分预警", "1000", "积分大于等于此值的会员列入预警"},
    {"200220", "到期预警天数", "30", "卡有效期在此天数内到期的会员列入预警"},
    {"200230", "流失预警天数", "30", "最后一次入场早于此天数的会员列入预警"},
    {"200240", "储物柜到期预警天数", "3", "储物柜租用在此天数内到期的列入预警"},
    {"200250", "隐藏卡芯片号", "0", "1:会员界面以*显示卡芯片号;其他:正常显示"},
};

} // namespace

void seedParameters() {
    for (const IniSet& p : kIniSet) {
        // MK_ID is NOT NULL and derived from the code. For example, "100160" starts with '1' and
        // goes to "101", while "200100" goes to "102". Any code not starting with '1' lands in
        // "102".
        const QString code = QString::fromUtf8(p.code);
        execute(QStringLiteral("INSERT INTO Sys_iniSet (iniCode, iniName, iniValue, Memo, MK_ID) "
                               "VALUES (:c, :n, :v, :m, :mk)"),
                {{"c", code},
                 {"n", QString::fromUtf8(p.name)},
                 {"v", QString::fromUtf8(p.value)},
                 {"m", QString::fromUtf8(p.memo)},
                 {"mk", code.startsWith(QLatin1Char('1')) ? QStringLiteral("101")
                                                          : QStringLiteral("102")}});
    }
    // ParamId 1 is the only row. Its one bound value is the company name. Everything else is
    // literal: code '01', an empty phone and address, start time '00:00', JiFenRule '1' with rate
    // 1, and the visual card off on COM1 with blank head and foot lines.
    execute(QStringLiteral(
                "INSERT INTO sys_Parameter (ParamId, cm_id, cm_name, cm_tel, cm_addr, StartTime, "
                "JiFenRule, JiFenRate, isVisualCard, VisualCardCom, VisualCardHead1, "
                "VisualCardHead2, VisualCardHead3, VisualCardHead4, VisualCardHead5, "
                "VisualCardFoot1, VisualCardFoot2, VisualCardFoot3, VisualCardFoot4, "
                "VisualCardFoot5) VALUES (1, '01', :name, '', '', '00:00', '1', 1, 'n', 'COM1', "
                "'', '', '', '', '', '', '', '', '', '')"),
            {{"name", QStringLiteral("健身俱乐部")}});
}

void seedShiftsAndPayTypes() {
    struct Shift {
        const char *code, *name, *start, *end;
    };
    // The night shift ends at 06:00, before its 22:00 start, so it crosses midnight. Times are
    // stored as HH:mm text.
    const Shift shifts[] = {{"01", "早班", "06:00", "14:00"},
                            {"02", "中班", "14:00", "22:00"},
                            {"03", "夜班", "22:00", "06:00"}};
    for (const Shift& s : shifts)
        execute(QStringLiteral("INSERT INTO Sys_BanCi (BanCiCode, BanCiName, StartTime, EndTime, "
                               "BanCiMemo) VALUES (:c, :n, :s, :e, '')"),
                {{"c", QString::fromUtf8(s.code)},
                 {"n", QString::fromUtf8(s.name)},
                 {"s", QString::fromUtf8(s.start)},
                 {"e", QString::fromUtf8(s.end)}});

    struct PayType {
        const char *code, *name, *builtIn;
        int order;
    };
    // builtIn is written to isDefault: Cash, CzCard and GuaZhang are 'y', the rest 'n'. All six
    // start with isStop 'n' and OrderID 1 to 6.
    const PayType types[] = {{"Cash", "现金", "y", 1},     {"CzCard", "会员卡", "y", 2},
                             {"GuaZhang", "挂账", "y", 3}, {"YK", "银行卡", "n", 4},
                             {"WX", "微信支付", "n", 5},   {"ZF", "支付宝", "n", 6}};
    for (const PayType& t : types)
        execute(
            QStringLiteral("INSERT INTO Sys_CheckoutType (CheckoutTypeCode, CheckoutTypeName, "
                           "isDefault, Memo, isStop, OrderID) VALUES (:c, :n, :d, '', 'n', :o)"),
            {{"c", QString::fromUtf8(t.code)},
             {"n", QString::fromUtf8(t.name)},
             {"d", QString::fromUtf8(t.builtIn)},
             {"o", t.order}});
}

void seedSuperUser() {
    // Role '01' gets every function flag 'y' and isDisabled 'n', and DiscountRate is left NULL.
    // Because admin has SU_ST 'y', Pro_GetPopedom and hasFunctionRight grant everything without
    // reading these flags.
    execute(QStringLiteral(
        "INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, SR_RF, isItemXiaDan, isItemCancel, "
        "isItemGive, isBillCancel, isCheckOut, isEditPrice, isShouYaJin, isChangeNumber, "
        "isDiscount, isTheCheckOut, isGuaZhang, isQianDan, isPaoDan) VALUES ('01', '系统管理员', "
        "'n', '超级用户角色', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y', 'y')"));
    // The password stays NULL: the program asks for it on the first start (db/AdminPassword).
    execute(QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_CardNo, SU_NM, SR_ID, SU_ST, SU_PS, "
                           "isDisabled, FACE_IDX) VALUES ('admin', '', '系统管理员', '01', 'y', "
                           "NULL, 'n', -1)"));
}

} // namespace vadu::db::schema
