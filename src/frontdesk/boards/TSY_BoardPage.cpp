#include "frontdesk/boards/TSY_BoardPage.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "framework/BackgroundRead.h"
#include "framework/PubDM.h"
#include "framework/refusal/ShowRefusal.h"
#include "framework/screens/ClosedGate.h"
#include "frontdesk/boards/BoardQueries.h"
#include "frontdesk/boards/MemberCardPanel.h"
#include "frontdesk/canvas/GraphClassRegistry.h"
#include "frontdesk/canvas/GraphStyles.h"
#include "frontdesk/canvas/TGraphNode.h"
#include "frontdesk/canvas/THotelRoom.h"

#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::frontdesk {

using canvas::TGraphNode;
using canvas::TGraphObject;

namespace {

canvas::TColor toColor(const QColor& c) {
    return canvas::RGBColor(c.red(), c.green(), c.blue());
}

QLabel* swatch(const QColor& colour, QWidget* parent) {
    auto* s = new QLabel(parent);
    s->setFixedSize(15, 15);
    s->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid #808080;").arg(colour.name()));
    return s;
}

} // namespace

QString boardActionText(BoardKind kind, BoardAction action) {
    switch (action) {
    case BoardAction::Open:
        return kind == BoardKind::Locker  ? QStringLiteral("出租")
               : kind == BoardKind::Venue ? QStringLiteral("场地开单")
                                          : QStringLiteral("手牌开单");
    case BoardAction::Order:
        return QStringLiteral("消费下单");
    case BoardAction::Checkout:
        return QStringLiteral("客人结账");
    case BoardAction::Deposit:
        return QStringLiteral("收缴押金");
    case BoardAction::CancelBill:
        return QStringLiteral("开单取消");
    case BoardAction::RentLocker:
        return QStringLiteral("储柜租用");
    case BoardAction::ChangeWristband:
        return QStringLiteral("更换手牌");
    case BoardAction::ChangeLocker:
        return QStringLiteral("更换储柜");
    case BoardAction::Extend:
        return QStringLiteral("续租");
    case BoardAction::Stop:
        return QStringLiteral("停租");
    case BoardAction::Book:
        return QStringLiteral("场地预订");
    case BoardAction::ChangeVenue:
        return QStringLiteral("更换场地");
    }
    return {};
}

