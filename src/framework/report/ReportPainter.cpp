#include "framework/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPen>
#include <QTextLayout>
#include <algorithm>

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

namespace {

// Text is measured at this resolution: fine enough that rounding plays no part.
constexpr double kMeasureDpi = 1200;
constexpr double kDotsPerMm = kMeasureDpi / 25.4;
// The inner room of a text (paintObject's pad) on each side, and the share of the width kept
// free for devices that draw a little wider than measured.
constexpr double kPadMm = 0.5;
constexpr double kSpare = 0.03;

const QPaintDevice* measureDevice() {
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(qRound(kMeasureDpi / 0.0254));
        img.setDotsPerMeterY(qRound(kMeasureDpi / 0.0254));
        return img;
    }();
    return &device;
}

// Lines of one paragraph (no line breaks in it) at most `width` device units wide.
QStringList layoutParagraph(const QString& text, const QFont& font, double width) {
    QTextLayout layout(text, font, measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

} // namespace

QStringList wrapTextLines(const ReportObject& o, const QString& text, double widthMm) {
    const QFont screen = toQFont(o.font);
    const QFont pdf = toQFont(o.font, true);
    const QFontMetricsF screenMetrics(screen, measureDevice());
    const QFontMetricsF pdfMetrics(pdf, measureDevice());
    const double room = std::max(0.0, (widthMm - 2 * kPadMm) * (1 - kSpare)) * kDotsPerMm;
    // A wrapped line keeps the blanks it broke at; they take no room.
    auto withoutTrailingBlanks = [](QString line) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        return line;
    };
    auto widest = [&](const QString& line) {
        const QString shown = withoutTrailingBlanks(line);
        return std::max(screenMetrics.horizontalAdvance(shown),
                        pdfMetrics.horizontalAdvance(shown));
    };
    QStringList out;
    for (const QString& paragraph : QString(text).replace(u'\r', QString()).split(u'\n')) {
        // Laid out with the screen font; a line that the PDF font draws wider makes the whole
        // paragraph go again on a narrower width.
        double width = room;
        QStringList lines;
        for (int round = 0; round < 5; ++round) {
            lines = layoutParagraph(paragraph, screen, width);
            double worst = 0;
            for (const QString& line : lines)
                worst = std::max(worst, widest(line));
            if (worst <= room || width < kDotsPerMm)
                break;
            width -= worst - room + 1;
        }
        for (const QString& line : lines)
            out << withoutTrailingBlanks(line);
    }
    return out;
}

double textHeightMm(const ReportObject& o, int lines) {
    const QFontMetricsF screen(toQFont(o.font), measureDevice());
    const QFontMetricsF pdf(toQFont(o.font, true), measureDevice());
    const double line = std::max(screen.lineSpacing(), pdf.lineSpacing()) / kDotsPerMm;
    return lines * line + 2 * kPadMm;
}

void paintPage(QPainter& p, const PreparedPage& page, double k) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PreparedItem& item : page.items)
        paintObject(p, *item.object, item.rect, item.text, k);
}

} // namespace vadu::report
