#pragma once

#include "framework/report/ReportDataSet.h"
#include "framework/report/ReportModel.h"

#include <QProcess>
#include <QString>
#include <memory>

namespace vadu::test {

// A text object at (x, y) in its band.
inline report::ReportObject textObject(const QString& text, double x, double width,
                                       double height = 6) {
    report::ReportObject o;
    o.kind = report::ObjectKind::Text;
    o.text = text;
    o.rect = QRectF(x, 0, width, height);
    return o;
}

inline report::ReportBand band(report::BandType type, double height,
                               std::vector<report::ReportObject> objects,
                               const QString& dataSet = QString()) {
    report::ReportBand b;
    b.type = type;
    b.height = height;
    b.objects = std::move(objects);
    b.dataSet = dataSet;
    return b;
}

// Sales rows: 单号, 类别, 金额 (display labels) over fields BillNo, Kind, Amount.
inline std::shared_ptr<report::MemoryDataSet> salesData(int rows, int kinds = 3) {
    auto ds = std::make_shared<report::MemoryDataSet>(
        QStringLiteral("frxDataSet1"), QStringLiteral("销售明细"),
        QList<report::ReportField>{{QStringLiteral("BillNo"), QStringLiteral("单号")},
                                   {QStringLiteral("Kind"), QStringLiteral("类别")},
                                   {QStringLiteral("Amount"), QStringLiteral("金额")}});
    for (int i = 0; i < rows; ++i)
        ds->addRow({QStringLiteral("JZ%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                    QStringLiteral("类别%1").arg(i * kinds / std::max(rows, 1) + 1),
                    double(i + 1) * 1.5});
    return ds;
}

// The text of a PDF, pages separated by form feeds (pdftotext from poppler-utils).
inline QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000))
        return {};
    // Noto CJK shares glyphs between some ideographs and their radical or traditional forms,
    // so extracted text can name the other code point; map those back.
    QString text =
        QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
    static const std::pair<char16_t, char16_t> radicals[] = {
        {0x2EDA, u'页'}, {0x2ED4, u'门'}, {0x2ED3, u'长'}, {0x2EC5, u'见'},
        {0x2EE2, u'马'}, {0x2EC9, u'贝'}, {0x2ECB, u'车'}, {0x2EE0, u'风'},
        {0x2EE9, u'黄'}, {0x2EA0, u'民'}, {0x2EC8, u'讠'}, {0x2ED0, u'钅'},
        {0x2EDD, u'食'}, {0x2EE3, u'骨'}, {0x2EA9, u'王'}, {0x6236, u'户'}};
    for (const auto& [from, to] : radicals)
        text.replace(QChar(from), QChar(to));
    return text;
}

inline QStringList pdfPages(const QString& path) {
    QStringList pages = pdfText(path).split(QChar(u'\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace vadu::test