TSY_BoardPage::TSY_BoardPage(BoardKind kind, const QString& caption, QWidget* parent)
    : TBase_WorkFrm(caption, parent), kind_(kind) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    layoutWidth_ = screen ? screen->geometry().width() : 1024;

    auto* bar = new QWidget(pnlMain);
    bar->setFixedHeight(40);
    topBar_ = new QHBoxLayout(bar);
    topBar_->setContentsMargins(6, 4, 6, 4);
    btnRefresh = new QPushButton(QStringLiteral("刷新(F5)"), bar);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { runQuery(); });
    topBar_->addWidget(btnRefresh);
    topBar_->addSpacing(12);
    // The legend follows the button (each board gives its own when it is first shown); the
    // card box comes after it, laid out now so that it is shown with the page and can take
    // the focus as soon as the page opens.
    legendBar_ = new QHBoxLayout;
    legendBar_->setContentsMargins(0, 0, 0, 0);
    topBar_->addLayout(legendBar_);
    mainLayout()->addWidget(bar);

    RoomCanvas = new canvas::THotelRoom(pnlMain);
    RoomCanvas->SetColor(canvas::clWhite);
    RoomCanvas->Font()->SetName(QStringLiteral("宋体"));
    RoomCanvas->Font()->SetHeight(-12);
    RoomCanvas->SetLockLinks(true);
    RoomCanvas->SetLockNodes(true);
    RoomCanvas->SetShowGrid(false);
    RoomCanvas->SetSnapToGrid(false);
    RoomCanvas->SetShowHint(false);
    mainLayout()->addWidget(RoomCanvas, 1);

    QFont headingFont(QStringLiteral("宋体"));
    headingFont.setPointSize(9);
    headingFont.setBold(true);
    for (int i = 0; i < kHeadingCount; ++i) {
        auto* h = new QLabel(RoomCanvas->ChildArea());
        h->setTextFormat(Qt::PlainText); // a stored caption
        h->setObjectName(QStringLiteral("GLevelFenLei%1").arg(i + 1));
        h->setGeometry(0, 0, kHeadingWidth, kHeadingHeight);
        h->setFont(headingFont);
        h->setStyleSheet(QStringLiteral("background: %1; color: white; border: 1px outset %1;"
                                        " padding-left: 2px;")
                             .arg(headingColour().name()));
        h->hide();
        GLevelFenLei[i] = h;
    }

    pm2 = new QMenu(this);
    RoomCanvas->SetObjectPopupMenu(pm2);
    RoomCanvas->OnObjectClick = [this](canvas::THotelRoom*, TGraphObject* o) {
        RoomCanvasObjectClick(o);
    };
    RoomCanvas->OnObjectDblClick = [this](canvas::THotelRoom*, TGraphObject* o) {
        RoomCanvasObjectDblClick(o);
    };
    RoomCanvas->OnObjectContextPopup = [this](canvas::THotelRoom*, TGraphObject* o, QPoint,
                                              bool& handled) {
        // An empty menu is not shown.
        handled = !RoomCanvasObjectContextPopup(o);
    };
    RoomCanvas->OnObjectMouseEnter = [this](canvas::THotelRoom*, TGraphObject* o) {
        RoomCanvasObjectMouseEnter(o);
    };

    tmrNotCheckAndNotLeaveTimer = new QTimer(this);
    tmrNotCheckAndNotLeaveTimer->setInterval(300000);
    connect(tmrNotCheckAndNotLeaveTimer, &QTimer::timeout, this, &TSY_BoardPage::timerTick);

    if (kind == BoardKind::Locker) {
        for (BoardAction a : {BoardAction::Open, BoardAction::Extend, BoardAction::Stop})
            addMenuItem(a, boardActionText(kind, a));
    } else if (kind == BoardKind::Venue) {
        for (BoardAction a : {BoardAction::Open, BoardAction::Order, BoardAction::Checkout,
                              BoardAction::Deposit, BoardAction::Book, BoardAction::RentLocker})
            addMenuItem(a, boardActionText(kind, a));
        pm2->addSeparator();
        addMenuItem(BoardAction::ChangeVenue, boardActionText(kind, BoardAction::ChangeVenue));
        addMenuItem(BoardAction::ChangeLocker, boardActionText(kind, BoardAction::ChangeLocker));
    } else {
        for (BoardAction a :
             {BoardAction::Open, BoardAction::Order, BoardAction::Checkout, BoardAction::Deposit,
              BoardAction::CancelBill, BoardAction::RentLocker}) {
            addMenuItem(a, boardActionText(kind, a));
        }
        pm2->addSeparator();
        addMenuItem(BoardAction::ChangeWristband,
                    boardActionText(kind, BoardAction::ChangeWristband));
        addMenuItem(BoardAction::ChangeLocker, boardActionText(kind, BoardAction::ChangeLocker));
    }
    if (kind != BoardKind::Locker)
        buildCardBox(bar);
    topBar_->addStretch(1);
    // When the board takes the focus, the tile the arrows move from is shown as current.
    RoomCanvas->installEventFilter(this);
}

void TSY_BoardPage::buildCardBox(QWidget* bar) {
    edtCardNo = new QLineEdit(bar);
    edtCardNo->setObjectName(QStringLiteral("edtCardNo"));
    edtCardNo->setFixedWidth(160);
    edtCardNo->installEventFilter(this);
    connect(edtCardNo, &QLineEdit::textChanged, this, &TSY_BoardPage::edtCardNoChange);
    connect(edtCardNo, &QLineEdit::returnPressed, this, &TSY_BoardPage::edtCardNoEnter);
    topBar_->addSpacing(20);
    topBar_->addWidget(new QLabel(cardBoxTexts(kind_).caption, bar));
    topBar_->addWidget(edtCardNo);
    auto* hints = new QLabel(QStringLiteral("+开牌下单    Enter结帐"), bar);
    hints->setStyleSheet(QStringLiteral("color: #1f4e79;"));
    topBar_->addWidget(hints);
    PgcHint = new MemberCardPanel(this);
}

void TSY_BoardPage::addMenuItem(BoardAction action, const QString& text) {
    QAction* a = pm2->addAction(text);
    menuActions_[action] = a;
    connect(a, &QAction::triggered, this,
            [this, action] { withGateClosed([&] { runAction(action); }); });
}

QAction* TSY_BoardPage::menuAction(BoardAction action) const {
    auto it = menuActions_.find(action);
    return it == menuActions_.end() ? nullptr : it->second;
}

