#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/services/BusinessDate.h"
#include "framework/services/DatabaseServices.h"
#include "frontdesk/billlock/BillLock.h"
#include "frontdesk/boards/BillCancel.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/OrphanReset.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/canvas/THotelRoom.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"
#include "shell/ScreenCatalogue.h"

#include <QCheckBox>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace vadu::frontdesk {

namespace {

const QString kNoRight = QStringLiteral("没有此功能的操作权限!");
const char* const kOpening = "TSY_SPKDDlg";
const char* const kOrdering = "TSY_ItemXDDlg";
const char* const kCheckout = "TSY_ItemJZDlg";

// The open bill of a card number or wristband code (the wristband's chip number too when
// `byChip`); empty record when there is none.
std::optional<QSqlRecord> openBillOf(const QString& text, bool byChip) {
    QString sql = QStringLiteral(
        "SELECT vouCode, MergevouCode, isLock FROM SY_OpenOrder WHERE isCancel = 'n' AND "
        "isCheckOut = 'n' AND (CardCode = :t OR ShouPaiCode = :t");
    if (byChip)
        sql += QStringLiteral(" OR ShouPaiCode IN (SELECT ShouPaiCode FROM Bas_ShouPai WHERE "
                              "ShouPaiChipCode = :t)");
    sql += QStringLiteral(") ORDER BY vouCode");
    return db::firstRow(sql, {{"t", text}});
}

} // namespace

TSY_ShouPaiKaiDan::TSY_ShouPaiKaiDan(QWidget* parent)
    : TSY_BoardPage(BoardKind::Wristband, QStringLiteral("手牌开单"), parent) {
    setObjectName(QStringLiteral("TSY_ShouPaiKaiDan"));
    edtCardNo = new QLineEdit(this);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    edtCardNo->setFixedWidth(160);
    edtCardNo->installEventFilter(this);
    connect(edtCardNo, &QLineEdit::textChanged, this, &TSY_ShouPaiKaiDan::edtCardNoChange);
    connect(edtCardNo, &QLineEdit::returnPressed, this, &TSY_ShouPaiKaiDan::edtCardNoEnter);
    buildMemberPanel();
}

std::vector<std::pair<QString, QColor>> TSY_ShouPaiKaiDan::legend() const {
    return {{QStringLiteral("空闲"), freeColour()},
            {QStringLiteral("使用"), inUseColour()},
            {QStringLiteral("停用"), stoppedColour()}};
}

void TSY_ShouPaiKaiDan::addTopBarExtras(QHBoxLayout* bar) {
    bar->addSpacing(20);
    bar->addWidget(new QLabel(QStringLiteral("会员卡号/手牌号(F2)"), this));
    bar->addWidget(edtCardNo);
    auto* hints = new QLabel(QStringLiteral("+开牌下单    Enter结帐"), this);
    hints->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    bar->addWidget(hints);
}

void TSY_ShouPaiKaiDan::FormShow() {
    TSY_BoardPage::FormShow();
    edtCardNo->setFocus();
}

void TSY_ShouPaiKaiDan::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F2) {
        edtCardNo->setFocus();
        return;
    }
    TSY_BoardPage::keyPressEvent(event);
}

bool TSY_ShouPaiKaiDan::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtCardNo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        edtCardNoPlus();
        return true;
    }
    return TSY_BoardPage::eventFilter(watched, event);
}

void TSY_ShouPaiKaiDan::resetBeforeRefresh() {
    resetOrphanWristbands();
}

bool TSY_ShouPaiKaiDan::actionAvailable(BoardAction action) const {
    const auto& catalogue = shell::ScreenCatalogue::instance();
    switch (action) {
    case BoardAction::Open:
        return bool(catalogue.billDialogFactory(QString::fromLatin1(kOpening)));
    case BoardAction::Order:
        return bool(catalogue.billDialogFactory(QString::fromLatin1(kOrdering)));
    case BoardAction::Checkout:
        return bool(catalogue.billDialogFactory(QString::fromLatin1(kCheckout)));
    default:
        return true;
    }
}

void TSY_ShouPaiKaiDan::runAction(BoardAction action) {
    switch (action) {
    case BoardAction::Open:
        btnKDClick();
        break;
    case BoardAction::Order:
        btnXDClick();
        break;
    case BoardAction::Checkout:
        btnJZClick();
        break;
    case BoardAction::Deposit:
        btnYJClick();
        break;
    case BoardAction::CancelBill:
        btnKDCancelClick();
        break;
    case BoardAction::RentLocker:
        btnCWGZYClick();
        break;
    case BoardAction::ChangeWristband:
        btnGHSPClick();
        break;
    case BoardAction::ChangeLocker:
        btnGHWGClick();
        break;
    default:
        break;
    }
}

