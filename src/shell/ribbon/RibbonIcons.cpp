/*
 * Paints the ribbon's icons at run time with QPainter and maps action and menu names to theme icon
 * names. tilePixmap draws a coloured rounded tile with one centred glyph, and glyphTile gathers
 * such tiles at four sizes into an icon. tabImage picks a glyph and colour by image index.
 * entryIcon passes a tile of a text's first character to framework::themeIcon together with a
 * theme name. toolIcon draws the ToolIcon pictures as vector paths at 16 and 24 pixels. Each
 * drawing starts on a transparent canvas and places points as fractions of the size, so one
 * routine serves every size.
 */
#include "shell/ribbon/RibbonIcons.h"

#include "framework/ThemeIcons.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vadu::shell {

namespace {

// Draws one tile: a rounded rectangle shaded from a lighter to a darker form of the colour, a
// translucent white gloss, then the glyph with a shadow.
QPixmap tilePixmap(int size, const QString& glyph, const QColor& colour) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The half-pixel inset puts the 1-pixel pen on whole pixels, so the border stays crisp after
    // antialiasing.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(110));
    p.setPen(QPen(colour.darker(135), 1));
    p.setBrush(g);
    // The corner radius grows with the tile: 4 pixels at size 24, 8 at size 48.
    p.drawRoundedRect(r, size / 6.0, size / 6.0);
    // A soft highlight over the upper half.
    QPainterPath gloss;
    // The gloss covers about the upper half. At size 32 it is the rectangle (2, 2, 28, 15) with
    // radius 4.
    gloss.addRoundedRect(QRectF(2, 2, size - 4, size / 2.0 - 1), size / 8.0, size / 8.0);
    p.fillPath(gloss, QColor(255, 255, 255, 55));
    if (!glyph.isEmpty()) {
        QFont f;
        // Several families are listed so that a font able to show CJK glyphs is found on more
        // systems.
        f.setFamilies({"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei", "SimSun"});
        // The glyph is 58% of the tile. At size 32, int(18.56) gives 18 pixels.
        f.setPixelSize(int(size * 0.58));
        f.setBold(true);
        p.setFont(f);
        // A translucent black copy one pixel down and right is drawn first, then the white glyph
        // over it, giving a soft shadow.
        p.setPen(QColor(0, 0, 0, 60));
        p.drawText(r.translated(1, 1), Qt::AlignCenter, glyph);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, glyph);
    }
    return pm;
}

// A size×size pixmap filled with transparency, so the shapes drawn on it keep clear corners.
QPixmap canvas(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// Arrow pictures of the record navigation: a bar at the end for first/last.
QPixmap arrowPixmap(int size, bool forward, bool toEnd) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath tri;
    // The forward triangle points right with its tip at 0.72 of the width. The backward one
    // mirrors it, with its tip at 0.28.
    if (forward) {
        tri.moveTo(s * 0.30, s * 0.22);
        tri.lineTo(s * 0.72, s * 0.50);
        tri.lineTo(s * 0.30, s * 0.78);
    } else {
        tri.moveTo(s * 0.70, s * 0.22);
        tri.lineTo(s * 0.28, s * 0.50);
        tri.lineTo(s * 0.70, s * 0.78);
    }
    tri.closeSubpath();
    QLinearGradient g(0, 0, 0, s);
    g.setColorAt(0, QColor("#5aa0e6"));
    g.setColorAt(1, QColor("#1f5fae"));
    p.setPen(QPen(QColor("#174a88"), 1));
    p.setBrush(g);
    p.drawPath(tri);
    if (toEnd) {
        // The end bar sits just past the tip, from 0.74 to 0.86 forward or from 0.14 to 0.26
        // backward, and is drawn with the same pen and gradient.
        const double x = forward ? s * 0.74 : s * 0.14;
        p.drawRect(QRectF(x, s * 0.22, s * 0.12, s * 0.56));
    }
    return pm;
}

