/*
 * Builds and runs the "下单结账" page: a card or wristband box with its buttons, the open-bill list
 * shaded for merged bills, and a lines grid that follows the selected bill. The page's 审核 and 反审
 * actions, a double-click on the list, Enter and '+' in the box all end in the openers, which look
 * up a dialog in the screen catalogue by class name, check the right isItemXiaDan and, for an
 * existing bill, hold its lock while the dialog runs. openLocked records in lastLockedElsewhere_
 * whether another workstation held the lock, and openOrdering and openCheckout read it to decide
 * whether to refresh. Every refresh goes through runQuery, which ends in readQuery rebuilding the
 * list from the query panel.
 */
#include "orderdesk/openbills/TSY_XDJZ.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/ActionTriggers.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/GridDecorations.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/lines/LineView.h"
#include "frontdesk/pages/ListFilters.h"
#include "frontdesk/pages/VisitQueryPanel.h"
#include "members/detail/THY_MemDetailDlg.h"
#include "orderdesk/openbills/OpenBillList.h"
#include "shell/ScreenCatalogue.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <memory>

namespace vadu::orderdesk {

namespace {

// Class names the dialogs are registered under in the screen catalogue; kOpening names
// TSY_SPKDDlg, whose MainShouPaiCode property matches the input key OpenBillOpening passes.
constexpr const char* kOrdering = "TSY_ItemXDDlg";
constexpr const char* kCheckout = "TSY_ItemJZDlg";
constexpr const char* kOpening = "TSY_SPKDDlg";

// Asked on every call rather than cached, so each opener and updateActions sees the catalogue as
// it is at that moment; the factory converts to false when nothing is registered under the name.
shell::BillDialogFactory factoryOf(const char* className) {
    return shell::ScreenCatalogue::instance().billDialogFactory(QString::fromLatin1(className));
}

// The bills of a merge group are drawn on a pale blue with black text.
class MergeShadeDelegate : public QStyledItemDelegate {
public:
    MergeShadeDelegate(framework::DataSet* data, QObject* parent)
        : QStyledItemDelegate(parent), data_(data) {}

protected:
    // Only rows whose MergevouCode is non-blank after trimming are shaded: "  " keeps the default
    // look. A missing column or a view row beyond the data set's rows also keeps it.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const int field = data_->fieldIndex(QStringLiteral("MergevouCode"));
        if (field < 0 || index.row() >= data_->rowCount())
            return;
        if (data_->valueAt(index.row(), field).toString().trimmed().isEmpty())
            return;
        // The text is forced to black so it stays readable on the pale fill whatever colour the
        // palette would otherwise give.
        option->backgroundBrush = QColor(244, 244, 255);
        option->palette.setColor(QPalette::Text, Qt::black);
    }

private:
    framework::DataSet* data_;
};

} // namespace