bool TSY_ShouPaiKaiDan::openBillDialog(const QString& className, const QVariantMap& inputs) {
    const shell::BillDialogFactory factory =
        shell::ScreenCatalogue::instance().billDialogFactory(className);
    if (!factory)
        return false;
    std::unique_ptr<QDialog> dlg(factory(this, inputs));
    if (dlg)
        dlg->exec();
    return true;
}

void TSY_ShouPaiKaiDan::openLocked(const QString& className, const QVariantMap& inputs,
                                   const QString& vouCode) {
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(kNoRight);
        return;
    }
    BillLockGuard lock(vouCode);
    if (!lock.locked()) {
        ShowInfoMsg(lock.refusal());
        return;
    }
    openBillDialog(className, inputs);
}

void TSY_ShouPaiKaiDan::OpenCheckout(const QString& vouCode, const QString& mergevouCode) {
    openLocked(QString::fromLatin1(kCheckout),
               {{QStringLiteral("CheckVouCode"), vouCode},
                {QStringLiteral("CheckMergevouCode"), mergevouCode}},
               vouCode);
}

void TSY_ShouPaiKaiDan::OpenOrdering(const QString& vouCode, const QString& mergevouCode) {
    openLocked(QString::fromLatin1(kOrdering),
               {{QStringLiteral("OrderVouCode"), vouCode},
                {QStringLiteral("OrderMergevouCode"), mergevouCode},
                {QStringLiteral("OrderMode"), QString()}},
               vouCode);
}

void TSY_ShouPaiKaiDan::OpenBillOpening(const QString& wristband) {
    if (wristband.trimmed().isEmpty())
        return;
    if (!HasFunctionRight(QStringLiteral("isItemXiaDan"))) {
        ShowInfoMsg(kNoRight);
        return;
    }
    openBillDialog(QString::fromLatin1(kOpening),
                   {{QStringLiteral("MainShouPaiCode"), wristband.trimmed()}});
}

void TSY_ShouPaiKaiDan::btnKDClick() {
    OpenBillOpening(SelTileCode);
}

void TSY_ShouPaiKaiDan::btnXDClick() {
    if (SelVouCode.isEmpty())
        return;
    OpenOrdering(SelVouCode, SelMergevouCode);
}

void TSY_ShouPaiKaiDan::btnJZClick() {
    if (SelVouCode.isEmpty())
        return;
    OpenCheckout(SelVouCode, SelMergevouCode);
}

void TSY_ShouPaiKaiDan::btnYJClick() {
    if (!HasFunctionRight(QStringLiteral("isShouYaJin"))) {
        ShowInfoMsg(kNoRight);
        return;
    }
    if (SelVouCode.isEmpty())
        return;
    TSY_ShouYaJinDlg dlg(this);
    dlg.opvouCode = SelVouCode;
    dlg.exec();
}

void TSY_ShouPaiKaiDan::btnKDCancelClick() {
    if (SelVouCode.isEmpty())
        return;
    if (!HasFunctionRight(QStringLiteral("isBillCancel"))) {
        ShowInfoMsg(kNoRight);
        return;
    }
    const QString consumed = billConsumedRefusal(SelVouCode);
    if (!consumed.isEmpty()) {
        ShowInfoMsg(consumed);
        return;
    }
    if (!ConfirmMsg(QStringLiteral("确定要取消单号[%1]吗?").arg(SelVouCode)))
        return;
    QString reason;
    if (GetIniSetValue(QStringLiteral("100100")) == QLatin1String("1") &&
        PickFromSql(QStringLiteral("select ReasonCode,ReasonName From Sp_Reason where "
                                   "ReasonType='2' order by OrderID"),
                    {QStringLiteral("原因编码"), QStringLiteral("原因名称")}, {0, 1}))
        reason = PickValues.value(0).toString();
    QString shift;
    try {
        shift = readBusinessDay().shiftCode;
    } catch (const db::DbError&) {
        // The refund's ledger row goes without a shift.
    }
    const DeskOutcome out = cancelBill(SelVouCode, SelTileCode, reason, shift);
    if (!out.refusal.isEmpty())
        ShowInfoMsg(out.refusal);
}

void TSY_ShouPaiKaiDan::btnCWGZYClick() {
    bool found = false;
    const QString locker = billLocker(SelVouCode, &found);
    if (!found)
        return;
    if (!locker.isEmpty()) {
        ShowInfoMsg(QStringLiteral("已租用储物柜:[%1]!").arg(locker));
        return;
    }
    if (!PickFromSql(
            QStringLiteral(
                "select ChuWuGuiCode,ChuWuGuiName From Bas_ChuWuGui where "
                "COALESCE(isStop,'n')='n' and COALESCE(Status,'KX')='KX' order by OrderID"),
            {QStringLiteral("储物柜编码"), QStringLiteral("储物柜名称")}, {0, 1}))
        return;
    TSY_ChuWuDlg dlg(this);
    dlg.HireMode = QStringLiteral("Add");
    dlg.opvouCode = SelVouCode;
    dlg.ChuWuGuiCode = PickValues.value(0).toString();
    // The bill takes the locker and the paying card in the rental's own transaction.
    dlg.RentalData.takeIntoBill = true;
    dlg.exec();
}

