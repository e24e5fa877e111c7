#include "members/points/THY_MemJfDlg.h"

#include "db/Dialect.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/GridDecorations.h"
#include "framework/routines/SharedRoutines.h"
#include "members/cards/CardSlot.h"
#include "members/dialogs/DialogParts.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vadu::members {

using framework::DataSet;

THY_MemJfDlg::THY_MemJfDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setObjectName(QStringLiteral("THY_MemJfDlg"));
    setWindowTitle(QStringLiteral("积分兑换"));
    auto* outer = new QVBoxLayout(RzPanel1);
    auto* group = new QGroupBox(QStringLiteral("会员信息"), RzPanel1);
    outer->addWidget(group);
    auto* grid = new QGridLayout(group);
    cardSlot = new CardSlot(anyCardQuery(), group);
    addLabel(grid, 0, 0, QStringLiteral("会员卡号"), group);
    grid->addWidget(cardSlot, 0, 1);
    edtMemberName = addDisplayRow(grid, 0, 2, QStringLiteral("会员姓名"), group,
                                  QStringLiteral("edtMemberName"));
    edtCardJiFen =
        addDisplayRow(grid, 1, 0, QStringLiteral("卡积分"), group, QStringLiteral("edtCardJiFen"));
    edtCardType =
        addDisplayRow(grid, 1, 2, QStringLiteral("卡类型"), group, QStringLiteral("edtCardType"));
    cardSlot->addDisplay(QStringLiteral("MemberName"), edtMemberName);
    cardSlot->addDisplay(QStringLiteral("CardJiFen"), edtCardJiFen);
    cardSlot->addDisplay(QStringLiteral("CardTypeName"), edtCardType);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* gifts = new QGroupBox(QStringLiteral("兑换礼品"), RzPanel1);
    auto* g = new QGridLayout(gifts);
    edtDHLP = new QLineEdit(gifts);
    edtDHLP->setObjectName(QStringLiteral("edtDHLP"));
    edtDHLP->setReadOnly(true);
    QAction* pick = edtDHLP->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView),
                                       QLineEdit::TrailingPosition);
    connect(pick, &QAction::triggered, this, &THY_MemJfDlg::edtDHLPButtonClick);
    edtDHLPM = new QLineEdit(gifts);
    edtDHLPM->setObjectName(QStringLiteral("edtDHLPM"));
    edtDHLPM->setEnabled(false);
    // Whole pieces; 0 or blank is asked for again below.
    edtNumber = new framework::NumberEdit(
        framework::wholeNumberRule(QStringLiteral("兑换数量"), 0, 99999), gifts);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->setValue(1);
    edtNumber->setContextMenuPolicy(Qt::NoContextMenu);
    edtNumber->installEventFilter(this);
    btnAdd = new QPushButton(QStringLiteral("增加"), gifts);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->hide();
    btnDel = new QPushButton(QStringLiteral("删除"), gifts);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    for (QPushButton* b : {btnAdd, btnDel})
        b->setAutoDefault(false);
    addLabel(g, 0, 0, QStringLiteral("兑换礼品"), gifts);
    g->addWidget(edtDHLP, 0, 1);
    g->addWidget(edtDHLPM, 0, 2);
    addLabel(g, 0, 3, QStringLiteral("兑换数量"), gifts);
    g->addWidget(edtNumber, 0, 4);
    g->addWidget(btnAdd, 0, 5);
    g->addWidget(btnDel, 0, 6);
    g->setColumnStretch(2, 1);
    outer->addWidget(gifts);

    mtTmp = new DataSet(this, QStringLiteral("mtTmp"));
    mtTmp->defineFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                         QStringLiteral("JiFen"), QStringLiteral("Number"),
                         QStringLiteral("JiFenTotal")});
    mtTmp->setDisplayLabels({{"ItemCode", "礼品编码"},
                             {"ItemName", "兑换礼品"},
                             {"JiFen", "积分"},
                             {"Number", "数量"},
                             {"JiFenTotal", "兑换积分"}});
    mtTmp->field(QStringLiteral("ItemCode")).setVisible(false);
    mtTmp->setReadOnly(true);
    DataGridDBTableView3 = new framework::DataGrid(mtTmp, RzPanel1);
    DataGridDBTableView3->setObjectName(QStringLiteral("DataGridDBTableView3"));
    DataGridDBTableView3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    outer->addWidget(DataGridDBTableView3, 1);
    auto* footer = new QHBoxLayout;
    framework::addRowCountFooter(DataGridDBTableView3, footer);
    footer->addStretch(1);
    framework::addSumFooter(DataGridDBTableView3, footer, {QStringLiteral("JiFenTotal")}, 0);
    outer->addLayout(footer);

    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnDel, &QPushButton::clicked, this, &THY_MemJfDlg::btnDelClick);
    connect(btnOK, &QPushButton::clicked, this, &THY_MemJfDlg::btnOKClick);
    connect(cardSlot, &CardSlot::cardLoaded, this, [this] {
        CardCode = cardSlot->cardCode();
        edtDHLP->setFocus();
    });
    connect(cardSlot, &CardSlot::cardCleared, this, [this] { CardCode.clear(); });
    resize(640, 480);
}

