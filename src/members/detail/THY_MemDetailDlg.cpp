/*
 * Runs the read-only member detail dialog: a record tab filled from one HY_MemberView row,
 * followed by history tabs that each read from a read-only DataSet. The constructor builds every
 * tab and records each history's head set and grid in histories_ in tab order, so entry i belongs
 * to tab i+1. FormShow reads CardCode, loads the member row, hobbies and images, shapes the dialog
 * by card kind and goes back to the record tab. Moving to a history tab shows the date strip and
 * reloads that tab's head through btnFindClick. The checkout and exchange heads open their detail
 * lists when their current row changes, and followHeads_ holds this back while a head is
 * reloading.
 */
#include "members/detail/THY_MemDetailDlg.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/KindFormat.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/refusal/ShowRefusal.h"
#include "members/detail/MemberDetailQueries.h"
#include "members/rules/MemberChoices.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataGrid;
using framework::DataSet;

namespace {

// A number no document takes: the detail lists of an empty head list open empty with it.
const QString kNoDocument = QStringLiteral("XXXXXXXXXXXXXXXXXX");

// Labelled read-only boxes, `perLine` to a line.
struct BoxGrid {
    // The layout the label and box pairs go into. Each logical column takes two grid columns: the
    // label in the even one, the box in the odd one.
    QGridLayout* grid;
    QWidget* parent;
    // Shared map from a HY_MemberView column name to its box, which showMemberRow fills. A
    // repeated column name would replace the earlier box.
    QMap<QString, QLineEdit*>* boxes;
    int perLine;
    int row = 0;
    int col = 0;
    // Places one pair at the current slot and moves on. With perLine 4, the fifth add lands on row
    // 1 at grid columns 0 and 1.
    QLineEdit* add(const QString& caption, const QString& column, QLabel** label = nullptr) {
        auto* l = new QLabel(caption, parent);
        auto* e = new QLineEdit(parent);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edt") + column);
        grid->addWidget(l, row, col * 2, Qt::AlignRight);
        grid->addWidget(e, row, col * 2 + 1);
        boxes->insert(column, e);
        if (label)
            *label = l;
        // Wraps to the next row after perLine pairs. Callers that place a widget by hand advance
        // row and col the same way.
        if (++col == perLine) {
            col = 0;
            ++row;
        }
        return e;
    }
};

// Maps a stored code to its shown name. A code with no entry is shown as stored, so an unknown "9"
// stays "9".
QString choiceName(const Choices& choices, const QString& code) {
    for (const auto& [c, name] : choices) {
        if (c == code)
            return name;
    }
    return code;
}

} // namespace