QPixmap gearPixmap(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    const double outer = size * 0.46, inner = size * 0.34;
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen steps of π/8 each alternate between the outer and the inner radius. Even steps make
    // the 8 teeth and odd steps the gaps. Each step's first lineTo draws the radial edge where the
    // radius changes.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = (i * M_PI) / teeth, a1 = ((i + 1) * M_PI) / teeth;
        const double rad = (i % 2 == 0) ? outer : inner;
        const QPointF p0 = c + QPointF(rad * std::cos(a0), rad * std::sin(a0));
        const QPointF p1 = c + QPointF(rad * std::cos(a1), rad * std::sin(a1));
        if (i == 0)
            gear.moveTo(p0);
        else
            gear.lineTo(p0);
        gear.lineTo(p1);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, size * 0.14, size * 0.14);
    p.setPen(QPen(QColor("#4b5563"), 1));
    p.setBrush(QColor("#8f9bab"));
    // Subtracting the hole leaves the centre transparent instead of painting over it.
    p.drawPath(gear.subtracted(hole));
    return pm;
}

QPixmap warningPixmap(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    QPainterPath tri;
    tri.moveTo(s * 0.5, s * 0.08);
    tri.lineTo(s * 0.95, s * 0.90);
    tri.lineTo(s * 0.05, s * 0.90);
    tri.closeSubpath();
    p.setPen(QPen(QColor("#b7791f"), 1));
    p.setBrush(QColor("#f6c343"));
    p.drawPath(tri);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#5b3a06"));
    // The bar and dot of the exclamation mark are drawn without an outline in a dark colour on the
    // yellow triangle.
    p.drawRoundedRect(QRectF(s * 0.45, s * 0.32, s * 0.10, s * 0.34), 1, 1);
    p.drawEllipse(QPointF(s * 0.5, s * 0.76), s * 0.06, s * 0.06);
    return pm;
}

QPixmap lockPixmap(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The pen width is 10% of the size, so the shackle's thickness scales with the icon.
    p.setPen(QPen(QColor("#6b7280"), s * 0.10));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. 0 to 180 × 16 draws the upper half of the
    // shackle, and the two short lines extend its legs down to the body.
    p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.50), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.33), QPointF(s * 0.28, s * 0.45));
    p.drawLine(QPointF(s * 0.72, s * 0.33), QPointF(s * 0.72, s * 0.45));
    QLinearGradient g(0, s * 0.42, 0, s);
    g.setColorAt(0, QColor("#f4c04e"));
    g.setColorAt(1, QColor("#c98a12"));
    p.setPen(QPen(QColor("#9a6a0c"), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.42, s * 0.68, s * 0.50), 2, 2);
    p.setBrush(QColor("#5b3a06"));
    p.setPen(Qt::NoPen);
    // The keyhole is a dark dot in the body's centre, drawn without an outline.
    p.drawEllipse(QPointF(s * 0.5, s * 0.62), s * 0.07, s * 0.07);
    return pm;
}

QPixmap closePixmap(int size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    p.setPen(QPen(QColor("#c0392b"), s * 0.12, Qt::SolidLine, Qt::RoundCap));
    // The arc starts at 120° and sweeps 300°, ending at 60°. The open 60° gap is centred on the
    // top, where the vertical line stands.
    p.drawArc(QRectF(s * 0.16, s * 0.18, s * 0.68, s * 0.68), 120 * 16, 300 * 16);
    p.drawLine(QPointF(s * 0.5, s * 0.08), QPointF(s * 0.5, s * 0.48));
    return pm;
}

} // namespace

QIcon glyphTile(const QString& glyph, const QColor& colour) {
    QIcon icon;
    // Four sizes let QIcon take the closest pixmap for large buttons, small buttons and menus
    // without scaling one picture.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(tilePixmap(size, glyph, colour));
    return icon;
}

