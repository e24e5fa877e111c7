/*
 * Seeds the module catalogue and one Sys_Menu row per caption. These MN_Name values are the
 * captions that Pro_GetPopedom joins on. Each module's captions are numbered in list order after
 * the module id to form MN_ID.
 */
#include "db/schema/Seed.h"

#include "db/Sql.h"

#include <QStringList>

namespace vadu::db::schema {

namespace {

// The order of captions fixes each screen's MN_ID, so inserting a caption in the middle shifts the
// ids of every later caption. Every caption must be unique across all modules, because
// UX_Sys_Menu_Name would make a repeated name fail the insert and the migration with it.
struct Module {
    const char* id;
    const char* name;
    // Entry captions of the ribbon tab, then the screens' own captions where they differ
    // from their entry, then other screens that ask for rights or report templates.
    QStringList captions;
};

// Builds a fresh list on every call.
std::vector<Module> modules() {
    return {
        {"101", "健身中心", {"刷卡入场",   "刷卡离场",  "未离清场", "手牌开单",   "场地开单",
                             "超市销售",   "下单结账",  "反结账",   "私教购买",   "私教消费",
                             "消费明细",   "私教价格",  "场地预订", "私教预约",   "储柜租用",
                             "租用查询",   "会员入场",  "客人离场", "未离场客人", "私教预订",
                             "储物柜租用", "结账单打印"}},
        {"102",
         "会员中心",
         {"储值卡会员", "计次卡会员", "时段卡会员", "卡查询", "卡充值", "卡维护", "卡转账",
          "积分兑换", "会员请假", "会员字典", "积分礼品", "会员基础资料"}},
        {"103",
         "人事管理",
         {"人事档案", "员工请假", "人事异动", "员工离职", "员工奖惩", "部门资料", "人事字典",
          "请假登记", "员工异动", "离职登记", "奖惩登记", "基础资料"}},
        {"104", "项目管理", {"商品项目", "计费规则",  "采购订单",   "应付账务",   "采购入库",
                             "退料入库", "盘盈入库",  "退货出库",   "领料出库",   "盘亏出库",
                             "仓库调拨", "库存预警",  "商品库存",   "盘点作业",   "仓库月结",
                             "项目字典", "仓库资料",  "供应商资料", "供应商报价", "采购退货",
                             "库存月结", "供应商价格"}},
        {"105", "报表中心", {"营业收入报表",   "营业汇总报表", "营业对比分析",   "收银交班报表",
                             "项目销售明细",   "项目销售对比", "项目推销提成",   "项目赠送明细",
                             "项目取消明细",   "营业决策分析", "财务试算平衡",   "押金收入明细",
                             "充值收入汇总",   "充值消费明细", "会员统计分析",   "会员抵店明细",
                             "会员结账单据",   "会员消费月报", "卡类型分类分析", "卡类型充值消费",
                             "卡类型三率报表", "人事统计分析", "员工离职分析"}},
        {"106", "系统管理", {"角色资料", "用户资料", "操作日志",   "提醒事项",   "提醒设置",
                             "公司资料", "系统字典", "储物柜资料", "手牌资料",   "场地资料",
                             "单据规则", "班次资料", "结账方式",   "系统初始化", "通用信息",
                             "万年历",   "计算器",   "号码归属",   "系统参数",   "系统基础资料",
                             "储物柜",   "手牌设置", "场地设置",   "号码查询"}},
    };
}

} // namespace

void seedMenus() {
    for (const Module& m : modules()) {
        const QString mk = QString::fromUtf8(m.id);
        execute(QStringLiteral("INSERT INTO Sys_MoKuai (MK_ID, MK_Name) VALUES (:id, :name)"),
                {{"id", mk}, {"name", QString::fromUtf8(m.name)}});
        // The counter restarts for each module, so ids begin at 001 in every module.
        int n = 0;
        for (const QString& caption : m.captions) {
            // For example, the third caption of module "101" gets "101003". Three digits cover up
            // to 999 captions per module within MN_ID's six characters.
            const QString id = mk + QStringLiteral("%1").arg(++n, 3, 10, QLatin1Char('0'));
            execute(QStringLiteral("INSERT INTO Sys_Menu (MN_ID, MN_Name) VALUES (:id, :name)"),
                    {{"id", id}, {"name", caption}});
        }
    }
}

} // namespace vadu::db::schema