THY_MemDetailDlg::THY_MemDetailDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setWindowTitle(QStringLiteral("会员信息"));
    resize(1100, 720);
    // Only a close path is left, since nothing here is saved.
    btnOK->hide();
    auto* layout = new QVBoxLayout(RzPanel1);

    auto* head = new QHBoxLayout;
    lblMemberType = new QLabel(QStringLiteral("储值卡会员"), RzPanel1);
    lblMemberType->setObjectName(QStringLiteral("lblMemberType"));
    QFont bold = lblMemberType->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblMemberType->setFont(bold);
    lblCreate = new QLabel(RzPanel1);
    // Plain text, so the user id that showMemberRow puts in is never read as markup.
    lblCreate->setTextFormat(Qt::PlainText); // holds the stored user id
    head->addWidget(lblMemberType);
    head->addSpacing(24);
    head->addWidget(lblCreate);
    head->addStretch(1);
    layout->addLayout(head);

    qryMember = new DataSet(this, QStringLiteral("qryMember"));
    qryMember->setReadOnly(true);

    pgc = new QTabWidget(RzPanel1);
    pgc->setObjectName(QStringLiteral("pgc"));
    // Tab 0. Every history tab added after it is also registered in histories_ in the same order,
    // and btnFindClick and historyGrid rely on that to map tab index to histories_[index - 1].
    pgc->addTab(buildRecord(), QStringLiteral("会员资料"));

    // The column list passed here decides which selected columns stay visible after each open, so
    // MemberName and CardTypeName are fetched but hidden.
    qryRcFree = makeQuery(QStringLiteral("qryRcFree"), detailsql::entryFees(),
                          {{"vouCode", "单号"},
                           {"vouDate", "日期"},
                           {"RCFree", "入场费用"},
                           {"ShouPaiName", "手牌号"},
                           {"ChuWuGuiName", "储物柜"},
                           {"ChangDiName", "场地"},
                           {"CreateDateTime", "登记时间"},
                           {"CreateUser", "登记用户"},
                           {"Memo", "备注"}});
    pgc->addTab(historyTab(qryRcFree, {}), QStringLiteral("入场费用"));

    qryCzXf = makeQuery(QStringLiteral("qryCzXf"), detailsql::cardLedger(),
                        {{"vouCode", "单号"},
                         {"vouDate", "日期"},
                         {"bill_nm", "类型"},
                         {"lCardYuE", "原卡中金额"},
                         {"AddMoney", "增加金额"},
                         {"ZsMoney", "赠送金额"},
                         {"CardYuE", "现卡中金额"},
                         {"lShipFree", "原卡会费"},
                         {"AddShipFree", "续费金额"},
                         {"ShipFreeTotal", "累计会费"},
                         {"lCardTime", "原卡中次数"},
                         {"AddTime", "增加次数"},
                         {"CardTime", "现卡中次数"},
                         {"SU_NM", "登记用户"},
                         {"CreateDateTime", "登记时间"},
                         {"Memo", "备注"}});
    // Sums of these ledger columns appear under the grid.
    pgc->addTab(historyTab(qryCzXf, {"AddMoney", "ZsMoney", "AddShipFree", "AddTime"}),
                QStringLiteral("充值消费"));

    pgc->addTab(checkoutTab(), QStringLiteral("结账账单"));

    qryCWG = makeQuery(QStringLiteral("qryCWG"), detailsql::lockerRentals(),
                       {{"vouCode", "储物单号"},
                        {"vouDate", "日期"},
                        {"ChuWuGuiName", "储物柜"},
                        {"ChuWuGuiTypeName", "储物柜类型"},
                        {"HireType", "租用类型"},
                        {"BegDate", "租用日期始"},
                        {"EndDate", "租用日期止"},
                        {"HireMoney", "租金"},
                        {"HireTotal", "累计租金"},
                        {"BanCiName", "班次"},
                        {"CreateUser", "登记用户"},
                        {"CreateDateTime", "登记时间"},
                        {"MC_NM", "机器名"},
                        {"shUser", "到租用户"},
                        {"shDate", "到租时间"},
                        {"Memo", "备注"}});
    pgc->addTab(historyTab(qryCWG, {"HireMoney", "HireTotal"}), QStringLiteral("储柜租用"));

    qrySJGM = makeQuery(QStringLiteral("qrySJGM"), detailsql::trainingBuys(),
                        {{"vouCode", "私教单号"},
                         {"vouDate", "购买日期"},
                         {"Pname", "私教姓名"},
                         {"Price", "价格/时"},
                         {"Number", "购买小时"},
                         {"MoneyTotal", "金额"},
                         {"GiveNumber", "赠送小时"},
                         {"NumberTotal", "总小时数"},
                         {"UseNumber", "已用时数"},
                         {"wUseNumber", "剩余时数"},
                         {"Memo", "备注"}});
    pgc->addTab(historyTab(qrySJGM, {"MoneyTotal"}), QStringLiteral("私教购买"));

    pgc->addTab(exchangeTab(), QStringLiteral("积分兑换"));

    qryLeave = makeQuery(QStringLiteral("qryLeave"), detailsql::leaves(),
                         {{"lvDate", "请假日期"},
                          {"lvBegDate", "开始日期"},
                          {"lvEndDate", "结束日期"},
                          {"CancelDate", "销假日期"},
                          {"shUser", "审核用户"},
                          {"shdate", "审核时间"},
                          {"CreateUser", "登记用户"},
                          {"CreateDateTime", "登记时间"},
                          {"Memo", "备注"}});
    pgc->addTab(historyTab(qryLeave, {}), QStringLiteral("请假销假"));
    layout->addWidget(pgc, 1);

    pnlDate = new QWidget(RzPanel1);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    // The history's dates are read by 查找 and the tabs; hidden with the first tab, they are
    // no work of the dialog.
    framework::markQueryCriteria(pnlDate);
    auto* dates = new QHBoxLayout(pnlDate);
    dates->setContentsMargins(0, 0, 0, 0);
    edtStartDate = new framework::EntryDateEdit(pnlDate);
    edtEndDate = new framework::EntryDateEdit(pnlDate);
    for (framework::EntryDateEdit* e : {edtStartDate, edtEndDate}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    btnFind = new QPushButton(pnlDate);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    btnFind->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnFind->setAutoDefault(false);
    dates->addWidget(new QLabel(QStringLiteral("日期"), pnlDate));
    dates->addWidget(edtStartDate);
    dates->addWidget(new QLabel(QStringLiteral("至"), pnlDate));
    dates->addWidget(edtEndDate);
    dates->addWidget(btnFind);
    dates->addStretch(1);
    layout->addWidget(pnlDate);

    connect(btnFind, &QPushButton::clicked, this, &THY_MemDetailDlg::btnFindClick);
    connect(pgc, &QTabWidget::currentChanged, this, &THY_MemDetailDlg::pgcChange);
    // These connections need qryCheckOrder and qryJFDH to exist, and they are created inside
    // checkoutTab and exchangeTab above. The hookup must therefore come after those calls.
    connect(qryCheckOrder, &DataSet::currentChanged, this, [this] {
        if (followHeads_)
            qryCheckOrderAfterScroll();
    });
    connect(qryJFDH, &DataSet::currentChanged, this, [this] {
        if (followHeads_)
            qryJFDHAfterScroll();
    });
}