QString entryIconName(const QString& action) {
    // Chosen from the packaged theme (framework/ThemeIcons.h) to fit each entry's meaning.
    static const QHash<QString, QString> names = {
        {u"actKRRC"_s, u"secure-card"_s},
        {u"actKRLC"_s, u"system-log-out"_s},
        {u"actWLCKR"_s, u"edit-clear"_s},
        {u"actSPKD"_s, u"flag-green"_s},
        {u"actCDKD"_s, u"go-home"_s},
        {u"actCSXS"_s, u"view-barcode"_s},
        {u"actXDJZ"_s, u"view-financial-payment-mode"_s},
        {u"actFJZ"_s, u"edit-undo"_s},
        {u"actSJGM"_s, u"list-add-user"_s},
        {u"actSJXF"_s, u"task-complete"_s},
        {u"actXFMX"_s, u"view-list-details"_s},
        {u"actSJJG"_s, u"view-currency-list"_s},
        {u"actCDYY"_s, u"view-calendar-day"_s},
        {u"actSJYY"_s, u"appointment-new"_s},
        {u"actCWGZY"_s, u"object-locked"_s},
        {u"actZYJL"_s, u"view-history"_s},
        {u"actCZKHY"_s, u"view-bank-account-savings"_s},
        {u"actJCKHY"_s, u"view-calendar-tasks"_s},
        {u"actSDKHY"_s, u"view-calendar-week"_s},
        {u"actHYCK"_s, u"system-search"_s},
        {u"actKCZ"_s, u"view-bank-account"_s},
        {u"actKWH"_s, u"configure"_s},
        {u"actKZZ"_s, u"view-financial-transfer"_s},
        {u"actJFDH"_s, u"rating"_s},
        {u"actHYQJ"_s, u"user-away"_s},
        {u"actHYJCZL"_s, u"accessories-dictionary"_s},
        {u"actJFLP"_s, u"emblem-favorite"_s},
        {u"actRSDA"_s, u"x-office-address-book"_s},
        {u"actYGQJ"_s, u"user-away-extended"_s},
        {u"actRSYD"_s, u"transform-move"_s},
        {u"actYGLZ"_s, u"list-remove-user"_s},
        {u"actYGJC"_s, u"games-achievements"_s},
        {u"actBMZL"_s, u"network-workgroup"_s},
        {u"actJCZL"_s, u"view-catalog"_s},
        {u"actSPXM"_s, u"package-x-generic"_s},
        {u"actJFRule"_s, u"chronometer"_s},
        {u"actCGDD"_s, u"document-edit"_s},
        {u"actYFZW"_s, u"view-loan"_s},
        {u"actCGRK"_s, u"archive-insert"_s},
        {u"actTLRK"_s, u"document-revert"_s},
        {u"actPYRK"_s, u"list-add"_s},
        {u"actCGTH"_s, u"go-previous-view"_s},
        {u"actLLCK"_s, u"archive-extract"_s},
        {u"actPKCK"_s, u"list-remove"_s},
        {u"actCKDB"_s, u"folder-sync"_s},
        {u"actKCYJ"_s, u"dialog-warning"_s},
        {u"actSPKC"_s, u"view-stock-account"_s},
        {u"actPDZY"_s, u"task-accepted"_s},
        {u"actMonthStock"_s, u"view-calendar-month"_s},
        {u"actXMZL"_s, u"view-categories"_s},
        {u"actCKZL"_s, u"repository"_s},
        {u"actGYSZL"_s, u"x-office-contact"_s},
        {u"actGYSPrice"_s, u"taxes-finances"_s},
        {u"actYYRiBaoBiao"_s, u"office-chart-bar"_s},
        {u"actYYHuiZongBaoBiao"_s, u"office-chart-pie"_s},
        {u"actYYDuiBiBaoBiao"_s, u"office-chart-line"_s},
        {u"actYYShouYinJiaoBan"_s, u"system-switch-user"_s},
        {u"actYYXiangMuXiaoShou"_s, u"view-list-text"_s},
        {u"actYYXiangMuDuiBi"_s, u"office-chart-bar-stacked"_s},
        {u"actYYTuiXiaoTc"_s, u"view-income-categories"_s},
        {u"actYYXiangMuZengSong"_s, u"get-hot-new-stuff"_s},
        {u"actYYXiangMuQuXiao"_s, u"dialog-cancel"_s},
        {u"actYYJCFX"_s, u"view-statistics"_s},
        {u"actCWSSPH"_s, u"view-financial-forecast"_s},
        {u"actYYYaJinMingXi"_s, u"wallet-open"_s},
        {u"actHYCzJzMx"_s, u"office-chart-area"_s},
        {u"actHYChongZhiXiaoFei"_s, u"view-expenses-categories"_s},
        {u"actHYTJFX"_s, u"office-chart-ring"_s},
        {u"actHYDiDianFenXi"_s, u"view-calendar-list"_s},
        {u"actHYCheckDetail"_s, u"view-documents-finances"_s},
        {u"actHYMonthXF"_s, u"office-chart-area-stacked"_s},
        {u"actCardTypeFLFX"_s, u"office-chart-polar"_s},
        {u"actCardTypeCzXf"_s, u"office-chart-bar-percentage"_s},
        {u"actCardTypeSLBB"_s, u"office-chart-area-percentage"_s},
        {u"actHRRenShiTongJiFenXi"_s, u"system-users"_s},
        {u"actHRYGLiZhiFenXI"_s, u"office-chart-line-stacked"_s},
        {u"actGroup"_s, u"user-group-properties"_s},
        {u"actUser"_s, u"user-properties"_s},
        {u"actOperLog"_s, u"utilities-log-viewer"_s},
        {u"actSysSet"_s, u"view-calendar-upcoming-events"_s},
        {u"actRemind"_s, u"preferences-desktop-notification"_s},
        {u"actComPany"_s, u"preferences-system"_s},
        {u"actJiChuZL"_s, u"view-table-of-contents-ltr"_s},
        {u"actCWGZL"_s, u"folder-locked"_s},
        {u"actSPZL"_s, u"flag-blue"_s},
        {u"actCDZL"_s, u"user-home"_s},
        {u"actDanJuRule"_s, u"format-list-ordered"_s},
        {u"actBanCi"_s, u"player-time"_s},
        {u"actJSFS"_s, u"skrooge_credit_card"_s},
        {u"actSysInit"_s, u"system-reboot"_s},
        {u"actTongYongInfo"_s, u"dialog-information"_s},
        {u"actwnl"_s, u"view-calendar"_s},
        {u"actjsq"_s, u"accessories-calculator"_s},
        {u"acthmgs"_s, u"phone"_s},
    };
    // QHash::value gives an empty string for an action name not in the table.
    return names.value(action);
}