void TSY_BoardPage::FormShow() {
    TBase_WorkFrm::FormShow();
    for (PageAction a :
         {Inset, Edit, Delete, Cancel, Save, Query, ShenHe, FanShen, Design, Export, Print})
        setActionVisible(a, false);
    for (const auto& [text, colour] : legend()) {
        legendBar_->addWidget(swatch(colour, this));
        legendBar_->addWidget(new QLabel(text, this));
        legendBar_->addSpacing(8);
    }

    int minutes = 0;
    if (const TPubDM* dm = PubDM())
        minutes = dm->qrySys_LocalConfig().value(refreshRateColumn()).toInt();
    tmrNotCheckAndNotLeaveTimer->setInterval(minutes > 0 ? minutes * 60000 : 120000);
    tmrNotCheckAndNotLeaveTimer->start();
    RefreshGate = QStringLiteral("y");
    runQuery();
    // The tiles come next after the card box by Tab (F2 leads back); a board without a card
    // box starts on its tiles, where the arrows move.
    if (edtCardNo) {
        setTabOrder(edtCardNo, RoomCanvas);
        edtCardNo->setFocus();
    } else {
        RoomCanvas->setFocus();
    }
}

void TSY_BoardPage::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        runQuery();
        return;
    }
    if (event->key() == Qt::Key_F2 && edtCardNo) {
        // The old text is selected, so that the next number typed replaces it.
        edtCardNo->setFocus(Qt::ShortcutFocusReason);
        edtCardNo->selectAll();
        return;
    }
    TBase_WorkFrm::keyPressEvent(event);
}

bool TSY_BoardPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == RoomCanvas && event->type() == QEvent::FocusIn) {
        // The tile the canvas keeps as current (the last one clicked or moved to, kept over a
        // refresh; the first tile before any) is marked, so that the first arrow visibly moves
        // from it and Enter acts on the tile shown. A click that gives the board the keys marks
        // the tile it lands on itself (marking another first would make a click on that one
        // take the mark away again).
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            showCurrentTile();
        return TBase_WorkFrm::eventFilter(watched, event);
    }
    // Enter and the menu key act on the current tile only while it is shown marked. A current
    // tile can be shown unmarked (refreshed while the keys were in the card box, then the
    // canvas given the keys by the mouse without a click on a tile): they then act on none.
    if (watched == RoomCanvas && event->type() == QEvent::KeyPress &&
        actsOnCurrentTile(static_cast<QKeyEvent*>(event)) && !currentTileShownMarked()) {
        event->accept();
        return true;
    }
    // '+' in the card box runs its action instead of being typed.
    if (watched == edtCardNo && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QLatin1String("+")) {
        edtCardNoPlus();
        return true;
    }
    return TBase_WorkFrm::eventFilter(watched, event);
}

bool TSY_BoardPage::actsOnCurrentTile(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
             key->key() == Qt::Key_Menu) &&
            mods == Qt::NoModifier) ||
           (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
}

bool TSY_BoardPage::currentTileShownMarked() const {
    const TGraphObject* current = RoomCanvas->CurrentObject();
    return current && current->Brush()->Color() == toColor(selectedColour());
}

void TSY_BoardPage::timerTick() {
    // A transaction open on this workstation's connection (a dialog's save) is left alone.
    if (db::Database::inTransaction())
        return;
    const BackgroundRead background;
    runQuery();
}

void TSY_BoardPage::readQuery(const TakenCriteria& criteria) {
    if (RefreshGate != QLatin1String("y"))
        return;
    const framework::ClosedGate gate(RefreshGate);
    ++refreshes_;
    resetBeforeRefresh();
    RebuildTiles();
}

void TSY_BoardPage::withGateClosed(const std::function<void()>& fn) {
    {
        const framework::ClosedGate gate(RefreshGate);
        try {
            fn();
        } catch (const db::DbError& e) {
            framework::showDatabaseError(e);
        }
    }
    runQuery();
}