TSY_XDJZ::TSY_XDJZ(QWidget* parent) : TBase_WorkFrm(QStringLiteral("下单结账"), parent) {
    setObjectName(QStringLiteral("TSY_XDJZ"));
    // The base page's 审核 and 反审 actions are reused as ordering and checkout; stepOf gives them
    // their meaning.
    actShenHe->setText(QStringLiteral("下单"));
    actFanShen->setText(QStringLiteral("结账"));

    auto* top = new QFrame(pnlMain);
    top->setObjectName(QStringLiteral("pnlCard"));
    top->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(8, 6, 8, 6);
    row->addWidget(new QLabel(QStringLiteral("会员卡号/手牌号(F2)"), top));
    edtCardNo = new QLineEdit(top);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    edtCardNo->setMinimumWidth(200);
    edtCardNo->setPlaceholderText(QStringLiteral("+开牌下单  Enter结帐"));
    edtCardNo->setToolTip(QStringLiteral("+开牌下单\nEnter结帐"));
    // The filter catches '+' before the line edit can insert it; eventFilter turns that key into
    // edtCardNoPlus.
    edtCardNo->installEventFilter(this);
    row->addWidget(edtCardNo);
    btnRefresh = new QPushButton(QStringLiteral("刷新(F5)"), top);
    dxbrbtn4 = new QPushButton(QStringLiteral("锁单"), top);
    dxbrbtn5 = new QPushButton(QStringLiteral("解锁"), top);
    dxbrbtn3 = new QPushButton(QStringLiteral("会员信息"), top);
    // No focus and no auto-default, so clicking these buttons leaves the cursor in the card box,
    // and Enter there reaches returnPressed rather than pressing a button.
    for (QPushButton* b : {btnRefresh, dxbrbtn4, dxbrbtn5, dxbrbtn3}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    row->addStretch(1);
    mainLayout()->addWidget(top);

    MainData->setObjectName(QStringLiteral("MainData"));
    MainData->setReadOnly(true);
    MainData->setDisplayLabels({{QStringLiteral("isLock"), QStringLiteral("锁单")},
                                {QStringLiteral("vouCode"), QStringLiteral("单号")},
                                {QStringLiteral("MergevouCode"), QStringLiteral("并单单号")},
                                {QStringLiteral("vouDate"), QStringLiteral("日期")},
                                {QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                                {QStringLiteral("MemberName"), QStringLiteral("会员姓名")},
                                {QStringLiteral("MemberTypeName"), QStringLiteral("会员类型")},
                                {QStringLiteral("CardTypeName"), QStringLiteral("会员卡类型")},
                                {QStringLiteral("ShouPaiName"), QStringLiteral("手牌号")},
                                {QStringLiteral("ChuWuGuiName"), QStringLiteral("储物柜")},
                                {QStringLiteral("CreateDateTime"), QStringLiteral("登记时间")},
                                {QStringLiteral("CreateUser"), QStringLiteral("登记用户")},
                                {QStringLiteral("Memo"), QStringLiteral("备注")}});
    // The code columns stay in the data for lookups, but only their name columns are shown.
    for (const char* hidden :
         {"vouType", "MemberType", "ShouPaiCode", "ChuWuGuiCode", "ChangDiCode"})
        MainData->field(QString::fromLatin1(hidden)).setVisible(false);
    // isLock holds "y" or "n" and is shown as a flag.
    MainData->field(QStringLiteral("isLock"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    MainData->field(QStringLiteral("vouDate")).setDateFormat(QStringLiteral("yyyy-MM-dd"));
    MainData->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    auto* split = new QSplitter(Qt::Vertical, pnlMain);
    auto* listPane = new QWidget(split);
    auto* listLayout = new QVBoxLayout(listPane);
    listLayout->setContentsMargins(0, 0, 0, 0);
    DataGridDBTableView2 = new framework::DataGrid(MainData, listPane);
    DataGridDBTableView2->setObjectName(QStringLiteral("DataGridDBTableView2"));
    // The delegate reads MainData by the view's row index, so it assumes the grid rows match the
    // data set's rows one for one.
    DataGridDBTableView2->setItemDelegate(new MergeShadeDelegate(MainData, DataGridDBTableView2));
    listLayout->addWidget(DataGridDBTableView2, 1);
    footer =
        framework::addRowCountFooter(DataGridDBTableView2, listLayout, QStringLiteral("行数：%1"));

    qryOrderDetail = new framework::DataSet(this, QStringLiteral("qryOrderDetail"));
    qryOrderDetail->setReadOnly(true);
    qryOrderDetail->setSql(frontdesk::BillLineViewSql());
    qryOrderDetail->field(QStringLiteral("isGive"))
        .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    qryOrderDetail->field(QStringLiteral("CreateDateTime"))
        .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Master and detail are linked on vouCode, so the lines grid reloads whenever the current row
    // of MainData changes.
    qryOrderDetail->setMaster(MainData, {{QStringLiteral("vouCode"), QStringLiteral("vouCode")}});
    gridOrderDetail = new framework::DataGrid(qryOrderDetail, split);
    gridOrderDetail->setObjectName(QStringLiteral("gridOrderDetail"));
    // The shared line view carries every column of a line; the list shows these.
    gridOrderDetail->dataModel()->showFields(
        {QStringLiteral("isGive"), QStringLiteral("ItemName"), QStringLiteral("UnitName"),
         QStringLiteral("price"), QStringLiteral("number"), QStringLiteral("ChangDiName"),
         QStringLiteral("SaleName"), QStringLiteral("PeiLName"), QStringLiteral("CreateUser"),
         QStringLiteral("CreateDateTime"), QStringLiteral("Memo")},
        {QStringLiteral("赠送"), QStringLiteral("项目名称"), QStringLiteral("单位"),
         QStringLiteral("单价"), QStringLiteral("数量"), QStringLiteral("场地"),
         QStringLiteral("销售员"), QStringLiteral("陪练员"), QStringLiteral("下单用户"),
         QStringLiteral("下单时间"), QStringLiteral("备注")});
    split->addWidget(listPane);
    split->addWidget(gridOrderDetail);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    mainLayout()->addWidget(split, 1);

    // The panel goes into the base's query area: into its box layout if it already has one,
    // otherwise into a new vertical layout.
    queryPanel = new frontdesk::VisitQueryPanel(this, queryFields());
    if (auto* box = qobject_cast<QBoxLayout*>(queryFields()->layout()))
        box->addWidget(queryPanel);
    else
        (new QVBoxLayout(queryFields()))->addWidget(queryPanel);

    connect(btnRefresh, &QPushButton::clicked, this, &TSY_XDJZ::Refresh);
    connect(dxbrbtn3, &QPushButton::clicked, this, &TSY_XDJZ::dxbrbtn3Click);
    connect(dxbrbtn4, &QPushButton::clicked, this, &TSY_XDJZ::dxbrbtn4Click);
    connect(dxbrbtn5, &QPushButton::clicked, this, &TSY_XDJZ::dxbrbtn5Click);
    // Activating a list row runs 下单 on it.
    framework::triggerOnActivate(DataGridDBTableView2, actShenHe);
    connect(edtCardNo, &QLineEdit::returnPressed, this, &TSY_XDJZ::edtCardNoEnter);
    // The text is set again only when withoutKeypadOperator changed it, so the textChanged raised
    // by setText finds nothing left to change and the handler does not loop.
    connect(edtCardNo, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString kept = withoutKeypadOperator(text);
        if (kept != text)
            edtCardNo->setText(kept);
    });
}

void TSY_XDJZ::FormShow() {
    TBase_WorkFrm::FormShow();
    // Only 下单 and 结账 stay visible; the page does not edit bills.
    for (PageAction a : {Inset, Edit, Delete, Cancel, Save})
        setActionVisible(a, false);
    setActionVisible(ShenHe, true);
    setActionVisible(FanShen, true);
    // Both dates start at today but unticked.
    for (framework::DateFilter* f : {queryPanel->dateFrom, queryPanel->dateTo}) {
        f->setDate(Clock::today());
        f->setTicked(false);
    }
    // The actions are enabled before the first refresh, from whichever dialogs the catalogue holds
    // at that moment.
    updateActions();
    Refresh();
    edtCardNo->setFocus();
}

void TSY_XDJZ::updateActions() {
    // Ordering and checkout open dialogs of other libraries: without them the actions stay
    // disabled.
    setActionEnabled(ShenHe, bool(factoryOf(kOrdering)));
    setActionEnabled(FanShen, bool(factoryOf(kCheckout)));
}

void TSY_XDJZ::Refresh() {
    // 刷新, F5 and the list read again after an action go the way of every run of the query:
    // a refused date of the panel stops it.
    runQuery();
}

// The criteria argument is ignored; the SQL and its binds come from the panel's filter. A database
// error is shown, and the grid is still fitted and the panel hidden.
void TSY_XDJZ::readQuery(const TakenCriteria&) {
    QVariantMap binds;
    const QString sql = openBillListSql(queryPanel->filter(), &binds);
    try {
        frontdesk::reopenList(MainData, {sql, binds});
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    framework::fitGridColumns(DataGridDBTableView2);
    hideQueryPanel();
}

// Returns an empty string when there are no rows or no current row, and callers treat empty as
// "nothing selected".
QString TSY_XDJZ::selected(const char* field) const {
    if (MainData->isEmpty() || !MainData->hasCurrent())
        return {};
    return MainData->text(QString::fromLatin1(field)).trimmed();
}

bool TSY_XDJZ::openLocked(const char* className, const QVariantMap& inputs,
                          const QString& vouCode) {
    // Cleared first so that the early returns (no factory, no right) leave it false; only the lock
    // step can set it.
    lastLockedElsewhere_ = false;
    const shell::BillDialogFactory factory = factoryOf(className);
    if (!factory)
        return false;
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(noRightText());
        return false;
    }
    // The lock is tested and taken in one step and given back when the dialog returns,
    // whatever its answer.
    frontdesk::BillLockGuard lock(vouCode);
    lastLockedElsewhere_ = lock.lockedElsewhere();
    // A refused lock returns false with lastLockedElsewhere_ already set from the guard.
    if (framework::showOutcome(lock.outcome(), this))
        return false;
    // The dialog is declared after the lock, so it is destroyed first and the lock is given back
    // only after that. A null dialog from the factory still counts as opened.
    std::unique_ptr<QDialog> dialog(factory(this, inputs));
    if (dialog)
        dialog->exec();
    return true;
}

bool TSY_XDJZ::OpenOrdering(const QString& vouCode, const QString& mergevouCode) {
    return openLocked(kOrdering,
                      {{QStringLiteral("OrderVouCode"), vouCode},
                       {QStringLiteral("OrderMergevouCode"), mergevouCode},
                       {QStringLiteral("OrderMode"), QString()}},
                      vouCode);
}

bool TSY_XDJZ::OpenCheckout(const QString& vouCode, const QString& mergevouCode) {
    return openLocked(kCheckout,
                      {{QStringLiteral("CheckVouCode"), vouCode},
                       {QStringLiteral("CheckMergevouCode"), mergevouCode}},
                      vouCode);
}

// A new wristband has no bill yet, so nothing is locked here.
bool TSY_XDJZ::OpenBillOpening(const QString& wristband) {
    const shell::BillDialogFactory factory = factoryOf(kOpening);
    if (!factory)
        return false;
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(noRightText());
        return false;
    }
    std::unique_ptr<QDialog> dialog(
        factory(this, {{QStringLiteral("MainShouPaiCode"), wristband.trimmed()}}));
    if (dialog)
        dialog->exec();
    return true;
}

// The openers run as the after part of the step; every other action keeps the base behaviour.
framework::PageStep TSY_XDJZ::stepOf(PageAction which) {
    if (which == ShenHe)
        return {.after = [this] { openOrdering(); }};
    if (which == FanShen)
        return {.after = [this] { openCheckout(); }};
    return TBase_WorkFrm::stepOf(which);
}

void TSY_XDJZ::openOrdering() {
    const QString bill = selected("vouCode");
    // The refresh is skipped only when a bill was selected, the opener refused, and the reason was
    // a lock held elsewhere. Nothing selected, a missing right or a completed dialog all refresh.
    if (!bill.isEmpty() && !OpenOrdering(bill, selected("MergevouCode")) && lastLockedElsewhere_)
        return; // locked elsewhere: no refresh
    Refresh();
}

void TSY_XDJZ::openCheckout() {
    const QString bill = selected("vouCode");
    if (!bill.isEmpty() && !OpenCheckout(bill, selected("MergevouCode")) && lastLockedElsewhere_)
        return;
    Refresh();
}

// The list is refreshed even when nothing is selected or the database call failed, so the 锁单
// column shows the stored state.
void TSY_XDJZ::setSelectedLock(bool locked) {
    const QString bill = selected("vouCode");
    if (!bill.isEmpty()) {
        try {
            setBillLockByHand(bill, locked);
        } catch (const db::DbError& e) {
            framework::showDatabaseError(e);
        }
    }
    Refresh();
}

void TSY_XDJZ::dxbrbtn4Click() {
    setSelectedLock(true);
}

void TSY_XDJZ::dxbrbtn5Click() {
    setSelectedLock(false);
}

// The member dialog opens only for bills that carry a card code; it is modal and lives on the
// stack.
void TSY_XDJZ::dxbrbtn3Click() {
    const QString card = selected("CardCode");
    if (card.isEmpty())
        return;
    members::THY_MemDetailDlg dialog(this);
    dialog.CardCode = card;
    dialog.exec();
}

// Enter path to checkout. A text with no open bill returns without a refresh. A locked bill gets a
// box and stays unopened. Otherwise the refresh runs whatever OpenCheckout answered, including a
// refusal because the lock is held elsewhere.
void TSY_XDJZ::edtCardNoEnter() {
    const QString text = edtCardNo->text().trimmed();
    if (text.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号或手牌号!"));
        edtCardNo->setFocus();
        return;
    }
    std::optional<OpenBillRef> bill;
    try {
        bill = findOpenBillForCheckout(text);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (!bill)
        return;
    if (bill->locked) {
        ShowInfoMsg(billLockedText());
        edtCardNo->setFocus();
        return;
    }
    OpenCheckout(bill->vouCode, bill->MergevouCode);
    Refresh();
}

// '+' path. A refused lookup returns to the box. A found bill that is locked gets a box, a found
// bill that is free opens ordering, and no bill opens a new wristband bill with the typed text as
// its main wristband. Each of these last three branches refreshes afterwards.
void TSY_XDJZ::edtCardNoPlus() {
    const QString text = edtCardNo->text().trimmed();
    if (text.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入手牌号!"));
        edtCardNo->setFocus();
        return;
    }
    OrderingLookup found;
    try {
        found = findOpenBillForOrdering(text);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return;
    }
    if (framework::showOutcome(found, this)) {
        edtCardNo->setFocus();
        return;
    }
    if (found.bill && found.bill->locked) {
        ShowInfoMsg(billLockedText());
        edtCardNo->setFocus();
    } else if (found.bill) {
        OpenOrdering(found.bill->vouCode, found.bill->MergevouCode);
    } else {
        OpenBillOpening(text);
    }
    Refresh();
}

// The test uses the key's text rather than its code, so any key that produces "+" triggers it, and
// returning true keeps the character out of the box.
bool TSY_XDJZ::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCardNo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        edtCardNoPlus();
        return true;
    }
    return TBase_WorkFrm::eventFilter(watched, event);
}

// F2 also selects the box's text, so the next card or wristband typed replaces the old one.
void TSY_XDJZ::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_F2:
        edtCardNo->setFocus();
        edtCardNo->selectAll();
        event->accept();
        return;
    case Qt::Key_F5:
        Refresh();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // The list pages' Enter-to-next-field and Esc-to-close do nothing here.
        event->accept();
        return;
    default:
        TBase_WorkFrm::keyPressEvent(event);
    }
}

} // namespace vadu::orderdesk