// Builds a read-only named set with its captions. Formats come from field-name suffixes: any name
// ending in "datetime", and "shdate" in any case (so shDate too), gets date and time; other names
// ending in "date", such as vouDate or lvBegDate, get the date only. Fields not in the list are
// hidden after every open.
DataSet* THY_MemDetailDlg::makeQuery(const QString& name, const QString& sql,
                                     const std::vector<std::pair<QString, QString>>& labels) {
    auto* ds = new DataSet(this, name);
    ds->setSql(sql);
    ds->setReadOnly(true);
    ds->setDisplayLabels(labels);
    QStringList shown;
    for (const auto& [field, label] : labels) {
        shown << field;
        const QString f = field.toLower();
        if (f.endsWith(QLatin1String("datetime")) || f == QLatin1String("shdate"))
            ds->field(field).setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        else if (f.endsWith(QLatin1String("date")))
            ds->field(field).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ds->on(DataSet::Event::AfterOpen, [shown](DataSet& d) { d.showOnlyFields(shown); });
    return ds;
}

// Fills an empty pane with a read-only grid over the set and a footer below it. The row count sits
// at the left, a stretch follows, and the sums come last, so they sit at the right. The grid is
// named after the set so that column widths are kept for each list.
DataGrid* THY_MemDetailDlg::gridPane(DataSet* dataSet, QWidget* pane, bool rowCount,
                                     const QStringList& sums, int decimals) {
    auto* v = new QVBoxLayout(pane);
    v->setContentsMargins(0, 0, 0, 0);
    auto* grid = new DataGrid(dataSet, pane);
    grid->setObjectName(QStringLiteral("grid_") + dataSet->objectName());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    framework::keepColumnWidths(grid);
    v->addWidget(grid, 1);
    auto* footer = new QHBoxLayout;
    if (rowCount)
        framework::addRowCountFooter(grid, footer);
    footer->addStretch(1);
    if (!sums.isEmpty())
        framework::addSumFooter(grid, footer, sums, decimals);
    v->addLayout(footer);
    return grid;
}

// Registers the head as the next entry of histories_ before the caller adds the tab, which keeps
// histories_ aligned with tab order.
QWidget* THY_MemDetailDlg::historyTab(DataSet* head, const QStringList& sums) {
    auto* tab = new QWidget(pgc);
    histories_.push_back({head, gridPane(head, tab, true, sums)});
    return tab;
}

// Four lists in one tab. The checkouts are at the top. Below them, the payments and deposits of
// the chosen checkout sit on the left and its opening bill's lines on the right, split 2:3. Only
// the head is registered in histories_; the detail sets are opened by qryCheckOrderAfterScroll.
QWidget* THY_MemDetailDlg::checkoutTab() {
    qryCheckOrder = makeQuery(QStringLiteral("qryCheckOrder"), detailsql::checkouts(),
                              {{"vouDate", "日期"},
                               {"vouCode", "结账单号"},
                               {"opvouCode", "开牌单号"},
                               {"ShouPaiCode", "手牌号"},
                               {"CardCode", "会员卡号"},
                               {"ItemMoney", "项目金额"},
                               {"ItemDiscountMoney", "项目折扣金额"},
                               {"HWFTotal", "收服务费"},
                               {"TotalMoney", "总金额"},
                               {"TotalMoneyDiscountRate", "总金额折扣率"},
                               {"TotalMoneyDiscountMoney", "总金额折扣金额"},
                               {"LtGiveMoney", "零头赠送"},
                               {"DiscountTotal", "总折扣金额"},
                               {"RealMoney", "应收金额"},
                               {"CheckTimes", "结账次数"},
                               {"BanCiCode", "班次编码"},
                               {"CheckOutUser", "结账用户"},
                               {"CheckOutDateTime", "结账时间"}});
    qryOrderDetail = makeQuery(QStringLiteral("qryOrderDetail"), detailsql::billLines(),
                               {{"isGive", "赠送"},
                                {"ItemName", "项目名称"},
                                {"UnitName", "单位"},
                                {"price", "单价"},
                                {"number", "数量"},
                                {"Discount", "折扣"},
                                {"MoneyTotal", "金额"},
                                {"DiscountMemo", "优惠原因"},
                                {"ChangDiCode", "场地"},
                                {"SaleName", "销售员"},
                                {"CreateDateTime", "下单时间"},
                                {"Memo", "备注"}});
    // isGive holds 'y' or 'n', and it is shown through the flag values given here.
    qryOrderDetail->field(QStringLiteral("isGive")).setFlagValues("y", "n");
    qryCheckOrderDetail =
        makeQuery(QStringLiteral("qryCheckOrderDetail"), detailsql::checkoutPayments(),
                  {{"CheckoutTypeName", "结账方式"},
                   {"CheckoutMoney", "金额"},
                   {"CardCode", "会员卡号"},
                   {"MemberName", "会员姓名"},
                   {"CardTypeName", "卡类型"}});
    qryCheckYaJin = makeQuery(QStringLiteral("qryCheckYaJin"), detailsql::billDeposits(),
                              {{"CheckoutTypeName", "结账押金"}, {"CheckoutMoney", "金额"}});

    auto* split = new QSplitter(Qt::Vertical, pgc);
    DataGrid* headGrid = gridPane(qryCheckOrder, new QWidget(split), true, {});
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    auto* left = new QSplitter(Qt::Vertical, bottom);
    gridPane(qryCheckOrderDetail, new QWidget(left), false, {QStringLiteral("CheckoutMoney")});
    auto* deposits = new QWidget(left);
    // Named separately because qryCheckOrderAfterScroll hides this whole pane when a bill has no
    // deposits.
    deposits->setObjectName(QStringLiteral("pnlYaJin"));
    gridYaJin = gridPane(qryCheckYaJin, deposits, false, {QStringLiteral("CheckoutMoney")});
    gridPane(qryOrderDetail, new QWidget(bottom), false, {QStringLiteral("MoneyTotal")});
    bottom->setStretchFactor(0, 2);
    bottom->setStretchFactor(1, 3);
    // Pushed after the detail grids are built, so this tab's index still matches histories_.
    histories_.push_back({qryCheckOrder, headGrid});
    return split;
}

// The exchange heads sit above their lines. The line sums are whole numbers (0 decimals).
QWidget* THY_MemDetailDlg::exchangeTab() {
    qryJFDH = makeQuery(QStringLiteral("qryJFDH"), detailsql::pointExchanges(),
                        {{"vouCode", "兑换单号"},
                         {"vouDate", "日期"},
                         {"CreateDateTime", "登记时间"},
                         {"JiFenTotal", "积分"},
                         {"shUser", "审核用户"},
                         {"shdate", "审核时间"},
                         {"Memo", "备注"}});
    qryJFDHDetail = makeQuery(QStringLiteral("qryJFDHDetail"), detailsql::exchangeLines(),
                              {{"ItemCode", "礼品编码"},
                               {"ItemName", "礼品名称"},
                               {"JiFen", "礼品积分"},
                               {"number", "兑换数量"},
                               {"JiFenTotal", "兑换积分"}});

    auto* split = new QSplitter(Qt::Vertical, pgc);
    DataGrid* headGrid = gridPane(qryJFDH, new QWidget(split), true, {});
    gridPane(qryJFDHDetail, new QWidget(split), true,
             {QStringLiteral("JiFen"), QStringLiteral("number"), QStringLiteral("JiFenTotal")}, 0);
    histories_.push_back({qryJFDH, headGrid});
    return split;
}

// Record sub-tabs with the tabs along the bottom. The third tab is the life photo label, which
// LoadMemberImages fills under the key "Photo2".
QWidget* THY_MemDetailDlg::buildRecord() {
    pgcRecord = new QTabWidget(pgc);
    pgcRecord->setObjectName(QStringLiteral("pgcRecord"));
    pgcRecord->setTabPosition(QTabWidget::South);
    pgcRecord->addTab(buildBasics(), QStringLiteral("基本信息"));
    pgcRecord->addTab(buildDetails(), QStringLiteral("详细信息"));
    auto* life = new QLabel(pgcRecord);
    life->setObjectName(QStringLiteral("imgPhoto2"));
    life->setAlignment(Qt::AlignCenter);
    life->setScaledContents(true);
    pictures_.insert(QStringLiteral("Photo2"), life);
    pgcRecord->addTab(life, QStringLiteral("生活彩照"));
    return pgcRecord;
}

QWidget* THY_MemDetailDlg::buildBasics() {
    auto* sheet = new QWidget(pgcRecord);
    auto* outer = new QVBoxLayout(sheet);

    auto* personRow = new QHBoxLayout;
    auto* person = new QGroupBox(QStringLiteral("个人信息"), sheet);
    auto* pg = new QGridLayout(person);
    // Four pairs to a line. The two "城市" captions go to different columns (Cs_Name, XJCs_Name), so
    // both boxes are kept.
    BoxGrid p{pg, person, &boxes_, 4};
    for (const auto& [caption, column] : std::vector<std::pair<const char*, const char*>>{
             {"会员姓名", "MemberName"}, {"证件类型", "Certificate_Nm"},
             {"证件号码", "IDNumber"},   {"出生日期", "Birthday"},
             {"性别", "SexName"},        {"国籍", "Country_Nm"},
             {"省份", "SF_Name"},        {"城市", "Cs_Name"},
             {"地区", "QY_Name"},        {"民族", "MZ_Name"},
             {"户籍地址", "HJAddress"},  {"婚姻状况", "MaritalStatus"},
             {"现居省份", "XJSF_Name"},  {"城市", "XJCs_Name"},
             {"地区", "XJQY_Name"},      {"现居地址", "XJAddress"},
             {"手机号码", "Mobile"},     {"固定电话", "DianHua"},
             {"电话分机", "DHFenJi"},    {"QQ号码", "QQ"},
             {"备注一", "Memo1"},        {"备注二", "Memo2"}})
        p.add(QString::fromUtf8(caption), QString::fromLatin1(column));
    personRow->addWidget(person, 1);
    auto* photoBox = new QVBoxLayout;
    auto* photo = new QLabel(sheet);
    photo->setObjectName(QStringLiteral("imgPhoto1"));
    photo->setFixedSize(179, 220);
    photo->setFrameShape(QFrame::StyledPanel);
    photo->setAlignment(Qt::AlignCenter);
    photo->setScaledContents(true);
    pictures_.insert(QStringLiteral("Photo1"), photo);
    photoBox->addWidget(photo);
    auto* hint = new QLabel(QStringLiteral("最佳尺寸358*441像素"), sheet);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    photoBox->addWidget(hint, 0, Qt::AlignHCenter);
    photoBox->addStretch(1);
    personRow->addLayout(photoBox);
    outer->addLayout(personRow);

    auto* card = new QGroupBox(QStringLiteral("会员卡信息"), sheet);
    auto* cg = new QGridLayout(card);
    BoxGrid c{cg, card, &boxes_, 4};
    c.add(QStringLiteral("会员卡号"), QStringLiteral("CardCode"));
    c.add(QStringLiteral("卡状态"), QStringLiteral("CardStatusName"));
    c.add(QStringLiteral("会籍顾问"), QStringLiteral("ConsultantPame"));
    c.add(QStringLiteral("卡类型"), QStringLiteral("CardTypeName"));
    // The overdraft checkbox and its amount box take one BoxGrid slot by hand. The amount goes
    // into boxes_ under "Overdraft", so showMemberRow fills it like any other column.
    auto* overdraft = new QCheckBox(QStringLiteral("允许透支 额度"), card);
    overdraft->setObjectName(QStringLiteral("chkisOverdraft"));
    overdraft->setEnabled(false);
    cg->addWidget(overdraft, c.row, c.col * 2, Qt::AlignRight);
    auto* amount = new QLineEdit(card);
    amount->setReadOnly(true);
    boxes_.insert(QStringLiteral("Overdraft"), amount);
    cg->addWidget(amount, c.row, c.col * 2 + 1);
    // Moves the slot on exactly as BoxGrid::add does, so the next c.add starts beside the amount.
    if (++c.col == c.perLine) {
        c.col = 0;
        ++c.row;
    }
    // Updated on each reset of the member set, including an empty one, which clears the tick.
    connect(qryMember, &DataSet::dataReset, overdraft, [this, overdraft] {
        overdraft->setChecked(qryMember->hasCurrent() &&
                              qryMember->text(QStringLiteral("isOverdraft")) == QLatin1String("y"));
    });
    for (const auto& [caption, column] :
         std::vector<std::pair<const char*, const char*>>{{"介绍人卡号", "JSRCardNumber"},
                                                          {"销售员", "SalePname"},
                                                          {"发卡日期", "FkDate"},
                                                          {"有效日期", "CardEndDate"},
                                                          {"启用日期", "CardStartDate"},
                                                          {"私人教练", "TrainerPname"},
                                                          {"卡余额", "CardYuE"},
                                                          {"卡积分", "CardJiFen"},
                                                          {"累计充值", "CZMoneyTotal"},
                                                          {"累计消费", "XFMoneyTotal"},
                                                          {"累计积分", "JiFenTotal"},
                                                          {"最后消费时间", "LastXFDateTime"}})
        c.add(QString::fromUtf8(caption), QString::fromLatin1(column));
    outer->addWidget(card);

    // The fee and count strip. Each column's label is stored in stripLabels_ under the column
    // name, and the group box itself is stored under "pnlTimes", so shapeByKind can hide single
    // pairs or the whole strip.
    auto* strip = new QGroupBox(sheet);
    strip->setObjectName(QStringLiteral("pnlTimes"));
    auto* sg = new QGridLayout(strip);
    BoxGrid s{sg, strip, &boxes_, 5};
    for (const auto& [caption, column] :
         std::vector<std::pair<const char*, const char*>>{{"本期会费", "CardShipFree"},
                                                          {"累计会费", "ShipFreeTotal"},
                                                          {"卡余次", "CardTime"},
                                                          {"充值次数", "CZTimeTotal"},
                                                          {"消费次数", "XFTimeTotal"}}) {
        QLabel* label = nullptr;
        s.add(QString::fromUtf8(caption), QString::fromLatin1(column), &label);
        stripLabels_.insert(QString::fromLatin1(column), label);
    }
    stripLabels_.insert(QStringLiteral("pnlTimes"), strip);
    outer->addWidget(strip);
    outer->addStretch(1);
    return sheet;
}

QWidget* THY_MemDetailDlg::buildDetails() {
    auto* sheet = new QWidget(pgcRecord);
    auto* outer = new QVBoxLayout(sheet);
    auto* top = new QHBoxLayout;
    auto* boxes = new QWidget(sheet);
    auto* g = new QGridLayout(boxes);
    g->setContentsMargins(0, 0, 0, 0);
    BoxGrid d{g, boxes, &boxes_, 4};
    for (const auto& [caption, column] :
         std::vector<std::pair<const char*, const char*>>{{"微博", "WeiBo"},
                                                          {"社保卡号", "HealthCardNumber"},
                                                          {"政治面貌", "PoliticsStatus"},
                                                          {"文化程度", "Education_ID"},
                                                          {"微信", "WeiXin"},
                                                          {"电子邮箱", "Email"},
                                                          {"宗教信仰", "ZJXYName"},
                                                          {"车牌", "ChePai"},
                                                          {"传真号码", "ChuanZhen"},
                                                          {"传真分机", "CZFenJi"},
                                                          {"身高(cm)", "SG"},
                                                          {"生肖", "SX"},
                                                          {"星座", "XZ"},
                                                          {"血型", "XX"},
                                                          {"体重(kg)", "TZ"},
                                                          {"职业", "ZYName"},
                                                          {"职位", "ZWName"},
                                                          {"紧急联络人关系", "JJLLRGX"},
                                                          {"紧急联络人姓名", "JJLLRXM"},
                                                          {"紧急联络人电话", "JJLLRDH"},
                                                          {"紧急联络人地址", "JJLLRDZ"}})
        d.add(QString::fromUtf8(caption), QString::fromLatin1(column));
    top->addWidget(boxes, 1);
    auto* code = new QLabel(sheet);
    code->setObjectName(QStringLiteral("imgTwoCode"));
    code->setFixedSize(140, 140);
    code->setFrameShape(QFrame::StyledPanel);
    code->setScaledContents(true);
    pictures_.insert(QStringLiteral("TwoCode"), code);
    top->addWidget(code, 0, Qt::AlignTop);
    outer->addLayout(top);
    // Filled only by BuildHobbyPages, from the member's HY_AiHao rows.
    pgcAiHao = new framework::HobbyChecklists(sheet);
    pgcAiHao->setObjectName(QStringLiteral("pgcAiHao"));
    outer->addWidget(pgcAiHao, 1);
    return sheet;
}

// Tab 0 and any index past the histories give nullptr. Otherwise tab t maps to histories_[t - 1].
DataGrid* THY_MemDetailDlg::historyGrid(int tab) const {
    if (tab < 1 || tab > int(histories_.size()))
        return nullptr;
    return histories_.at(size_t(tab - 1)).grid;
}

// isHidden looks only at each widget's own explicit hiding, not at its parents. A box inside a
// shown strip is therefore reported as shown even while the record tab is not on screen.
bool THY_MemDetailDlg::stripShown(const QString& column) const {
    const QWidget* strip = stripLabels_.value(QStringLiteral("pnlTimes"));
    const QLineEdit* box = boxes_.value(column);
    return strip && box && !strip->isHidden() && !box->isHidden();
}

void THY_MemDetailDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    const QDate today = Clock::today();
    // The history range opens as the first of this month to today.
    edtStartDate->setDate(QDate(today.year(), today.month(), 1));
    edtEndDate->setDate(today);
    // Closed and reparameterised on each show, so a dialog reused for another CardCode does not
    // keep the last member.
    qryMember->close();
    qryMember->setSql(QStringLiteral("SELECT * FROM HY_MemberView WHERE CardCode = :CardCode"));
    qryMember->clearParams();
    qryMember->setParam(QStringLiteral("CardCode"), CardCode);
    try {
        qryMember->open();
    } catch (const db::DbError& e) {
        // The error is shown and not passed on. The set then has no current row, and the code
        // below empties the record instead of failing.
        framework::showDatabaseError(e);
    }
    // Also runs when there is no row, so every box is blanked.
    showMemberRow();
    // Hobbies and images are loaded only for a found member. LoadMemberImages reads the card code
    // from the box that showMemberRow has just filled.
    if (qryMember->hasCurrent()) {
        BuildHobbyPages();
        LoadMemberImages();
    }
    // No row gives an empty kind, which memberKindShape shows as a stored-value card with every
    // part visible.
    shapeByKind(qryMember->hasCurrent() ? qryMember->text(QStringLiteral("MemberType"))
                                        : QString());
    // If tab 0 is already current, no currentChanged is sent, so the date strip is hidden directly
    // as well.
    pgc->setCurrentIndex(0);
    pnlDate->hide();
}

