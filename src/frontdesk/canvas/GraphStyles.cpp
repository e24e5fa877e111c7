/*
 * Implements the colour conversion and the pen, brush, font and picture value types. Every setter
 * and Assign compares first and calls Changed only on a real change, and Changed calls the
 * OnChange hook when one is set. The font keeps a cached QFont that Changed invalidates and
 * ToQFont rebuilds. The picture holds either a raster image or a recorded drawing and saves only
 * the image, as PNG.
 */
#include "frontdesk/canvas/GraphStyles.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPalette>

namespace vadu::canvas {

QColor ColorToQColor(TColor color) {
    // Negative values are system colours chosen by their low byte: 5 is clWindow, 8 clWindowText,
    // 15 clBtnFace and 20 clBtnHighlight. Any other low byte gives the palette's window colour.
    if (color < 0) {
        const QPalette pal = QGuiApplication::palette();
        switch (color & 0xFF) {
        case 5:
            return Qt::white;
        case 8:
            return Qt::black;
        case 15:
            return pal.color(QPalette::Button);
        case 20:
            return pal.color(QPalette::Light);
        default:
            return pal.color(QPalette::Window);
        }
    }
    // Red is the low byte and blue the third byte; the top byte is ignored. clRed 0x0000FF gives
    // (255,0,0).
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor QColorToColor(const QColor& c) {
    // The alpha channel is dropped.
    return RGBColor(c.red(), c.green(), c.blue());
}

void TPen::Changed() {
    if (OnChange)
        OnChange();
}
void TPen::SetColor(TColor v) {
    if (v != color_) {
        color_ = v;
        Changed();
    }
}
void TPen::SetWidth(int v) {
    if (v != width_) {
        width_ = v;
        Changed();
    }
}
void TPen::SetStyle(TPenStyle v) {
    if (v != style_) {
        style_ = v;
        Changed();
    }
}
void TPen::SetMode(TPenMode v) {
    if (v != mode_) {
        mode_ = v;
        Changed();
    }
}
void TPen::Assign(const TPen& o) {
    // Copies all four fields and reports one change, or none when the pens are already equal.
    if (*this == o)
        return;
    color_ = o.color_;
    width_ = o.width_;
    style_ = o.style_;
    mode_ = o.mode_;
    Changed();
}

void TBrush::Changed() {
    if (OnChange)
        OnChange();
}
void TBrush::SetColor(TColor v) {
    if (v != color_) {
        color_ = v;
        Changed();
    }
}
void TBrush::SetStyle(TBrushStyle v) {
    if (v != style_) {
        style_ = v;
        Changed();
    }
}
void TBrush::Assign(const TBrush& o) {
    if (*this == o)
        return;
    color_ = o.color_;
    style_ = o.style_;
    Changed();
}

TFont::TFont() : name_(QStringLiteral("宋体")) {}

void TFont::Changed() {
    // The cache is dropped before the callback, so a callback that calls ToQFont gets the new
    // font.
    cacheValid_ = false;
    if (OnChange)
        OnChange();
}
void TFont::SetName(const QString& v) {
    if (v != name_) {
        name_ = v;
        Changed();
    }
}
void TFont::SetHeight(int v) {
    if (v != height_) {
        height_ = v;
        Changed();
    }
}
void TFont::SetStyle(TFontStyles v) {
    if (v != style_) {
        style_ = v;
        Changed();
    }
}
void TFont::SetColor(TColor v) {
    if (v != color_) {
        color_ = v;
        Changed();
    }
}
void TFont::SetCharset(int v) {
    if (v != charset_) {
        charset_ = v;
        Changed();
    }
}
void TFont::Assign(const TFont& o) {
    if (*this == o)
        return;
    name_ = o.name_;
    height_ = o.height_;
    style_ = o.style_;
    color_ = o.color_;
    charset_ = o.charset_;
    Changed();
}

const QFont& TFont::ToQFont() const {
    if (!cacheValid_) {
        QFont f;
        // The Windows names of the Chinese fonts fall back to the CJK fonts of the system.
        f.setFamilies({name_, QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC"),
                       QStringLiteral("WenQuanYi Micro Hei")});
        // A negative height is the pixel size, 0 means 12 and a positive height is used as it is,
        // never below 1: -12 and 12 both give 12 pixels.
        f.setPixelSize(qMax(1, height_ < 0 ? -height_ : (height_ == 0 ? 12 : height_)));
        f.setBold(style_ & fsBold);
        f.setItalic(style_ & fsItalic);
        f.setUnderline(style_ & fsUnderline);
        f.setStrikeOut(style_ & fsStrikeOut);
        f.setStyleStrategy(QFont::NoAntialias);
        cache_ = f;
        cacheValid_ = true;
    }
    return cache_;
}

void TPicture::Changed() {
    if (OnChange)
        OnChange();
}
void TPicture::SetImage(const QImage& image) {
    // Setting an image drops any recorded drawing, and it always reports a change, even for the
    // same image.
    image_ = image;
    metafile_ = QPicture();
    isMetafile_ = false;
    Changed();
}
void TPicture::SetMetafile(const QPicture& picture) {
    image_ = QImage();
    metafile_ = picture;
    isMetafile_ = true;
    Changed();
}
void TPicture::Clear() {
    if (!HasGraphic())
        return;
    image_ = QImage();
    metafile_ = QPicture();
    isMetafile_ = false;
    Changed();
}
void TPicture::Assign(const TPicture& o) {
    if (&o == this)
        return;
    // Copying nothing onto nothing reports no change.
    if (!HasGraphic() && !o.HasGraphic())
        return;
    image_ = o.image_;
    metafile_ = o.metafile_;
    isMetafile_ = o.isMetafile_;
    Changed();
}
QByteArray TPicture::ToBytes() const {
    QByteArray bytes;
    // A recorded drawing has no null image here, so it also gives empty bytes and reads back as a
    // cleared picture.
    if (image_.isNull())
        return bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    image_.save(&buf, "PNG");
    return bytes;
}
void TPicture::FromBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        Clear();
        return;
    }
    QImage img;
    // Data that is not PNG throws and leaves the picture as it was.
    if (!img.loadFromData(bytes, "PNG"))
        throw std::runtime_error("Invalid picture data");
    SetImage(img);
}

} // namespace vadu::canvas
