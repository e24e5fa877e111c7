/*
 * Converts report templates to and from their stored XML form, checking and bounding everything it
 * reads. writeTemplate emits the root with a version, then the page, the dataset list and the
 * bands with their objects. readTemplate walks the same structure with a QXmlStreamReader. It uses
 * Attrs to parse and range-check each attribute and readObject for each object, and bad throws
 * ReportError at the first problem found. The band and object name tables serve both directions,
 * so element and type names written are the ones read back.
 */
#include "framework/report/ReportXml.h"

#include "framework/report/ReportError.h"

#include <QBuffer>
#include <QImage>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace vadu::report {

namespace {

// Written as the document element and required as the first element on reading.
const char* const kRoot = "vaduReport";
// Bounds every coordinate, object size, band height and page dimension that is read.
constexpr double kMaxMm = 5000; // no page or object is larger than five metres
constexpr int kMaxBands = 500;
// Counts objects across all bands of one template, since the reader's counter is not reset per
// band.
constexpr int kMaxObjects = 20000;

// Band types in their stored spelling; a type missing here gets an empty name on writing and is
// refused on reading.
const std::pair<BandType, const char*> kBandNames[] = {
    {BandType::ReportTitle, "ReportTitle"},   {BandType::PageHeader, "PageHeader"},
    {BandType::ColumnHeader, "ColumnHeader"}, {BandType::GroupHeader, "GroupHeader"},
    {BandType::MasterData, "MasterData"},     {BandType::GroupFooter, "GroupFooter"},
    {BandType::PageFooter, "PageFooter"},     {BandType::Summary, "Summary"}};

const std::pair<ObjectKind, const char*> kObjectNames[] = {{ObjectKind::Text, "text"},
                                                           {ObjectKind::Line, "line"},
                                                           {ObjectKind::Box, "box"},
                                                           {ObjectKind::Picture, "picture"}};

// Ten significant digits with trailing zeros dropped: 0.2 gives "0.2" and 12345.678901 gives
// "12345.6789".
QString num(double v) {
    return QString::number(v, 'g', 10);
}

// These exact strings are the only ones Attrs::flag accepts.
QString boolText(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// Prefixes the detail with the format-error message; it never returns.
[[noreturn]] void bad(const QString& what) {
    throw ReportError(QStringLiteral("报表模板格式错误: %1").arg(what));
}

// Attribute access with checks; `where` names the element for the message.
class Attrs {
public:
    // The attributes are held by reference, so callers first copy r.attributes() into a local that
    // outlives this object.
    Attrs(const QXmlStreamAttributes& a, QString where) : a_(a), where_(std::move(where)) {}

    // An absent attribute gives def; a present but empty one gives an empty string, not def.
    QString text(const char* name, const QString& def = QString()) const {
        return a_.hasAttribute(QLatin1String(name)) ? a_.value(QLatin1String(name)).toString()
                                                    : def;
    }
    // An absent attribute gives def without a range check. A present one must parse, be finite and
    // lie within min and max inclusive. Otherwise the raw value goes into the refusal.
    double number(const char* name, double def, double min, double max) const {
        if (!a_.hasAttribute(QLatin1String(name)))
            return def;
        bool ok = false;
        const double v = a_.value(QLatin1String(name)).toDouble(&ok);
        if (!ok || !std::isfinite(v) || v < min || v > max)
            bad(QStringLiteral("%1的属性%2的值\"%3\"无效")
                    .arg(where_, QLatin1String(name), a_.value(QLatin1String(name))));
        return v;
    }
    // Parsed as a number, so the same range applies. Fractions are then refused: "2.0" gives 2,
    // "2.5" is refused.
    int integer(const char* name, int def, int min, int max) const {
        const double v = number(name, def, min, max);
        if (v != std::floor(v))
            bad(QStringLiteral("%1的属性%2应为整数").arg(where_, QLatin1String(name)));
        return int(v);
    }
    // Only exact, case-sensitive "true" or "false" is accepted; "1" or "True" is refused.
    bool flag(const char* name, bool def) const {
        if (!a_.hasAttribute(QLatin1String(name)))
            return def;
        const auto v = a_.value(QLatin1String(name));
        if (v == QLatin1String("true"))
            return true;
        if (v == QLatin1String("false"))
            return false;
        bad(QStringLiteral("%1的属性%2应为true或false").arg(where_, QLatin1String(name)));
    }
    // An absent attribute gives def. An empty value gives an invalid QColor, which is how a
    // missing fill is stored. Anything else must be a colour QColor::fromString understands.
    QColor color(const char* name, const QColor& def) const {
        if (!a_.hasAttribute(QLatin1String(name)))
            return def;
        const QString v = a_.value(QLatin1String(name)).toString();
        if (v.isEmpty())
            return QColor();
        QColor c = QColor::fromString(v);
        if (!c.isValid())
            bad(QStringLiteral("%1的颜色\"%2\"无效").arg(where_, v));
        return c;
    }

private:
    const QXmlStreamAttributes& a_;
    QString where_;
};

// Any value but Center or Right is written as "left", matching the reader's default.
const char* hAlignName(HAlign a) {
    return a == HAlign::Center ? "center" : a == HAlign::Right ? "right" : "left";
}
// Any value but Top or Bottom is written as "center", matching the reader's default.
const char* vAlignName(VAlign a) {
    return a == VAlign::Top ? "top" : a == VAlign::Bottom ? "bottom" : "center";
}

void writeObject(QXmlStreamWriter& w, const ReportObject& o) {
    for (const auto& [kind, name] : kObjectNames)
        if (kind == o.kind)
            w.writeStartElement(QLatin1String(name));
    if (!o.name.isEmpty())
        w.writeAttribute(QStringLiteral("name"), o.name);
    w.writeAttribute(QStringLiteral("x"), num(o.rect.x()));
    w.writeAttribute(QStringLiteral("y"), num(o.rect.y()));
    w.writeAttribute(QStringLiteral("width"), num(o.rect.width()));
    w.writeAttribute(QStringLiteral("height"), num(o.rect.height()));
    w.writeAttribute(QStringLiteral("lineWidth"), num(o.lineWidth));
    w.writeAttribute(QStringLiteral("color"), o.color.name());
    // An invalid fill is left out, so reading gives the default invalid colour again.
    if (o.fill.isValid())
        w.writeAttribute(QStringLiteral("fill"), o.fill.name());
    // Font, alignment and format attributes exist only for text objects. The text goes in as the
    // element body, a picture as Base64, and lines and boxes have an empty body.
    if (o.kind == ObjectKind::Text) {
        w.writeAttribute(QStringLiteral("fontFamily"), o.font.family);
        w.writeAttribute(QStringLiteral("fontSize"), num(o.font.size));
        w.writeAttribute(QStringLiteral("bold"), boolText(o.font.bold));
        w.writeAttribute(QStringLiteral("italic"), boolText(o.font.italic));
        w.writeAttribute(QStringLiteral("underline"), boolText(o.font.underline));
        w.writeAttribute(QStringLiteral("hAlign"), QLatin1String(hAlignName(o.hAlign)));
        w.writeAttribute(QStringLiteral("vAlign"), QLatin1String(vAlignName(o.vAlign)));
        w.writeAttribute(QStringLiteral("wordWrap"), boolText(o.wordWrap));
        // Written only when set, since the reader defaults it to false.
        if (o.grow)
            w.writeAttribute(QStringLiteral("grow"), boolText(o.grow));
        w.writeAttribute(QStringLiteral("decimals"), QString::number(o.decimals));
        w.writeAttribute(QStringLiteral("frame"), QString::number(o.frame));
        w.writeCharacters(o.text);
    } else if (o.kind == ObjectKind::Picture) {
        w.writeCharacters(QString::fromLatin1(o.picture.toBase64()));
    }
    w.writeEndElement();
}

ReportObject readObject(QXmlStreamReader& r, ObjectKind kind, const QString& where) {
    const QXmlStreamAttributes attributes = r.attributes();
    const Attrs a(attributes, where);
    ReportObject o;
    o.kind = kind;
    o.name = a.text("name");
    // Only a line may have a negative width or height; other kinds need sizes from 0 to kMaxMm.
    o.rect = QRectF(a.number("x", 0, -kMaxMm, kMaxMm), a.number("y", 0, -kMaxMm, kMaxMm),
                    a.number("width", 0, kind == ObjectKind::Line ? -kMaxMm : 0, kMaxMm),
                    a.number("height", 0, kind == ObjectKind::Line ? -kMaxMm : 0, kMaxMm));
    o.lineWidth = a.number("lineWidth", 0.2, 0, 20);
    o.color = a.color("color", Qt::black);
    // An empty colour attribute yields an invalid colour, which is replaced by black, so an
    // object's colour is never invalid.
    if (!o.color.isValid())
        o.color = Qt::black;
    o.fill = a.color("fill", QColor());
    if (kind == ObjectKind::Text) {
        o.font.family = a.text("fontFamily", o.font.family);
        o.font.size = a.number("fontSize", 10, 1, 400);
        o.font.bold = a.flag("bold", false);
        o.font.italic = a.flag("italic", false);
        o.font.underline = a.flag("underline", false);
        const QString h = a.text("hAlign", QStringLiteral("left"));
        if (h == QLatin1String("left"))
            o.hAlign = HAlign::Left;
        else if (h == QLatin1String("center"))
            o.hAlign = HAlign::Center;
        else if (h == QLatin1String("right"))
            o.hAlign = HAlign::Right;
        else
            bad(QStringLiteral("%1的对齐方式\"%2\"无效").arg(where, h));
        const QString v = a.text("vAlign", QStringLiteral("center"));
        if (v == QLatin1String("top"))
            o.vAlign = VAlign::Top;
        else if (v == QLatin1String("center"))
            o.vAlign = VAlign::Center;
        else if (v == QLatin1String("bottom"))
            o.vAlign = VAlign::Bottom;
        else
            bad(QStringLiteral("%1的对齐方式\"%2\"无效").arg(where, v));
        o.wordWrap = a.flag("wordWrap", false);
        o.grow = a.flag("grow", false);
        // Ranges from -1 to 10 with -1 as the default.
        o.decimals = a.integer("decimals", -1, -1, 10);
        o.frame = a.integer("frame", 0, 0, FrameAll);
    }
    // Reads the body up to the end tag and treats any child element as an error, so each object
    // element must be a leaf. The reader then stands past the end tag for the caller's next
    // readNextStartElement.
    const QString body = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    if (r.hasError())
        bad(QStringLiteral("%1: %2").arg(where, r.errorString()));
    if (kind == ObjectKind::Text) {
        o.text = body;
    } else if (kind == ObjectKind::Picture && !body.trimmed().isEmpty()) {
        auto decoded = QByteArray::fromBase64Encoding(body.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || QImage::fromData(*decoded).isNull())
            bad(QStringLiteral("%1的图片数据无效").arg(where));
        o.picture = *decoded;
    }
    return o;
}

// Skips the rest of the element with any children, so unknown children of page or dataSet elements
// pass without error.
void skipToEnd(QXmlStreamReader& r) {
    r.skipCurrentElement();
}

} // namespace

// Empty for a type missing from kBandNames.
QString bandTypeName(BandType type) {
    for (const auto& [t, name] : kBandNames)
        if (t == type)
            return QLatin1String(name);
    return {};
}

// A caption per band type; a value outside the enum gives an empty string.
QString bandTypeCaption(BandType type) {
    switch (type) {
    case BandType::ReportTitle:
        return QStringLiteral("报表标题");
    case BandType::PageHeader:
        return QStringLiteral("页眉");
    case BandType::ColumnHeader:
        return QStringLiteral("列标题");
    case BandType::GroupHeader:
        return QStringLiteral("分组头");
    case BandType::MasterData:
        return QStringLiteral("主数据");
    case BandType::GroupFooter:
        return QStringLiteral("分组尾");
    case BandType::PageFooter:
        return QStringLiteral("页脚");
    case BandType::Summary:
        return QStringLiteral("报表合计");
    }
    return {};
}

// Elements come in the order page, dataSets, bands, which the reader accepts in any order.
// Optional attributes are left out when empty or false, and the reader's defaults restore them.
QByteArray writeTemplate(const ReportTemplate& report) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QXmlStreamWriter w(&buffer);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QLatin1String(kRoot));
    w.writeAttribute(QStringLiteral("version"), QString::number(ReportTemplate::kFormatVersion));
    w.writeStartElement(QStringLiteral("page"));
    w.writeAttribute(QStringLiteral("width"), num(report.pageWidth));
    w.writeAttribute(QStringLiteral("height"), num(report.pageHeight));
    w.writeAttribute(QStringLiteral("marginLeft"), num(report.marginLeft));
    w.writeAttribute(QStringLiteral("marginTop"), num(report.marginTop));
    w.writeAttribute(QStringLiteral("marginRight"), num(report.marginRight));
    w.writeAttribute(QStringLiteral("marginBottom"), num(report.marginBottom));
    if (report.continuous)
        w.writeAttribute(QStringLiteral("continuous"), boolText(report.continuous));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("dataSets"));
    for (const DataSetRef& d : report.dataSets) {
        w.writeStartElement(QStringLiteral("dataSet"));
        w.writeAttribute(QStringLiteral("name"), d.name);
        w.writeAttribute(QStringLiteral("userName"), d.userName);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("bands"));
    for (const ReportBand& b : report.bands) {
        w.writeStartElement(QStringLiteral("band"));
        w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
        w.writeAttribute(QStringLiteral("height"), num(b.height));
        if (!b.dataSet.isEmpty())
            w.writeAttribute(QStringLiteral("dataSet"), b.dataSet);
        if (!b.dataSetName.isEmpty())
            w.writeAttribute(QStringLiteral("dataSetName"), b.dataSetName);
        if (!b.condition.isEmpty())
            w.writeAttribute(QStringLiteral("condition"), b.condition);
        if (b.startNewPage)
            w.writeAttribute(QStringLiteral("startNewPage"), boolText(true));
        for (const ReportObject& o : b.objects)
            writeObject(w, o);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

ReportTemplate readTemplate(const QByteArray& data) {
    ReportTemplate t;
    // Whitespace-only data counts as empty and returns a default-constructed template without any
    // checks.
    if (data.trimmed().isEmpty())
        return t;
    QXmlStreamReader r(data);
    // The first element must exist and be the root; a parse error's text goes into the message.
    if (!r.readNextStartElement())
        bad(QStringLiteral("不是本系统的报表模板 (%1)")
                .arg(r.hasError() ? r.errorString() : QStringLiteral("内容为空")));
    if (r.name() != QLatin1String(kRoot))
        bad(QStringLiteral("不是本系统的报表模板"));
    {
        const QXmlStreamAttributes attributes = r.attributes();
        if (!attributes.hasAttribute(QStringLiteral("version")))
            bad(QStringLiteral("缺少版本号"));
        bool ok = false;
        const int version = attributes.value(QStringLiteral("version")).toInt(&ok);
        if (!ok || version < 1)
            bad(QStringLiteral("版本号\"%1\"无效")
                    .arg(attributes.value(QStringLiteral("version"))));
        // A newer version throws its own message, without the format-error prefix, asking for an
        // upgrade.
        if (version > ReportTemplate::kFormatVersion)
            throw ReportError(
                QStringLiteral("报表模板的版本[%1]高于本程序支持的版本[%2],请升级程序")
                    .arg(version)
                    .arg(ReportTemplate::kFormatVersion));
    }
    // Whatever a default template holds is dropped, so only stored datasets and bands remain.
    t.dataSets.clear();
    t.bands.clear();
    int objects = 0;
    // Top-level elements may come in any order and repeat. A later page overrides an earlier one,
    // and further dataSets or bands elements append. Any other element is refused.
    while (r.readNextStartElement()) {
        const auto name = r.name();
        if (name == QLatin1String("page")) {
            const QXmlStreamAttributes attributes = r.attributes();
            const Attrs a(attributes, QStringLiteral("页面"));
            t.pageWidth = a.number("width", 210, 20, kMaxMm);
            t.pageHeight = a.number("height", 297, 20, kMaxMm);
            // Margins may be at most a third of the page dimension just read, so width must come
            // before them. A page 80 wide allows side margins up to about 26.67.
            t.marginLeft = a.number("marginLeft", 10, 0, t.pageWidth / 3);
            t.marginRight = a.number("marginRight", 10, 0, t.pageWidth / 3);
            t.marginTop = a.number("marginTop", 10, 0, t.pageHeight / 3);
            t.marginBottom = a.number("marginBottom", 10, 0, t.pageHeight / 3);
            t.continuous = a.flag("continuous", false);
            skipToEnd(r);
        } else if (name == QLatin1String("dataSets")) {
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("dataSet"))
                    bad(QStringLiteral("数据集列表中有未知内容<%1>").arg(r.name()));
                const QXmlStreamAttributes attributes = r.attributes();
                const Attrs a(attributes, QStringLiteral("数据集"));
                // Missing attributes give empty names; duplicates are kept as read.
                t.dataSets.push_back({a.text("name"), a.text("userName")});
                skipToEnd(r);
            }
        } else if (name == QLatin1String("bands")) {
            while (r.readNextStartElement()) {
                if (r.name() != QLatin1String("band"))
                    bad(QStringLiteral("报表带列表中有未知内容<%1>").arg(r.name()));
                // Checked before adding, so at most kMaxBands bands are read.
                if (int(t.bands.size()) >= kMaxBands)
                    bad(QStringLiteral("报表带过多"));
                // The band's 1-based position names it in every message about it and its objects.
                const QString where = QStringLiteral("第%1个报表带").arg(t.bands.size() + 1);
                const QXmlStreamAttributes attributes = r.attributes();
                const Attrs a(attributes, where);
                ReportBand b;
                const QString type = a.text("type");
                bool known = false;
                for (const auto& [bt, bn] : kBandNames) {
                    if (type == QLatin1String(bn)) {
                        b.type = bt;
                        known = true;
                    }
                }
                if (!known)
                    bad(QStringLiteral("%1的类型\"%2\"未知").arg(where, type));
                // A band without a height gets 8.
                b.height = a.number("height", 8, 0, kMaxMm);
                b.dataSet = a.text("dataSet");
                b.dataSetName = a.text("dataSetName");
                b.condition = a.text("condition");
                b.startNewPage = a.flag("startNewPage", false);
                // Every child must be a known object kind; readObject consumes the whole element.
                while (r.readNextStartElement()) {
                    bool kindKnown = false;
                    for (const auto& [kind, kn] : kObjectNames) {
                        if (r.name() == QLatin1String(kn)) {
                            kindKnown = true;
                            if (++objects > kMaxObjects)
                                bad(QStringLiteral("报表对象过多"));
                            b.objects.push_back(readObject(r, kind,
                                                           QStringLiteral("%1的第%2个对象")
                                                               .arg(where)
                                                               .arg(b.objects.size() + 1)));
                        }
                    }
                    if (!kindKnown)
                        bad(QStringLiteral("%1中有未知对象<%2>").arg(where, r.name()));
                }
                t.bands.push_back(std::move(b));
            }
        } else {
            bad(QStringLiteral("未知内容<%1>").arg(name));
        }
    }
    // readNextStartElement also stops on a parse error, such as an unclosed tag, so the error
    // surfaces here.
    if (r.hasError())
        bad(r.errorString());
    return t;
}

} // namespace vadu::report