void TSY_BoardPage::RebuildTiles() {
    try {
        const auto rows = readBoardResources(kind_);
        const auto holders = readBoardHolders(kind_);
        picture_ = buildBoard(kind_, layoutWidth_, rows, holders);
    } catch (const db::DbError&) {
        // The board keeps what it shows; the next refresh tries again.
        return;
    }
    // The view stays where the clerk put it, across and down.
    const int across = RoomCanvas->HorzScrollBar()->Position();
    const int down = RoomCanvas->VertScrollBar()->Position();
    auto* current = dynamic_cast<TGraphNode*>(RoomCanvas->CurrentObject());
    const QString currentCode = current ? current->TileCode : QString();
    RoomCanvas->HorzScrollBar()->SetPosition(0);
    RoomCanvas->VertScrollBar()->SetPosition(0);
    LayoutTiles();
    FillTiles();
    RoomCanvas->HorzScrollBar()->SetPosition(across);
    RoomCanvas->VertScrollBar()->SetPosition(down);
    restoreCurrentTile(currentCode);
}

void TSY_BoardPage::restoreCurrentTile(const QString& tileCode) {
    if (tileCode.isEmpty())
        return;
    for (int n = 1; n <= tileCount(); ++n) {
        TGraphNode* node = tile(n);
        if (!node || node->TileCode != tileCode)
            continue;
        // The keys go on from the tile they were on; a keyboard user sees it marked again.
        // A refresh never moves the view: the clerk may have wheeled away from that tile.
        RoomCanvas->SetCurrentObject(node, canvas::THotelRoom::ViewMove::Keep);
        if (RoomCanvas->hasFocus())
            markCurrentTile(node);
        return;
    }
}

canvas::TGraphNode* TSY_BoardPage::tile(int number) const {
    return dynamic_cast<TGraphNode*>(RoomCanvas->LookupObject(static_cast<uint32_t>(number)));
}

void TSY_BoardPage::LayoutTiles() {
    const BoardGeometry g = boardGeometry(kind_);
    const canvas::TRect bg{g.backgroundMargins[0], g.backgroundMargins[1], g.backgroundMargins[2],
                           g.backgroundMargins[3]};
    const canvas::TRect bg1{g.background1Margins[0], g.background1Margins[1],
                            g.background1Margins[2], g.background1Margins[3]};
    RoomCanvas->LockUpdates();
    RoomCanvas->SetLockNodes(false);
    RoomCanvas->RemoveAllObjects();
    RoomCanvas->SetNewNodeClass(canvas::FindGraphClass("TRectangularNode"));
    for (const BoardTile& t : picture_.tiles) {
        RoomCanvas->SetCommandMode(canvas::ModeAddNode);
        TGraphNode* node = RoomCanvas->AddNode({t.left, t.top, t.left + t.width, t.top + t.height});
        if (!node)
            continue;
        node->SetBackgroundMargins(bg);
        node->SetBackground1Margins(bg1);
        node->Pen()->SetColor(toColor(tileBorderColour()));
    }
    RoomCanvas->SetLockNodes(true);
    RoomCanvas->SetCommandMode(canvas::ModeSelect);
    RoomCanvas->UnlockUpdates();
}

void TSY_BoardPage::PlaceTile(int number) {
    TGraphNode* node = tile(number);
    if (!node || number < 1 || number > tileCount())
        return;
    const BoardTile& t = picture_.tiles[static_cast<size_t>(number - 1)];
    node->SetLeft(t.left);
    node->SetTop(t.top);
    node->SetLeftTopText(t.leftTopText);
    node->SetRightTopText(t.rightTopText);
    node->SetLeftBottomText(QString());
    node->SetRightBottomText(QString());
    node->TileCode = t.tileCode;
    node->TileVouCode = t.tileVouCode;
    node->TileMergevouCode = t.tileMergevouCode;
    node->Brush()->SetColor(toColor(freeColour()));
}

void TSY_BoardPage::FillTiles() {
    for (QLabel* h : GLevelFenLei)
        h->hide();
    for (const BoardHeading& h : picture_.headings) {
        QLabel* panel = GLevelFenLei[static_cast<size_t>(h.number - 1)];
        panel->setText(h.caption);
        panel->move(h.left, h.top);
        panel->show();
        panel->raise();
    }
    RoomCanvas->LockUpdates();
    for (int n = 1; n <= tileCount(); ++n) {
        TGraphNode* node = tile(n);
        if (!node)
            continue;
        // One update per tile: the text is fitted once, after every property is set.
        node->BeginUpdate();
        node->SetTag(0);
        PlaceTile(n);
        const BoardTile& t = picture_.tiles[static_cast<size_t>(n - 1)];
        node->Brush()->SetColor(toColor(t.brush));
        node->SetHint(t.hint);
        node->SetText(t.text);
        node->EndUpdate();
    }
    RoomCanvas->UnlockUpdates();
}

