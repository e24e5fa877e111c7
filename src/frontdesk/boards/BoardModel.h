#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace vadu::frontdesk {

// The tile boards of the front desk without widgets: from the resource rows (in the board's
// order) and the open holders, where each tile and heading goes and what it shows.

enum class BoardKind { Wristband, Locker, Venue };

// One resource as the board's resource query gives it (status already 'KX' when empty).
struct BoardResource {
    QString typeCode, code, name, vouCode, status, typeName;
};

// One open holder: an open bill on the wristband board (key: its wristband code), an open
// rental on the locker board (key: its locker code), an open bill on the venue board (key: its
// number, matched with the venue's vouCode).
struct BoardHolder {
    QString key;
    QString vouCode, mergevouCode;
    QString memberName;
    QTime created;          // the time of day of the bill's CreateDateTime
    QDate begDate, endDate; // the rental's period
};

struct BoardTile {
    int left = 0, top = 0, width = 0, height = 0;
    QString leftTopText, rightTopText, text, hint;
    QColor brush;
    QString tileCode, tileVouCode, tileMergevouCode;
};

struct BoardHeading {
    int number = 0; // 1 to 17: GLevelFenLei<number>
    QString caption;
    int left = 0, top = 0;
};

struct BoardGeometry {
    int tileWidth = 0, tileHeight = 0, gap = 2;
    // Picture margins in percent (left, top, right, bottom).
    int backgroundMargins[4] = {0, 0, 0, 0};
    int background1Margins[4] = {0, 0, 0, 0};
};

struct BoardPicture {
    int columns = 0;
    std::vector<BoardTile> tiles;
    std::vector<BoardHeading> headings;
};

constexpr int kHeadingCount = 17;
constexpr int kHeadingWidth = 110, kHeadingHeight = 20;

BoardGeometry boardGeometry(BoardKind kind);
// Screen width div tile width.
int boardColumns(BoardKind kind, int screenWidth);

// The whole board: placement, texts, status marks and colours. Holders are matched by key,
// the first one of a key winning.
BoardPicture buildBoard(BoardKind kind, int screenWidth, const std::vector<BoardResource>& rows,
                        const std::vector<BoardHolder>& holders);

// The board's colours.
QColor freeColour();
QColor inUseColour();     // in use, and long-term rental on the locker board
QColor temporaryColour(); // temporary rental
QColor stoppedColour();
QColor selectedColour(); // pure red
QColor tileBorderColour();
QColor headingColour();

// The colour of a tile from its status mark (a click recolours every tile this way, like the
// fill: 'XP' is in use).
QColor colourOfMark(BoardKind kind, const QString& mark);

// The colours after clicking tile `clicked` (0-based) with colours `current`: clicking the red
// tile gives it back its status colour only; clicking another recolours all and makes it red.
std::vector<QColor> coloursAfterClick(BoardKind kind, const std::vector<QColor>& current,
                                      const QStringList& marks, int clicked);

// The colours that show tile `current` (0-based) as the current one: every tile in its status
// colour, that one red (the keys act on it). Never turns the red tile back.
std::vector<QColor> coloursShowingCurrent(BoardKind kind, const QStringList& marks, int current);

// Menu items of a tile by the resource's current status (empty status: no row).
enum class BoardAction {
    Open,            // 手牌开单 / 出租
    Order,           // 消费下单
    Checkout,        // 客人结账
    Deposit,         // 收缴押金
    CancelBill,      // 开单取消
    RentLocker,      // 储柜租用
    ChangeWristband, // 更换手牌
    ChangeLocker,    // 更换储柜
    Extend,          // 续租
    Stop,            // 停租
    Book,            // 场地预订
    ChangeVenue,     // 更换场地
};
std::vector<BoardAction> menuFor(BoardKind kind, bool rowExists, const QString& status,
                                 bool billHasLocker);

// The card box's texts on a bill board: its caption ("会员卡号/手牌号(F2)" /
// "会员卡号/场地号(F2)"), the prompt of an empty Enter ("请输入会员卡号或手牌号!"
// / "请输入会员卡号或场地号!"), of an empty '+' ("请输入手牌号!" / "请输入场地号!"), and the word
// of the resource messages ("手牌号" / "场地号": word + "[" + code + "]不存在!" / "]已停用!").
// The venue board empties the box after the checkout Enter opened.
struct CardBoxTexts {
    QString caption, enterPrompt, codePrompt, codeWord;
    bool clearAfterCheckout = false;
};
CardBoxTexts cardBoxTexts(BoardKind kind);

// The card box drops a last character that is a keypad operator key ('-', '/', '+', '*').
QString stripKeypadKey(const QString& text);

} // namespace vadu::frontdesk