void THY_MemDetailDlg::showMemberRow() {
    const bool row = qryMember->hasCurrent();
    // Every registered box is rewritten: a missing row or a column the view lacks leaves it empty
    // rather than keeping old text.
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
        const QString& column = it.key();
        QString text;
        if (row && qryMember->findField(column)) {
            const QVariant v = qryMember->value(column);
            text = v.toString();
            // Coded columns are turned into names first. The order of the checks matters:
            // LastXFDateTime is given minutes before the generic "Date" suffix rule, and other
            // columns fall back to their kind format only when ColumnKinds knows them.
            if (column == QLatin1String("MaritalStatus"))
                text = choiceName(maritalChoices(), text);
            else if (column == QLatin1String("PoliticsStatus"))
                text = choiceName(politicsChoices(), text);
            else if (column == QLatin1String("Education_ID"))
                text = choiceName(educationChoices(), text);
            else if (column == QLatin1String("SX"))
                text = choiceName(zodiacChoices(), text);
            else if (column == QLatin1String("XZ"))
                text = choiceName(starSignChoices(), text);
            else if (column == QLatin1String("XX"))
                text = choiceName(bloodGroupChoices(), text);
            else if (column == QLatin1String("LastXFDateTime"))
                text = v.isNull()
                           ? QString()
                           : db::readDateTime(v).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
            else if (column.endsWith(QLatin1String("Date")) || column == QLatin1String("Birthday"))
                text =
                    v.isNull() ? QString() : db::readDate(v).toString(QStringLiteral("yyyy-MM-dd"));
            else if (db::ColumnKinds::instance().kindOf(column))
                text = framework::columnText(column, v, true);
        }
        it.value()->setText(text);
        // Scrolls long values back to their start.
        it.value()->setCursorPosition(0);
    }
    QString created;
    if (row) {
        const QVariant at = qryMember->value(QStringLiteral("CreateDateTime"));
        created =
            QStringLiteral("登记日期：%1    登记用户：%2")
                .arg(at.isNull()
                         ? QString()
                         : db::readDateTime(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                     qryMember->text(QStringLiteral("CreateUser")));
    }
    lblCreate->setText(created);
}

