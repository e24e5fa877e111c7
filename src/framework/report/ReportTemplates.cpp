/*
 * Builds report templates in code and keeps a template's list of datasets in step with what its
 * bands and texts use. Small helpers in the anonymous namespace make text and line objects, bands
 * and bracketed field references. listTemplate lays out a generic column list from a dataset's
 * fields and its first row. checkoutReceiptTemplate builds a fixed receipt over four datasets
 * named only by user name. recordUsedDataSets then scans any template's bands and texts against
 * the datasets on offer, adding entries or filling in their names.
 */
#include "framework/report/ReportTemplates.h"

#include "framework/report/ReportExpression.h"

#include <algorithm>

namespace vadu::report {

namespace {

// The defaults give a 9-point, regular, left-aligned text; every other field keeps ReportObject's
// default.
ReportObject text(const QString& content, double x, double y, double w, double h, double size = 9,
                  bool bold = false, HAlign align = HAlign::Left) {
    ReportObject o;
    o.kind = ObjectKind::Text;
    o.text = content;
    o.rect = QRectF(x, y, w, h);
    o.font.size = size;
    o.font.bold = bold;
    o.hAlign = align;
    return o;
}

// A horizontal rule: zero height, w long, drawn 0.2 wide.
ReportObject line(double x, double y, double w) {
    ReportObject o;
    o.kind = ObjectKind::Line;
    o.rect = QRectF(x, y, w, 0);
    o.lineWidth = 0.2;
    return o;
}

// An empty dataSet leaves the band bound to no dataset.
ReportBand band(BandType type, double height, std::vector<ReportObject> objects,
                const QString& dataSet = QString()) {
    ReportBand b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    b.dataSet = dataSet;
    return b;
}

// Gives the bracketed reference a text expands per row; for example ds "A" and label "Qty" give
// [A."Qty"].
QString field(const QString& ds, const QString& label) {
    return QStringLiteral("[%1.\"%2\"]").arg(ds, label);
}

} // namespace

ReportTemplate listTemplate(const ReportDataSet& data, const QString& title) {
    ReportTemplate t;
    const QList<ReportField> fields = data.fields();
    // Each column needs at least 22 units. If the fields need more than the portrait content
    // width, the page turns landscape. For example, 10 fields need 220, which is more than a
    // content width of 190.
    constexpr double kMinColumn = 22;
    if (fields.size() * kMinColumn > t.contentWidth())
        std::swap(t.pageWidth, t.pageHeight); // landscape for wide lists
    // Clamped to at least 1 and to as many columns as fit. Fields past that are left out: 15
    // fields on a content width of 277 give 12 columns. With no fields the loop below never runs.
    const int columns =
        std::max<int>(1, std::min<int>(int(fields.size()), int(t.contentWidth() / kMinColumn)));
    const double width = t.contentWidth() / columns;
    // Bands and texts name the dataset by its user name; the template's entry pairs it with the
    // dataset's own name.
    const QString ds = data.userName();
    t.dataSets.push_back({data.name(), ds});

    t.bands.push_back(band(BandType::ReportTitle, 14,
                           {text(title, 0, 1, t.contentWidth(), 10, 16, true, HAlign::Center)}));
    ReportBand header = band(BandType::ColumnHeader, 8, {});
    ReportBand rows = band(BandType::MasterData, 7, {}, ds);
    // Pins the band to this dataset's name as well as its user name, which recordUsedDataSets also
    // compares.
    rows.dataSetName = data.name();
    ReportBand summary = band(BandType::Summary, 8, {});
    summary.objects.push_back(text(QStringLiteral("共[COUNT(%1)]条").arg(ds), 0, 1, 40, 6));
    for (int i = 0; i < columns && i < fields.size(); ++i) {
        const ReportField& f = fields[i];
        const QString label = f.label.isEmpty() ? f.name : f.label;
        // Only the first row decides whether a column holds numbers, so an empty dataset gives
        // left-aligned columns and no sums.
        const bool number = data.rowCount() > 0 && isNumeric(data.value(0, i));
        const HAlign align = number ? HAlign::Right : HAlign::Left;
        // The header and the data cell share x and width, so each header sits over its column.
        ReportObject h = text(label, i * width, 0, width, 8, 9, true, HAlign::Center);
        h.frame = FrameAll;
        h.fill = QColor(0xee, 0xf1, 0xf6);
        header.objects.push_back(h);
        ReportObject cell = text(field(ds, label), i * width, 0, width, 7, 9, false, align);
        cell.frame = FrameAll;
        // Type 0 stands for no rows; it matches neither floating type, so no decimals are set.
        const int type = data.rowCount() > 0 ? data.value(0, i).typeId() : 0;
        if (type == QMetaType::Double || type == QMetaType::Float)
            cell.decimals = 2; // amounts
        rows.objects.push_back(cell);
        // The first column gets no sum because its slot starts at 0, where the 40-wide count text
        // sits.
        if (number && i > 0) {
            ReportObject sum = text(QStringLiteral("[SUM(%1.\"%2\")]").arg(ds, label), i * width, 1,
                                    width, 6, 9, true, HAlign::Right);
            sum.decimals = 2;
            summary.objects.push_back(sum);
        }
    }
    t.bands.push_back(header);
    t.bands.push_back(rows);
    t.bands.push_back(summary);
    // The page number is centred across the full width and the print date is right-aligned in the
    // last 50 units, both on the same line.
    t.bands.push_back(band(BandType::PageFooter, 8,
                           {text(QStringLiteral("第[Page]页/共[TotalPages]页"), 0, 1,
                                 t.contentWidth(), 6, 9, false, HAlign::Center),
                            text(QStringLiteral("打印日期:[Date]"), t.contentWidth() - 50, 1, 50, 6,
                                 8, false, HAlign::Right)}));
    return t;
}

ReportTemplate checkoutReceiptTemplate() {
    ReportTemplate t;
    t.pageWidth = 80;
    t.pageHeight = 200;
    t.continuous = true; // a roll: the paper is as long as the bill
    // w below is the content width left by these margins; the amount column takes whatever remains
    // after x 58.
    t.marginLeft = t.marginRight = 3;
    t.marginTop = t.marginBottom = 4;
    const double w = t.contentWidth();
    const QString head = QStringLiteral("结账明细");
    const QString bills = QStringLiteral("开单信息");
    const QString lines = QStringLiteral("下单明细");
    const QString pays = QStringLiteral("结账方式");
    // Only user names are known here. recordUsedDataSets replaces an entry with an empty name by
    // the offered dataset's name and user name.
    t.dataSets = {{QString(), head}, {QString(), bills}, {QString(), lines}, {QString(), pays}};

    // The band is 30 high to hold text rows at y 0, 9, 14 and 19 and the rule at y 26.
    t.bands.push_back(band(
        BandType::ReportTitle, 30,
        {text(QStringLiteral("结账单"), 0, 0, w, 8, 14, true, HAlign::Center),
         text(QStringLiteral("单号:") + field(head, QStringLiteral("结账单号")), 0, 9, w, 5),
         text(QStringLiteral("手牌:") + field(bills, QStringLiteral("手牌号")), 0, 14, w / 2, 5),
         text(QStringLiteral("收银:") + field(head, QStringLiteral("结账用户")), w / 2, 14, w / 2,
              5),
         text(QStringLiteral("时间:") + field(head, QStringLiteral("结账时间")), 0, 19, w, 5),
         line(0, 26, w)}));
    // The header x positions 0, 34, 44 and 58 match the item row below, so captions line up with
    // values.
    t.bands.push_back(
        band(BandType::ColumnHeader, 6,
             {text(QStringLiteral("项目"), 0, 0, 34, 5, 9, true),
              text(QStringLiteral("数量"), 34, 0, 10, 5, 9, true, HAlign::Right),
              text(QStringLiteral("单价"), 44, 0, 14, 5, 9, true, HAlign::Right),
              text(QStringLiteral("金额"), 58, 0, w - 58, 5, 9, true, HAlign::Right)}));
    ReportBand items = band(
        BandType::MasterData, 5,
        {text(field(lines, QStringLiteral("项目名称")), 0, 0, 34, 5),
         text(field(lines, QStringLiteral("数量")), 34, 0, 10, 5, 9, false, HAlign::Right),
         text(field(lines, QStringLiteral("现单价")), 44, 0, 14, 5, 9, false, HAlign::Right),
         text(field(lines, QStringLiteral("金额")), 58, 0, w - 58, 5, 9, false, HAlign::Right)},
        lines);
    // Long item names go on to further lines; the row grows with them.
    items.objects[0].wordWrap = true;
    items.objects[0].grow = true;
    // Two decimals apply to the unit price and the amount only; the quantity prints as it comes.
    items.objects[2].decimals = 2;
    items.objects[3].decimals = 2;
    t.bands.push_back(items);
    // This band has no dataSet, unlike the item and payment bands around it; it carries only the
    // rule and the payments caption.
    t.bands.push_back(
        band(BandType::MasterData, 7,
             {line(0, 1, w), text(QStringLiteral("付款方式"), 0, 1.5, w, 5, 9, true)}));
    ReportBand payments = band(
        BandType::MasterData, 5,
        {text(field(pays, QStringLiteral("结账方式")), 0, 0, 40, 5),
         text(field(pays, QStringLiteral("结账金额")), 40, 0, w - 40, 5, 9, false, HAlign::Right)},
        pays);
    payments.objects[1].decimals = 2;
    t.bands.push_back(payments);
    // Each amount row is a caption in the left 40 units and a head-dataset value right-aligned
    // with two decimals.
    auto amount = [&](const QString& caption, const QString& label, double y, bool bold = false) {
        std::vector<ReportObject> pair = {
            text(caption, 0, y, 40, 5, 9, bold),
            text(field(head, label), 40, y, w - 40, 5, 9, bold, HAlign::Right)};
        pair[1].decimals = 2;
        return pair;
    };
    ReportBand summary = band(BandType::Summary, 40, {line(0, 1, w)});
    // Pairs of caption and head field label; the captions differ from the labels for the discount
    // and the change rows.
    const std::pair<const char*, const char*> totals[] = {{"项目金额", "项目金额"},
                                                          {"优惠金额", "总优惠金额"},
                                                          {"应收金额", "应收金额"},
                                                          {"实收金额", "实收金额"},
                                                          {"找零", "找零金额"}};
    // Rows start at y 2, below the rule at y 1, and step 5. Five rows leave y at 27, so the
    // closing rule is at 28 and the closing text fills 29 to 35 of the 40-high band.
    double y = 2;
    for (const auto& [caption, label] : totals) {
        // Only the row whose label is 应收金额 is bold.
        for (ReportObject& o : amount(QString::fromUtf8(caption), QString::fromUtf8(label), y,
                                      QString::fromUtf8(label) == QStringLiteral("应收金额")))
            summary.objects.push_back(o);
        y += 5;
    }
    summary.objects.push_back(line(0, y + 1, w));
    summary.objects.push_back(
        text(QStringLiteral("谢谢惠顾,欢迎再次光临!"), 0, y + 2, w, 6, 9, false, HAlign::Center));
    t.bands.push_back(summary);
    return t;
}

// A dataset counts as used when a band runs over its user name and the band's dataSetName is empty
// or equal to the dataset's name. It also counts when any text contains the user name followed by
// a dot, as in [A."Qty"] for user name A.
void recordUsedDataSets(ReportTemplate& report, const ReportDataSets& offered) {
    for (const auto& ds : offered) {
        bool used = false;
        for (const ReportBand& b : report.bands) {
            if (b.dataSet == ds->userName() &&
                (b.dataSetName.isEmpty() || b.dataSetName == ds->name()))
                used = true;
            for (const ReportObject& o : b.objects)
                if (o.kind == ObjectKind::Text && o.text.contains(ds->userName() + u'.'))
                    used = true;
        }
        if (!used)
            continue;
        const DataSetRef ref{ds->name(), ds->userName()};
        // Existing entries are matched by user name only. A missing one is appended in offered
        // order, and one with an empty or different name is overwritten with the offered dataset's
        // reference.
        auto same = std::find_if(report.dataSets.begin(), report.dataSets.end(),
                                 [&](const DataSetRef& r) { return r.userName == ref.userName; });
        if (same == report.dataSets.end())
            report.dataSets.push_back(ref);
        else if (same->name.isEmpty() || same->name != ref.name)
            *same = ref;
    }
}

} // namespace vadu::report
