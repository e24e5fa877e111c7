#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QString>
#include <functional>
#include <stdexcept>

// Pen, brush, font and picture of graph objects and of the canvas. Colours are kept as
// integers in blue-green-red order (R + 256 G + 65536 B); negative values name system colours.
// Each style object reports its changes through OnChange.
namespace vadu::canvas {

using TColor = int;

// A change callback that stays with its style object: copying a pen, brush or font copies
// its values, never its callback.
class TChangeHook {
public:
    TChangeHook() = default;
    TChangeHook(const TChangeHook&) {}
    TChangeHook& operator=(const TChangeHook&) { return *this; }
    TChangeHook& operator=(std::function<void()> fn) {
        fn_ = std::move(fn);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    void operator()() const { fn_(); }

private:
    std::function<void()> fn_;
};

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014);

constexpr TColor RGBColor(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);

enum TPenStyle : uint8_t {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame
};
enum TPenMode : uint8_t { pmCopy, pmNot, pmXor, pmNotXor };
enum TBrushStyle : uint8_t {
    bsSolid,
    bsClear,
    bsHorizontal,
    bsVertical,
    bsFDiagonal,
    bsBDiagonal,
    bsCross,
    bsDiagCross
};
enum : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint8_t;

class TPen {
public:
    TColor Color() const { return color_; }
    int Width() const { return width_; }
    TPenStyle Style() const { return style_; }
    TPenMode Mode() const { return mode_; }
    void SetColor(TColor v);
    void SetWidth(int v);
    void SetStyle(TPenStyle v);
    void SetMode(TPenMode v);
    void Assign(const TPen& other);
    bool operator==(const TPen& o) const {
        return color_ == o.color_ && width_ == o.width_ && style_ == o.style_ && mode_ == o.mode_;
    }
    TChangeHook OnChange;

private:
    void Changed();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

class TBrush {
public:
    TColor Color() const { return color_; }
    TBrushStyle Style() const { return style_; }
    void SetColor(TColor v);
    void SetStyle(TBrushStyle v);
    void Assign(const TBrush& other);
    bool operator==(const TBrush& o) const { return color_ == o.color_ && style_ == o.style_; }
    TChangeHook OnChange;

private:
    void Changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

// A font by name, height (negative: pixel height of the characters), style and colour.
class TFont {
public:
    TFont();
    const QString& Name() const { return name_; }
    int Height() const { return height_; }
    TFontStyles Style() const { return style_; }
    TColor Color() const { return color_; }
    int Charset() const { return charset_; }
    void SetName(const QString& v);
    void SetHeight(int v);
    void SetStyle(TFontStyles v);
    void SetColor(TColor v);
    void SetCharset(int v);
    void Assign(const TFont& other);
    bool operator==(const TFont& o) const {
        return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ &&
               color_ == o.color_ && charset_ == o.charset_;
    }
    // The Qt font for drawing and measuring (pixel sized, so metrics do not depend on DPI).
    const QFont& ToQFont() const;
    TChangeHook OnChange;

private:
    void Changed();
    QString name_;
    int height_ = -12;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    int charset_ = 1;
    mutable QFont cache_;
    mutable bool cacheValid_ = false;
};

// A picture holding a raster image or a recorded drawing.
class TPicture {
public:
    bool HasGraphic() const { return !image_.isNull() || isMetafile_; }
    bool IsMetafile() const { return isMetafile_; }
    const QImage& Image() const { return image_; }
    const QPicture& Metafile() const { return metafile_; }
    void SetImage(const QImage& image);
    void SetMetafile(const QPicture& picture);
    void Clear();
    void Assign(const TPicture& other);
    QByteArray ToBytes() const; // PNG of the raster image; empty for none
    void FromBytes(const QByteArray& bytes);
    TChangeHook OnChange;

private:
    void Changed();
    QImage image_;
    QPicture metafile_;
    bool isMetafile_ = false;
};

} // namespace vadu::canvas