// For example, kind "3" shows the caption for period cards, keeps the strip for its fee pair,
// hides the three count pairs, and hides the count columns of the ledger.
void THY_MemDetailDlg::shapeByKind(const QString& memberType) {
    const MemberKindShape shape = memberKindShape(memberType);
    lblMemberType->setText(shape.caption);
    // The strip disappears only when both groups are off, which is the case for kind '1'.
    stripLabels_.value(QStringLiteral("pnlTimes"))->setVisible(shape.feeStrip || shape.countStrip);
    for (const char* column : {"CardShipFree", "ShipFreeTotal"}) {
        boxes_.value(QString::fromLatin1(column))->setVisible(shape.feeStrip);
        stripLabels_.value(QString::fromLatin1(column))->setVisible(shape.feeStrip);
    }
    for (const char* column : {"CardTime", "CZTimeTotal", "XFTimeTotal"}) {
        boxes_.value(QString::fromLatin1(column))->setVisible(shape.countStrip);
        stripLabels_.value(QString::fromLatin1(column))->setVisible(shape.countStrip);
    }
    // Applied now for a ledger that is already open. The handler below applies it again after each
    // later open.
    for (const char* column : {"lShipFree", "AddShipFree", "ShipFreeTotal"})
        qryCzXf->field(QString::fromLatin1(column)).setVisible(shape.feeColumns);
    for (const char* column : {"lCardTime", "AddTime", "CardTime"})
        qryCzXf->field(QString::fromLatin1(column)).setVisible(shape.countColumns);
    // The ledger's open handler shows its listed columns; the kind then hides some again.
    qryCzXf->on(DataSet::Event::AfterOpen, [shape](DataSet& d) {
        for (const char* column : {"lShipFree", "AddShipFree", "ShipFreeTotal"})
            d.field(QString::fromLatin1(column)).setVisible(shape.feeColumns);
        for (const char* column : {"lCardTime", "AddTime", "CardTime"})
            d.field(QString::fromLatin1(column)).setVisible(shape.countColumns);
    });
}

