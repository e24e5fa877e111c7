#include "framework/report/ReportPainter.h"

#include <QImage>
#include <QPaintEngine>
#include <QPen>

namespace vadu::report {

namespace {

QRectF toDevice(const QRectF& mm, double k) {
    return {mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k};
}

int alignmentFlags(const ReportObject& o) {
    int flags = 0;
    flags |= o.hAlign == HAlign::Center  ? Qt::AlignHCenter
             : o.hAlign == HAlign::Right ? Qt::AlignRight
                                         : Qt::AlignLeft;
    flags |= o.vAlign == VAlign::Top      ? Qt::AlignTop
             : o.vAlign == VAlign::Bottom ? Qt::AlignBottom
                                          : Qt::AlignVCenter;
    flags |= o.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

QPen penOf(const ReportObject& o, double k) {
    QPen pen(o.color);
    pen.setWidthF(std::max(o.lineWidth * k, 0.5));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

} // namespace

QFont toQFont(const ReportFont& f, bool latinFirst) {
    QFont font;
    if (!latinFirst)
        font.setFamilies({f.family, QStringLiteral("Noto Sans CJK SC")});
    else if (f.family.contains(QLatin1String("CJK")))
        font.setFamilies({QStringLiteral("DejaVu Sans"), f.family});
    else
        font.setFamilies({f.family, QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(f.size);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    return font;
}

void paintObject(QPainter& p, const ReportObject& o, const QRectF& rectMm, const QString& text,
                 double k) {
    const QRectF r = toDevice(rectMm, k);
    switch (o.kind) {
    case ObjectKind::Text: {
        if (o.fill.isValid())
            p.fillRect(r, o.fill);
        if (!text.isEmpty()) {
            // In PDF output (files and print jobs) Latin letters and digits come from a Latin
            // font: with the CJK font alone, viewers cannot copy the digits that follow letters
            // (the glyphs print but the text is lost). On screen one font keeps a line even.
            const bool pdf = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Pdf;
            p.setFont(toQFont(o.font, pdf));
            p.setPen(o.color);
            // A little inner room so framed text does not touch its lines.
            const double pad = 0.5 * k;
            p.save();
            p.setClipRect(r);
            p.drawText(r.adjusted(pad, 0, -pad, 0), alignmentFlags(o), text);
            p.restore();
        }
        if (o.frame) {
            p.setPen(penOf(o, k));
            if (o.frame & FrameLeft)
                p.drawLine(r.topLeft(), r.bottomLeft());
            if (o.frame & FrameTop)
                p.drawLine(r.topLeft(), r.topRight());
            if (o.frame & FrameRight)
                p.drawLine(r.topRight(), r.bottomRight());
            if (o.frame & FrameBottom)
                p.drawLine(r.bottomLeft(), r.bottomRight());
        }
        break;
    }
    case ObjectKind::Line:
        p.setPen(penOf(o, k));
        p.drawLine(r.topLeft(), r.topLeft() + QPointF(r.width(), r.height()));
        break;
    case ObjectKind::Box:
        p.setPen(penOf(o, k));
        p.setBrush(o.fill.isValid() ? QBrush(o.fill) : Qt::NoBrush);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
        break;
    case ObjectKind::Picture: {
        const QImage image = QImage::fromData(o.picture);
        if (image.isNull())
            break;
        QSizeF size = image.size();
        size.scale(r.size(), Qt::KeepAspectRatio);
        const QRectF target(r.center() - QPointF(size.width() / 2, size.height() / 2), size);
        p.drawImage(target, image);
        break;
    }
    }
}

void paintPage(QPainter& p, const PreparedPage& page, double k) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& item : page.items)
        paintObject(p, *item.object, item.rect, item.text, k);
}

} // namespace vadu::report