void THY_MemJfDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    mtTmp->close();
    mtTmp->defineFields({QStringLiteral("ItemCode"), QStringLiteral("ItemName"),
                         QStringLiteral("JiFen"), QStringLiteral("Number"),
                         QStringLiteral("JiFenTotal")});
    const QString preset = CardCode.trimmed();
    CardCode.clear();
    cardSlot->openWith(preset);
}

bool THY_MemJfDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtNumber && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnAddClick();
            return true;
        }
    }
    return TBaseDialog_frm::eventFilter(watched, event);
}

QString THY_MemJfDlg::giftPickerSql() {
    return QStringLiteral("SELECT ItemCode, ItemName, COALESCE(JiFen, 0) AS JiFen FROM HY_Points "
                          "WHERE (StartDate <= :today AND EndDate >= :today) "
                          "OR (StartDate IS NULL AND EndDate IS NULL) ORDER BY OrderID, ItemCode");
}

void THY_MemJfDlg::setPickedGift(const QString& code, const QString& name, int jiFen) {
    edtDHLP->setText(code);
    edtDHLPM->setText(name);
    edtJiFen = jiFen;
}

void THY_MemJfDlg::edtDHLPButtonClick() {
    if (!cardSlot->card()) {
        ShowInfoMsg(enterCardCodeText());
        return;
    }
    if (!PickFromSql(
            giftPickerSql(),
            {QStringLiteral("礼品编码"), QStringLiteral("礼品名称"), QStringLiteral("积分")},
            {0, 1, 2}, {{QStringLiteral("today"), db::toDbDate(Clock::today())}}))
        return;
    setPickedGift(PickValues.value(0).toString(), PickValues.value(1).toString(),
                  PickValues.value(2).toInt());
    edtNumber->setFocus();
}

bool THY_MemJfDlg::btnAddClick() {
    if (cardSlot->edtCardCode->text().trimmed().isEmpty() || !cardSlot->card()) {
        ShowInfoMsg(enterCardCodeText());
        cardSlot->edtCardCode->setFocus();
        return false;
    }
    if (edtDHLP->text().trimmed().isEmpty()) {
        ShowInfoMsg(QStringLiteral("请输入兑换礼品!"));
        edtDHLP->setFocus();
        return false;
    }
    if (!edtNumber->check())
        return false;
    if (edtNumber->value() < 1) {
        ShowInfoMsg(QStringLiteral("请输入兑换数量后按回车键!"));
        edtNumber->setFocus();
        return false;
    }
    mtTmp->setReadOnly(false);
    mtTmp->append();
    mtTmp->setValue(QStringLiteral("ItemCode"), edtDHLP->text().trimmed());
    mtTmp->setValue(QStringLiteral("ItemName"), edtDHLPM->text());
    mtTmp->setValue(QStringLiteral("JiFen"), edtJiFen);
    const int pieces = int(edtNumber->value());
    mtTmp->setValue(QStringLiteral("Number"), pieces);
    mtTmp->setValue(QStringLiteral("JiFenTotal"), edtJiFen * pieces);
    mtTmp->post();
    mtTmp->setReadOnly(true);
    setPickedGift(QString(), QString(), 0);
    edtDHLP->setFocus();
    return true;
}

void THY_MemJfDlg::btnDelClick() {
    if (!mtTmp->hasCurrent())
        return;
    mtTmp->setReadOnly(false);
    mtTmp->remove();
    mtTmp->setReadOnly(true);
}

QList<ExchangeLine> THY_MemJfDlg::lines() const {
    QList<ExchangeLine> out;
    for (int row = 0; row < mtTmp->rowCount(); ++row) {
        const auto at = [this, row](const char* f) {
            return mtTmp->valueAt(row, mtTmp->fieldIndex(QString::fromLatin1(f)));
        };
        out.append({at("ItemCode").toString(), at("ItemName").toString(), at("JiFen").toInt(),
                    at("Number").toInt()});
    }
    return out;
}

void THY_MemJfDlg::btnOKClick() {
    if (!cardSlot->recheck())
        return;
    if (mtTmp->rowCount() == 0) {
        // A picked gift with its quantity is the exchange's only line.
        if (!btnAddClick())
            return;
    }
    GetBusinessDate();
    ExchangeInput in;
    in.cardCode = cardSlot->cardCode();
    in.lines = lines();
    if (const TPubDM* dm = PubDM()) {
        in.store = dm->qrySys_LocalConfig().value(QStringLiteral("storeCode")).toString();
        in.space = dm->qrySys_LocalConfig().value(QStringLiteral("StoreSpaceCode")).toString();
    }
    in.shiftCode = ShiftCode;
    in.user = LoginUserId();
    if (!runPosting([&] { return exchangePoints(in); }, this, QStringLiteral("兑换失败!"),
                    QStringLiteral("兑换成功!"))) {
        cardSlot->refresh();
        edtNumber->setFocus();
        return;
    }
    accept();
}

} // namespace vadu::members