void TSY_ShouPaiKaiDan::btnGHSPClick() {
    TSY_GHSPDlg dlg(this);
    dlg.vouCode = SelVouCode;
    dlg.OldShouPaiCode = SelTileCode;
    dlg.exec();
}

void TSY_ShouPaiKaiDan::btnGHWGClick() {
    const QString locker = billLocker(SelVouCode);
    if (locker.isEmpty()) {
        ShowInfoMsg(noRentalText());
        return;
    }
    TSY_GHCWGDlg dlg(this);
    dlg.vouCode = SelVouCode;
    dlg.OldChuWuGuiCode = locker;
    dlg.exec();
}

void TSY_ShouPaiKaiDan::edtCardNoChange() {
    const QString stripped = stripKeypadKey(edtCardNo->text());
    if (stripped != edtCardNo->text())
        edtCardNo->setText(stripped);
}

void TSY_ShouPaiKaiDan::edtCardNoEnter() {
    const QString t = edtCardNo->text().trimmed();
    if (t.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入会员卡号或手牌号!"));
        edtCardNo->setFocus();
        return;
    }
    withGateClosed([&] {
        const auto bill = openBillOf(t, false);
        if (!bill)
            return;
        if (bill->value(QStringLiteral("isLock")).toString() == QLatin1String("y")) {
            ShowInfoMsg(billLockedText());
            edtCardNo->setFocus();
            return;
        }
        OpenCheckout(bill->value(QStringLiteral("vouCode")).toString(),
                     bill->value(QStringLiteral("MergevouCode")).toString());
    });
}

void TSY_ShouPaiKaiDan::edtCardNoPlus() {
    const QString t = stripKeypadKey(edtCardNo->text()).trimmed();
    if (t.isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入手牌号!"));
        edtCardNo->setFocus();
        return;
    }
    withGateClosed([&] {
        const auto band = db::firstRow(
            QStringLiteral("SELECT isStop FROM Bas_ShouPai WHERE ShouPaiCode = :c"), {{"c", t}});
        if (!band) {
            ShowInfoMsg(QStringLiteral("手牌号[%1]不存在!").arg(t));
            edtCardNo->setFocus();
            return;
        }
        if (band->value(QStringLiteral("isStop")).toString() == QLatin1String("y")) {
            ShowInfoMsg(QStringLiteral("手牌号[%1]已停用!").arg(t));
            edtCardNo->setFocus();
            return;
        }
        const auto bill = openBillOf(t, true);
        if (!bill) {
            OpenBillOpening(t);
            return;
        }
        if (bill->value(QStringLiteral("isLock")).toString() == QLatin1String("y")) {
            ShowInfoMsg(billLockedText());
            edtCardNo->setFocus();
            return;
        }
        OpenOrdering(bill->value(QStringLiteral("vouCode")).toString(),
                     bill->value(QStringLiteral("MergevouCode")).toString());
    });
}

