#pragma once

#include "framework/pages/TBase_WorkFrm.h"
#include "frontdesk/boards/BoardModel.h"

#include <QPointer>
#include <QVariantMap>
#include <array>

class QLabel;
class QLineEdit;
class QMenu;
class QTimer;
class QHBoxLayout;

namespace vadu::canvas {
class THotelRoom;
class TGraphObject;
class TGraphNode;
} // namespace vadu::canvas

namespace vadu::frontdesk {

class MemberCardPanel;

// The frame the tile boards share: the tile canvas `RoomCanvas` under a 40-pixel top bar with
// "刷新(F5)" and the colour legend, seventeen group headings, the refresh cycle guarded by
// `RefreshGate`, the timer, the selection colouring and the tile menu `pm2`. Each board gives
// its resources, its menu and its actions.
//
// Every action closes the gate while it runs and opens it again when it ends, then refreshes
// the board; a refresh asked for meanwhile (F5, the timer, a dialog's event loop) does nothing.
//
// The bill boards (wristbands, venues) also share the card box `edtCardNo` (Enter checks the
// bill out, '+' orders on it or opens one), the member panel `PgcHint`, and the bill actions:
// ordering and checkout through the order desk's dialogs with the bill lock held around them,
// deposits, a locker rented for the bill and its locker changed.
class TSY_BoardPage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    TSY_BoardPage(BoardKind kind, const QString& caption, QWidget* parent = nullptr);

    canvas::THotelRoom* RoomCanvas;
    std::array<QLabel*, kHeadingCount> GLevelFenLei{};
    QPushButton* btnRefresh;
    QTimer* tmrNotCheckAndNotLeaveTimer;
    QMenu* pm2;
    QString RefreshGate = QStringLiteral("n");
    QString SelTileCode, SelVouCode, SelMergevouCode;

    BoardKind kind() const { return kind_; }
    // The width the columns are counted from (the screen's; tests set their own).
    void setLayoutWidth(int width) { layoutWidth_ = width; }
    int tileCount() const { return static_cast<int>(picture_.tiles.size()); }
    const BoardPicture& picture() const { return picture_; }
    // The tile of a 1-based number.
    canvas::TGraphNode* tile(int number) const;
    // How many refreshes ran (tests check that a closed gate stops them).
    int refreshCount() const { return refreshes_; }

    void readQuery(const TakenCriteria& criteria) override;
    void RebuildTiles();
    void LayoutTiles();
    void PlaceTile(int number);
    void FillTiles();

    void RoomCanvasObjectClick(canvas::TGraphObject* object);
    // Sets the selection and the menu items; false when the menu has nothing to show.
    bool RoomCanvasObjectContextPopup(canvas::TGraphObject* object);
    void RoomCanvasObjectDblClick(canvas::TGraphObject* object);
    void RoomCanvasObjectMouseEnter(canvas::TGraphObject* object);

    // The menu item of an action (hidden when the status does not offer it).
    QAction* menuAction(BoardAction action) const;

    // Bill boards only (null on the locker board).
    QLineEdit* edtCardNo = nullptr;
    MemberCardPanel* PgcHint = nullptr;

    // The order desk's dialogs on a bill, each opened with the bill lock held (right
    // `isItemXiaDan`; a bill locked elsewhere or closed is refused with the lock's text).
    void OpenCheckout(const QString& vouCode, const QString& mergevouCode);
    void OpenOrdering(const QString& vouCode, const QString& mergevouCode);
    // The board's bill-opening dialog for a resource code.
    virtual void OpenBillOpening(const QString&) {}

    void btnXDClick();
    void btnJZClick();
    void btnYJClick();
    void btnCWGZYClick();
    void btnGHWGClick();

    void edtCardNoChange();
    void edtCardNoEnter();
    void edtCardNoPlus();

    // Shows the member panel for a card beside a pointer position of the page.
    bool showMemberPanel(const QString& cardCode, const QPoint& pointer);

    // "[caption]窗口尚未安装,无法打开!": a dialog of the order desk that this installation
    // does not register.
    static QString dialogMissingText(const QString& caption);

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The repair run before the tiles are rebuilt (none by default).
    virtual void resetBeforeRefresh() {}
    // The setting of Sys_LocalConfig with the refresh rate in minutes.
    virtual QString refreshRateColumn() const = 0;
    virtual std::vector<std::pair<QString, QColor>> legend() const = 0;
    // Runs a menu action (the gate is already closed; the board is refreshed afterwards).
    virtual void runAction(BoardAction action) = 0;
    // Whether the menu offers this action now (a bill dialog that nobody registered is not
    // offered): ordering and checkout need the order desk's dialogs.
    virtual bool actionAvailable(BoardAction action) const;
    // Runs the bill actions the bill boards share; false for any other action.
    bool runBillAction(BoardAction action);
    // Opens a dialog of the shell's registry with its inputs; false when nobody registered
    // it (nothing shown).
    bool openBillDialog(const QString& className, const QVariantMap& inputs);

    // Runs `fn` with the gate closed, then opens it and refreshes.
    void withGateClosed(const std::function<void()>& fn);
    void selectTile(canvas::TGraphObject* object);
    // Marks `object` as the tile the keys act on (red), the others in their status colours.
    void markCurrentTile(canvas::TGraphObject* object);
    // Marks the canvas's current tile, making the first tile current when there is none.
    void showCurrentTile();
    using Recolouring = std::function<std::vector<QColor>(const std::vector<QColor>& colours,
                                                          const QStringList& marks, int index)>;
    void recolourTiles(canvas::TGraphObject* object, const Recolouring& recolour);
    QHBoxLayout* topBar() const { return topBar_; }

private:
    void addMenuItem(BoardAction action, const QString& text);
    void buildCardBox(QWidget* bar);
    void openLocked(const QString& className, const QString& caption, const QVariantMap& inputs,
                    const QString& vouCode);
    void timerTick();
    // Enter, the menu key and Shift+F10: the keys that act on the canvas's current tile.
    static bool actsOnCurrentTile(const QKeyEvent* key);
    // Whether the canvas's current tile is shown marked (red), as the keys' tile.
    bool currentTileShownMarked() const;
    // Makes the tile of a resource code current again after the tiles were rebuilt.
    void restoreCurrentTile(const QString& tileCode);

    BoardKind kind_;
    int layoutWidth_;
    int refreshes_ = 0;
    BoardPicture picture_;
    QHBoxLayout* topBar_;
    QHBoxLayout* legendBar_;
    std::map<BoardAction, QAction*> menuActions_;
};

// The text of a menu item.
QString boardActionText(BoardKind kind, BoardAction action);

} // namespace vadu::frontdesk
