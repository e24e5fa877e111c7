/*
 * Holds the fixed lists behind module resets and the tables no reset takes rows out of.
 * moduleTables builds the five modules once as a function-local static. findModule searches that
 * list by code and returns a pointer into it, which stays valid until the program ends. Each
 * module carries its delete steps, the document codes whose counters go, and the resource tables
 * to free. keptTables is a separate static list and is not checked against the modules here.
 */
#include "admin/backup/ModuleTables.h"

namespace vadu::admin {

namespace {

// A step with an empty condition, which Pro_ClearTableData reads as deleting every row and then
// restarting the table's serials.
ClearStep all(const char* table) {
    return {QString::fromLatin1(table), {}};
}

// Splits on spaces and drops empty parts, so "BD CD  CS" gives BD, CD, CS.
QStringList codes(const char* spaced) {
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const std::vector<ModuleTables>& moduleTables() {
    // Initialised once, on the first call, even when first calls come from several threads.
    // HY_RemindLog is split by TypeID: HY deletes TypeID '2' rows and Sys deletes TypeID '1' rows,
    // so resetting HY alone keeps the '1' rows. Both steps are conditional, so that table's serial
    // is never restarted. Sys has no counters and frees no resources. JS frees the three Bas_
    // resource tables without deleting their rows.
    static const std::vector<ModuleTables> modules = {
        {QStringLiteral("JS"),
         QStringLiteral("健身中心"),
         {all("SY_OpenOrder"), all("SY_OrderDetail"), all("SY_CheckOrder"), all("SY_CheckDetail"),
          all("SY_CheckDaySum"), all("SY_PayDaySum"), all("SY_ItemDaySum"), all("SY_ItemMonthSum"),
          all("SY_OrderDeposita"), all("SY_OrderDepositaDetail"), all("SY_ChuWu"),
          all("SY_ChangDiOrder"), all("SY_PrivateTeach"), all("SY_PrivateTeachXF"),
          all("SY_PrivateTeachOrder")},
         codes("BD CD CS CW JS JZ KD SD SJ SX XD YJ"),
         codes("Bas_ShouPai Bas_ChuWuGui Bas_ChangDi")},
        {QStringLiteral("HY"),
         QStringLiteral("会员中心"),
         {all("HY_Member"),
          all("HY_Photo"),
          all("HY_AiHao"),
          all("HY_Cardio"),
          all("HY_CardioDaySum"),
          all("HY_CardioMonth"),
          all("HY_CardioDetail"),
          all("HY_CardWeiHu"),
          all("HY_Cardleave"),
          all("HY_PointRedemption"),
          all("HY_PointRedemptionDetail"),
          all("HY_MemberRemindInfo"),
          {QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '2'")}},
         codes("CZ DH JF WH XF"),
         {}},
        {QStringLiteral("HR"),
         QStringLiteral("人事管理"),
         {all("HR_Personnel"), all("HR_Photo"), all("HR_AiHao"), all("HR_perch"), all("HR_perrepu"),
          all("HR_perleave"), all("HR_perdi")},
         codes("HR"),
         {}},
        {QStringLiteral("SP"),
         QStringLiteral("项目管理"),
         {all("Sp_mio"), all("Sp_mioDetail"), all("Sp_stock"), all("Sp_MonthStock"),
          all("Sp_TakeStock"), all("Sp_TakeStockDetail"), all("Sp_PO"), all("Sp_PODetail"),
          all("Sp_SupPrice"), all("Sp_SupPriceDetail"), all("Sp_StockMove"), all("Sp_MonthClose")},
         codes("BJ LO PI PK PO PT PY TO"),
         {}},
        // The operation log is kept: no reset takes rows out of it.
        {QStringLiteral("Sys"),
         QStringLiteral("系统管理"),
         {{QStringLiteral("HY_RemindLog"), QStringLiteral("TypeID = '1'")}},
         {},
         {}},
    };
    // The reference, and pointers taken into the vector, stay valid for the rest of the program.
    return modules;
}

// Linear and case-sensitive, so "js" matches nothing and gives nullptr, which Pro_ClearTableData
// turns into an error.
const ModuleTables* findModule(const QString& code) {
    for (const ModuleTables& m : moduleTables())
        if (m.code == code)
            return &m;
    return nullptr;
}

// Nothing in this file reads this list against the modules. Sys_BillCounter is listed although
// resets delete its rows for their document codes, and the three Bas_ resource tables are listed
// although the JS reset rewrites their Status and vouCode. HY_Points and HY_PointRule stay while
// HY_PointRedemption goes.
const QStringList& keptTables() {
    static const QStringList kept = {
        // program bookkeeping, users, rights, menus, reports, settings
        QStringLiteral("Sys_SchemaVersion"),
        QStringLiteral("SYS_LOG"),
        QStringLiteral("Sys_user"),
        QStringLiteral("Sys_Roles"),
        QStringLiteral("SYS_PRIVILEGES"),
        QStringLiteral("Sys_Menu"),
        QStringLiteral("Sys_MoKuai"),
        QStringLiteral("Sys_Report"),
        QStringLiteral("Sys_bill"),
        QStringLiteral("Sys_BillCounter"),
        QStringLiteral("Sys_iniSet"),
        QStringLiteral("sys_Parameter"),
        QStringLiteral("Sys_LocalConfig"),
        QStringLiteral("Sys_BanCi"),
        QStringLiteral("Sys_CheckoutType"),
        QStringLiteral("sys_TongYongHint"),
        // dictionaries
        QStringLiteral("sys_certificate"),
        QStringLiteral("sys_country"),
        QStringLiteral("sys_ShengFen"),
        QStringLiteral("sys_ChengShi"),
        QStringLiteral("sys_QuYu"),
        QStringLiteral("sys_MobilePhone"),
        QStringLiteral("sys_MinZu"),
        QStringLiteral("Sys_AiHaoType"),
        QStringLiteral("Sys_AiHao"),
        QStringLiteral("Sys_ZY"),
        QStringLiteral("Sys_ZW"),
        QStringLiteral("Sys_ZJXY"),
        QStringLiteral("HY_RemindItem"),
        QStringLiteral("HY_RemindInfo"),
        // resources (their live state is freed by the JS reset)
        QStringLiteral("Bas_ChangDiType"),
        QStringLiteral("Bas_ChangDi"),
        QStringLiteral("Bas_ShouPaiType"),
        QStringLiteral("Bas_ShouPai"),
        QStringLiteral("Bas_ChuWuGuiType"),
        QStringLiteral("Bas_ChuWuGui"),
        // card types with their recharge, discount and price rules, and the points rule
        QStringLiteral("HY_CardType"),
        QStringLiteral("HY_CardTypeTopUpGive"),
        QStringLiteral("HY_CardTypeTopUpTc"),
        QStringLiteral("HY_CardTypeItemTypeDiscount"),
        QStringLiteral("HY_CardTypeItemSalePrice"),
        QStringLiteral("HY_PointRule"),
        QStringLiteral("HY_Points"),
        // departments and personnel dictionaries
        QStringLiteral("HR_sec"),
        QStringLiteral("HR_PersonnelType"),
        QStringLiteral("HR_zw"),
        QStringLiteral("HR_ChangType"),
        QStringLiteral("HR_leaveType"),
        QStringLiteral("HR_dimissType"),
        QStringLiteral("HR_repuType"),
        // goods catalogue, stores, suppliers, charging rules
        QStringLiteral("Sp_ItemType"),
        QStringLiteral("Sp_ItemDetail"),
        QStringLiteral("Sp_Unit"),
        QStringLiteral("Sp_Reason"),
        QStringLiteral("Sp_supType"),
        QStringLiteral("Sp_Supplier"),
        QStringLiteral("Sp_Holidays"),
        QStringLiteral("Sp_ItemBinding"),
        QStringLiteral("Sp_SpecialPrice"),
        QStringLiteral("Sp_PriceRule"),
        QStringLiteral("Sp_PriceRuleOfHour"),
        QStringLiteral("Sp_PriceRuleOfShiDuan"),
        QStringLiteral("Sp_MinuteRule"),
        QStringLiteral("Sp_store"),
        QStringLiteral("Sp_storeSpace"),
    };
    return kept;
}

} // namespace vadu::admin