void TSY_ShouPaiKaiDan::buildMemberPanel() {
    PgcHint = new QFrame(this);
    PgcHint->setObjectName(QStringLiteral("PgcHint"));
    PgcHint->setFrameShape(QFrame::StyledPanel);
    PgcHint->setAutoFillBackground(true);
    PgcHint->setStyleSheet(
        QStringLiteral("#PgcHint { background: #f4f7fb; border: 1px solid #3e83ab; }"));
    auto* layout = new QVBoxLayout(PgcHint);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("<b>会员信息</b>"), PgcHint));
    head->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("关闭"), PgcHint);
    close->setObjectName(QStringLiteral("btnCloseHint"));
    connect(close, &QPushButton::clicked, PgcHint, &QWidget::hide);
    head->addWidget(close);
    layout->addLayout(head);
    auto* body = new QHBoxLayout;
    auto* grid = new QGridLayout;
    const std::vector<std::pair<QString, QString>> fields{
        {"MemberName", "会员姓名"},     {"CardCode", "会员卡号"},
        {"CardTypeName", "卡类型"},     {"CardStatusName", "卡状态"},
        {"CardStartDate", "启用日期"},  {"LastXFDateTime", "最后消费时间"},
        {"ConsultantPame", "会籍顾问"}, {"SalePname", "销售员"},
        {"Overdraft", "允许透支 额度"}, {"FkDate", "发卡日期"},
        {"CardEndDate", "有效日期"},    {"TrainerPname", "私人教练"},
        {"CardYuE", "卡余额"},          {"CardJiFen", "卡积分"},
        {"CZMoneyTotal", "累计充值"},   {"XFMoneyTotal", "累计消费"},
        {"JiFenTotal", "累计积分"}};
    int row = 0;
    for (const auto& [field, label] : fields) {
        auto* e = new QLineEdit(PgcHint);
        e->setReadOnly(true);
        e->setMinimumWidth(110);
        grid->addWidget(new QLabel(label, PgcHint), row / 2, (row % 2) * 2);
        grid->addWidget(e, row / 2, (row % 2) * 2 + 1);
        memberFields_[field] = e;
        ++row;
    }
    body->addLayout(grid);
    photo_ = new QLabel(PgcHint);
    photo_->setFixedSize(100, 120);
    photo_->setFrameShape(QFrame::Box);
    body->addWidget(photo_, 0, Qt::AlignTop);
    layout->addLayout(body);
    GJiCi = new QGroupBox(PgcHint);
    auto* count = new QGridLayout(GJiCi);
    const std::vector<std::pair<QString, QString>> countFields{{"CardShipFree", "本期会费"},
                                                               {"ShipFreeTotal", "累计会费"},
                                                               {"CardTime", "卡余次"},
                                                               {"CZTimeTotal", "充值次数"},
                                                               {"XFTimeTotal", "消费次数"}};
    row = 0;
    for (const auto& [field, label] : countFields) {
        auto* l = new QLabel(label, GJiCi);
        l->setObjectName(QStringLiteral("lbl") + field);
        auto* e = new QLineEdit(GJiCi);
        e->setReadOnly(true);
        e->setObjectName(QStringLiteral("edt") + field);
        count->addWidget(l, row / 2, (row % 2) * 2);
        count->addWidget(e, row / 2, (row % 2) * 2 + 1);
        memberFields_[field] = e;
        ++row;
    }
    layout->addWidget(GJiCi);
    PgcHint->adjustSize();
    PgcHint->hide();
}

bool TSY_ShouPaiKaiDan::showMemberPanel(const QString& cardCode, const QPoint& at) {
    PgcHint->hide();
    if (cardCode.trimmed().isEmpty())
        return false;
    std::optional<QSqlRecord> m;
    QByteArray photo;
    try {
        m = db::firstRow(QStringLiteral("SELECT * FROM HY_MemberView WHERE CardCode = :c"),
                         {{"c", cardCode}});
        if (!m)
            return false;
        photo = db::scalar(QStringLiteral("SELECT Photo1 FROM HY_Photo WHERE CardCode = :c"),
                           {{"c", cardCode}})
                    .toByteArray();
    } catch (const db::DbError&) {
        return false;
    }
    for (auto& [field, edit] : memberFields_) {
        const QVariant v = m->value(field);
        edit->setText(v.toString());
    }
    const QString kind = m->value(QStringLiteral("MemberType")).toString();
    GJiCi->setVisible(kind != QLatin1String("1"));
    const bool count = kind == QLatin1String("2");
    for (const char* f : {"CardTime", "CZTimeTotal", "XFTimeTotal"}) {
        memberFields_[QString::fromLatin1(f)]->setVisible(count);
        if (auto* l = GJiCi->findChild<QLabel*>(QStringLiteral("lbl") + QString::fromLatin1(f)))
            l->setVisible(count);
    }
    QPixmap pix;
    if (!photo.isEmpty() && pix.loadFromData(photo))
        photo_->setPixmap(
            pix.scaled(photo_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        photo_->clear();
    PgcHint->adjustSize();
    QPoint p = at;
    if (p.x() + PgcHint->width() > width())
        p.setX(std::max(0, width() - PgcHint->width()));
    if (p.y() + PgcHint->height() > height())
        p.setY(std::max(0, height() - PgcHint->height()));
    PgcHint->move(p);
    PgcHint->show();
    PgcHint->raise();
    if (auto* close = PgcHint->findChild<QPushButton*>(QStringLiteral("btnCloseHint")))
        close->setFocus();
    return true;
}

void TSY_ShouPaiKaiDan::RoomCanvasObjectMouseEnter(canvas::TGraphObject* object) {
    auto* node = dynamic_cast<canvas::TGraphNode*>(object);
    PgcHint->hide();
    if (!node || node->TileVouCode.isEmpty())
        return;
    QString card;
    try {
        card = db::scalar(QStringLiteral("SELECT CardCode FROM SY_OpenOrder WHERE vouCode = :v"),
                          {{"v", node->TileVouCode}})
                   .toString();
    } catch (const db::DbError&) {
        return;
    }
    showMemberPanel(card, mapFromGlobal(QCursor::pos()));
}

} // namespace vadu::frontdesk