void TSY_BoardPage::RoomCanvasObjectClick(TGraphObject* object) {
    recolourTiles(object,
                  [this](const std::vector<QColor>& colours, const QStringList& marks, int index) {
                      return coloursAfterClick(kind_, colours, marks, index);
                  });
    // A second click on the red tile shows it unmarked again: then no tile is current, so
    // that Enter and the menu key act on none rather than on a tile no longer shown.
    if (object && object->Brush()->Color() != toColor(selectedColour()))
        RoomCanvas->SetCurrentObject(nullptr, canvas::THotelRoom::ViewMove::Keep);
}

void TSY_BoardPage::markCurrentTile(TGraphObject* object) {
    recolourTiles(object, [this](const std::vector<QColor>&, const QStringList& marks, int index) {
        return coloursShowingCurrent(kind_, marks, index);
    });
}

void TSY_BoardPage::recolourTiles(TGraphObject* object, const Recolouring& recolour) {
    auto* clicked = dynamic_cast<TGraphNode*>(object);
    if (!clicked)
        return;
    std::vector<QColor> colours;
    QStringList marks;
    int index = -1;
    for (int n = 1; n <= tileCount(); ++n) {
        TGraphNode* node = tile(n);
        colours.push_back(node ? canvas::ColorToQColor(node->Brush()->Color()) : freeColour());
        marks << (node ? node->Hint() : QString());
        if (node == clicked)
            index = n - 1;
    }
    const auto after = recolour(colours, marks, index);
    for (int n = 1; n <= tileCount(); ++n) {
        if (TGraphNode* node = tile(n))
            node->Brush()->SetColor(toColor(after[static_cast<size_t>(n - 1)]));
    }
}

void TSY_BoardPage::showCurrentTile() {
    TGraphObject* current = RoomCanvas->CurrentObject();
    if (!current) {
        // Nothing chosen yet: the first tile, where the arrows start.
        for (int n = 1; n <= tileCount() && !current; ++n)
            current = tile(n);
        if (!current)
            return;
        // Taking the keys (a click among them) leaves the view where the clerk put it.
        RoomCanvas->SetCurrentObject(current, canvas::THotelRoom::ViewMove::Keep);
    }
    markCurrentTile(current);
}

void TSY_BoardPage::selectTile(TGraphObject* object) {
    auto* node = dynamic_cast<TGraphNode*>(object);
    if (!node)
        return;
    SelTileCode = node->TileCode;
    SelVouCode = node->TileVouCode;
    SelMergevouCode = kind_ == BoardKind::Locker ? QString() : node->TileMergevouCode;
}

bool TSY_BoardPage::RoomCanvasObjectContextPopup(TGraphObject* object) {
    auto* node = dynamic_cast<TGraphNode*>(object);
    if (!node)
        return false;
    // Recolour all, the clicked tile red (a right click on the red tile keeps it red).
    for (int n = 1; n <= tileCount(); ++n) {
        if (TGraphNode* t = tile(n))
            t->Brush()->SetColor(toColor(colourOfMark(kind_, t->Hint())));
    }
    node->Brush()->SetColor(toColor(selectedColour()));
    selectTile(object);
    for (auto& [action, item] : menuActions_)
        item->setVisible(false);
    bool exists = false;
    QString status;
    bool hasLocker = false;
    try {
        status = currentStatus(kind_, SelTileCode, &exists);
        if (kind_ != BoardKind::Locker && !SelVouCode.isEmpty())
            hasLocker = !billLocker(SelVouCode).isEmpty();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
        return false;
    }
    const auto items = menuFor(kind_, exists, status, hasLocker);
    for (BoardAction a : items) {
        if (QAction* item = menuAction(a)) {
            item->setVisible(true);
            item->setEnabled(actionAvailable(a));
        }
    }
    return !items.empty();
}

void TSY_BoardPage::RoomCanvasObjectDblClick(TGraphObject* object) {
    auto* node = dynamic_cast<TGraphNode*>(object);
    if (!node)
        return;
    selectTile(object);
    const QString mark = node->Hint();
    if (mark == QLatin1String("TY"))
        return;
    const BoardAction action =
        mark == QLatin1String("KX")
            ? BoardAction::Open
            : (kind_ == BoardKind::Locker ? BoardAction::Extend : BoardAction::Order);
    if (!actionAvailable(action))
        return;
    withGateClosed([&] { runAction(action); });
}

} // namespace vadu::frontdesk