void THY_MemDetailDlg::pgcChange(int index) {
    // Tab 0 is the record and has no date range. Any other tab reloads with the current dates as
    // soon as it is entered.
    pnlDate->setVisible(index != 0);
    if (index != 0)
        btnFindClick();
}

void THY_MemDetailDlg::btnFindClick() {
    // The dates are read as typed: a refused one stops here, never read as the one before.
    if (!framework::takeTypedInput(this))
        return;
    const int tab = pgc->currentIndex();
    // On the record tab or an unknown index there is nothing to load.
    if (tab < 1 || tab > int(histories_.size()))
        return;
    DataSet* head = histories_.at(size_t(tab - 1)).head;
    const bool withDetails = head == qryCheckOrder || head == qryJFDH;
    // While the head reopens, its current row changes; followHeads_ stops each of those changes
    // from reopening the detail lists. They are opened once after the head is ready.
    if (withDetails)
        followHeads_ = false;
    head->close();
    head->clearParams();
    head->setParam(QStringLiteral("CardCode"), CardCode);
    head->setParam(QStringLiteral("BegDate"), db::toDbDate(edtStartDate->date()));
    // Binds the day after the last day. For the 1st to the 15th, EndDate is the 16th, so rows from
    // any time on the 15th match.
    head->setParam(QStringLiteral("EndDate"), db::toDbDate(edtEndDate->date().addDays(1)));
    try {
        head->open();
    } catch (const db::DbError& e) {
        // Shown, not passed on. The steps below still run, so the detail lists are opened against
        // an empty head.
        framework::showDatabaseError(e);
    }
    historyGrid(tab)->fitColumns();
    if (withDetails) {
        // Turned back on before the single explicit call, so that later row changes in the head
        // drive the details again.
        followHeads_ = true;
        if (head == qryCheckOrder)
            qryCheckOrderAfterScroll();
        else
            qryJFDHAfterScroll();
    }
}

