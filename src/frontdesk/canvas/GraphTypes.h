#pragma once

#include <QPoint>
#include <QString>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Basic types of the status tile canvas: rectangles with left/top/right/bottom edges, point
// lists, the flag sets of graph objects and the exceptions the canvas raises.
namespace vadu::canvas {

using TPoints = std::vector<QPoint>;

// A rectangle by its four edges. As an area it holds its left and top edges, not its right
// and bottom edges. Inverted rectangles are kept as they are (no normalisation).
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    QPoint TopLeft() const { return {Left, Top}; }
    QPoint BottomRight() const { return {Right, Bottom}; }
    bool Contains(QPoint p) const {
        return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom;
    }
    TRect Offset(int dx, int dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
    TRect Inflate(int dx, int dy) const { return {Left - dx, Top - dy, Right + dx, Bottom + dy}; }
    bool operator==(const TRect&) const = default;
};

// The inverted rectangle that unions start from and inactive frames hold.
inline constexpr TRect InvertedRect{INT_MAX, INT_MAX, -INT_MAX, -INT_MAX};

// State flags of a graph object.
enum : uint16_t {
    gsCreating = 0x001,
    gsDestroying = 0x002,
    gsLoading = 0x004,
    gsReading = 0x008,
    gsWriting = 0x010,
    gsUpdating = 0x020,
    gsDragging = 0x040,
    gsDragSuppressed = 0x080,
    gsReplacing = 0x100,
};
using TGraphStateFlags = uint16_t;

// Change flags passed to Changed and on to the control.
enum : uint8_t {
    gcVisual = 0x01,
    gcData = 0x02,
    gcText = 0x04,
    gcPlacement = 0x08,
    gcEndPoints = 0x10,
};
using TGraphChangeFlags = uint8_t;

// Hit codes; links carry a point or segment index in the high 16 bits.
enum : uint32_t {
    htNone = 0,
    htClient = 1,
    htLeft = 0x002,
    htTop = 0x004,
    htRight = 0x008,
    htBottom = 0x010,
    htTopLeft = 0x020,
    htTopRight = 0x040,
    htBottomLeft = 0x080,
    htBottomRight = 0x100,
    htBody = 0x200,
    htCaption = 0x400,
    htPoint = 0x800,
    htSegment = 0x1000,
};
inline constexpr uint32_t htHandles =
    htLeft | htTop | htRight | htBottom | htTopLeft | htTopRight | htBottomLeft | htBottomRight;
inline constexpr uint32_t htAny = 0xFFFFFFFFu; // "all ones": BeginDrag hit-tests itself
inline constexpr uint32_t HitCodeWithIndex(uint32_t code, int index) {
    return code | (static_cast<uint32_t>(index & 0xFFFF) << 16);
}
inline constexpr int HitIndex(uint32_t code) {
    return static_cast<int>(code >> 16);
}

// Object options.
enum : uint8_t { goLinkable = 1, goSelectable = 2, goShowCaption = 4 };
using TGraphObjectOptions = uint8_t;

// Node options.
enum : uint8_t { gnoMovable = 1, gnoResizable = 2, gnoShowBackground = 4 };
using TGraphNodeOptions = uint8_t;

// Link options.
enum : uint8_t {
    gloFixedStartPoint = 1,
    gloFixedEndPoint = 2,
    gloFixedBreakPoints = 4,
    gloFixedAnchorStartPoint = 8,
    gloFixedAnchorEndPoint = 16,
};
using TGraphLinkOptions = uint8_t;

// Edges moved by a drag (MovedEdges, ClampOffset).
enum : uint8_t { edgeLeft = 1, edgeTop = 2, edgeRight = 4, edgeBottom = 8 };

enum TLinkBeginEndStyle : uint8_t { lsNone, lsArrow, lsArrowSimple, lsCircle, lsDiamond };
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum TGraphCommandMode : uint8_t { ModeView = 0, ModePan, ModeSelect, ModeAddNode, ModeAddLink };
enum TGraphDrawOrder : uint8_t { doDefault, doNodesOnTop, doLinksOnTop };
enum TListAction : uint8_t { laAdded = 0, laRemoved = 1, laMoved = 2 };

// Link editing modes and normalisation options.
enum : uint8_t { mmNone = 0, mmInsertPoint, mmRemovePoint, mmMovePoint, mmMoveAll };
enum : uint8_t { npClosePoints = 1, npStraightPoints = 2 };

// Clipboard formats (stored only).
enum : uint8_t { cfNative = 1, cfMetafile = 2, cfBitmap = 4 };
using TGraphClipboardFormats = uint8_t;

// Shift state of mouse and key events.
enum : uint8_t {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};
using TShiftState = uint8_t;

enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// Cursor numbers: the platform's shapes (negative) and the canvas's own (51 to 57).
using TCursor = int;
enum : int {
    crDefault = 0,
    crArrow = -2,
    crCross = -3,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
    crHandPoint = -21,
    crSizeAll = -22,
    crHandFlat = 51,
    crHandGrab = 52,
    crHandPnt = 53,
    crXHair1 = 54,
    crXHair2 = 55,
    crXHair3 = 56,
    crXHairLink = 57,
};

// Keys the canvas handles itself.
enum : int { VK_TAB = 9, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40 };

// Errors of the object lists, the point list of a link, invalid link construction and
// unreadable streams.
class EListError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
class EPointListError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
class EGraphInvalidOperation : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
class EReadError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};
class EClassNotFound : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString FormatMessage(const char* pattern, int value); // "...%d..." filled with value

} // namespace vadu::canvas