QString menuIconName(const QString& menu) {
    static const QHash<QString, QString> names = {
        {u"私教管理"_s, u"meeting-organizer"_s},
        {u"预订管理"_s, u"view-pim-calendar"_s},
    };
    // Names not in the table give an empty string.
    return names.value(menu);
}

QIcon entryIcon(const QString& themeName, const QString& text, const QColor& colour) {
    // Only the text's first character goes on the tile; empty text gives a plain tile.
    return framework::themeIcon(themeName, glyphTile(text.left(1), colour));
}

QColor tabColour(int tabIndex) {
    static const std::array<QColor, 6> colours = {
        QColor("#2f7fd1"), QColor("#d9822b"), QColor("#3a9e6f"),
        QColor("#8a5cc2"), QColor("#c0504d"), QColor("#4f6b8a"),
    };
    // qBound clamps the index: -3 uses the first colour and 8 uses the sixth.
    return colours[std::size_t(qBound(0, tabIndex, int(colours.size()) - 1))];
}

QIcon tabImage(int imageIndex) {
    // Image indexes in use: 0 members, 16 business reports, 19 personnel reports,
    // 20 personnel, 21 front desk, 22 training and lockers, 31 items and member reports,
    // 32 stock, 33 administration, 34 tools.
    struct Image {
        // The image index that tabImage compares with its argument.
        int index;
        // The one character drawn on the tile.
        const char* glyph;
        // The index passed to tabColour for the tile's colour.
        int tab;
    };
    static const Image images[] = {{0, "会", 1},  {16, "营", 4}, {19, "人", 4}, {20, "人", 2},
                                   {21, "台", 0}, {22, "私", 0}, {31, "项", 3}, {32, "库", 3},
                                   {33, "系", 5}, {34, "具", 5}};
    for (const Image& i : images) {
        if (i.index == imageIndex)
            return glyphTile(QString::fromUtf8(i.glyph), tabColour(i.tab));
    }
    // An unknown image index gives a plain tile in the sixth colour.
    return glyphTile(QString(), tabColour(5));
}

QIcon toolIcon(ToolIcon which) {
    QIcon icon;
    // Only 16 and 24 pixels are drawn, the sizes of the toolbar and menu pictures.
    for (int size : {16, 24}) {
        switch (which) {
        case ToolIcon::First:
            icon.addPixmap(arrowPixmap(size, false, true));
            break;
        case ToolIcon::Previous:
            icon.addPixmap(arrowPixmap(size, false, false));
            break;
        case ToolIcon::Next:
            icon.addPixmap(arrowPixmap(size, true, false));
            break;
        case ToolIcon::Last:
            icon.addPixmap(arrowPixmap(size, true, true));
            break;
        case ToolIcon::Settings:
            icon.addPixmap(gearPixmap(size));
            break;
        case ToolIcon::Warning:
            icon.addPixmap(warningPixmap(size));
            break;
        case ToolIcon::Lock:
            icon.addPixmap(lockPixmap(size));
            break;
        case ToolIcon::Close:
            icon.addPixmap(closePixmap(size));
            break;
        }
    }
    return icon;
}

} // namespace vadu::shell