// Reopens one detail set for a single document number. A failed open is shown and the set is left
// closed.
void THY_MemDetailDlg::openDetail(DataSet* detail, const QString& vouCode) {
    detail->close();
    detail->clearParams();
    detail->setParam(QStringLiteral("vouCode"), vouCode);
    try {
        detail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

void THY_MemDetailDlg::qryCheckOrderAfterScroll() {
    const bool row = qryCheckOrder->isActive() && qryCheckOrder->hasCurrent();
    // The bill lines and deposits belong to the opening bill (opvouCode), and the payments to the
    // checkout itself (vouCode). Without a current head row, every detail opens with kNoDocument.
    const QString bill = row ? qryCheckOrder->text(QStringLiteral("opvouCode")) : kNoDocument;
    const QString checkout = row ? qryCheckOrder->text(QStringLiteral("vouCode")) : kNoDocument;
    openDetail(qryOrderDetail, bill);
    openDetail(qryCheckOrderDetail, checkout);
    openDetail(qryCheckYaJin, bill);
    // The deposit pane is shown only when the bill has deposit rows.
    gridYaJin->parentWidget()->setVisible(qryCheckYaJin->rowCount() > 0);
}

void THY_MemDetailDlg::qryJFDHAfterScroll() {
    const bool row = qryJFDH->isActive() && qryJFDH->hasCurrent();
    // Without a current head row, the lines open with an empty number.
    openDetail(qryJFDHDetail, row ? qryJFDH->text(QStringLiteral("vouCode")) : QString());
}

void THY_MemDetailDlg::BuildHobbyPages() {
    // One pair of hobby type code and hobby code for each HY_AiHao row of the member.
    std::vector<std::pair<QString, QString>> ticked;
    db::Sql mine(
        QStringLiteral("SELECT AiHaoTypeCode, AiHaoCode FROM HY_AiHao WHERE CardCode = :c"));
    mine.bind(QStringLiteral("c"), qryMember->text(QStringLiteral("CardCode"))).exec();
    while (mine.next())
        ticked.emplace_back(mine.value(0).toString(), mine.value(1).toString());
    pgcAiHao->rebuild(ticked); // shown, never changed here
}

void THY_MemDetailDlg::LoadMemberImages() {
    // Read from the record's box, so showMemberRow must have run first.
    const QString card = boxes_.value(QStringLiteral("CardCode"))->text();
    // Cleared first, so a member without images does not keep the previous member's pictures.
    for (QLabel* picture : std::as_const(pictures_))
        picture->clear();
    try {
        // Every member who has been shown has an image row, as on the member pages.
        db::Sql(db::Database::dialect().insertIgnore(
                    QStringLiteral("HY_Photo"), QStringLiteral("CardCode"), QStringLiteral(":c"),
                    QStringLiteral("CardCode")))
            .bind(QStringLiteral("c"), card)
            .execute();
        const auto row = db::firstRow(
            QStringLiteral("SELECT Photo1, Photo2, TwoCode FROM HY_Photo WHERE CardCode = :c"),
            {{QStringLiteral("c"), card}});
        // With no row even after the insert, the pictures stay blank.
        if (!row)
            return;
        for (const char* column : {"Photo1", "Photo2", "TwoCode"}) {
            const QVariant v = row->value(QString::fromLatin1(column));
            QPixmap pixmap;
            // Only bytes that load as an image replace the blank label. A null or unreadable value
            // leaves it empty.
            if (!v.isNull() && pixmap.loadFromData(v.toByteArray()))
                pictures_.value(QString::fromLatin1(column))->setPixmap(pixmap);
        }
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

} // namespace vadu::members
