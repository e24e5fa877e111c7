// Renders a list report of many rows (grouped, with group and page totals) to PDF and
// prints how long laying out and writing took.
//   bench_report [rows] [output.pdf]
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTemplates.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

using namespace vadu::report;

int main(int argc, char** argv) {
    // Falls back to the offscreen platform when none is set, so the report renders without a
    // display; a platform already set is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    // atoi turns a non-numeric argument into 0 rows.
    const int rows = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString out = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                 : QDir::temp().filePath(QStringLiteral("bench_report.pdf"));

    auto data = std::make_shared<MemoryDataSet>(
        QStringLiteral("frxDataSet1"), QStringLiteral("会员消费"),
        QList<ReportField>{{QStringLiteral("CardCode"), QStringLiteral("会员卡号")},
                           {QStringLiteral("Name"), QStringLiteral("会员姓名")},
                           {QStringLiteral("Kind"), QStringLiteral("卡类型")},
                           {QStringLiteral("Item"), QStringLiteral("消费项目")},
                           {QStringLiteral("Qty"), QStringLiteral("数量")},
                           {QStringLiteral("Money"), QStringLiteral("金额")}});
    data->reserve(rows);
    const QStringList kinds = {QStringLiteral("储值卡"), QStringLiteral("计次卡"),
                               QStringLiteral("时段卡")};
    // The card type index (i × 3) / rows splits the rows into three runs: with 10000 rows, 0 to
    // 3333 take the first type, 3334 to 6666 the second, and the rest the third, so each group
    // header appears once. Quantity cycles 1 to 3 and money from 30 to 39.
    for (int i = 0; i < rows; ++i)
        data->addRow({QStringLiteral("HY%1").arg(i + 1, 8, 10, QLatin1Char('0')),
                      QStringLiteral("会员%1").arg(i % 997), kinds[(i * 3) / std::max(rows, 1)],
                      QStringLiteral("游泳单次"), 1 + i % 3, 30.0 + (i % 7) * 1.5});

    ReportTemplate t = listTemplate(*data, QStringLiteral("会员消费明细"));
    // Group by card type with a subtotal, and a page total in the footer.
    ReportBand header;
    header.type = BandType::GroupHeader;
    header.height = 8;
    header.condition = QStringLiteral("会员消费.\"卡类型\"");
    ReportObject h;
    h.text = QStringLiteral("卡类型: [会员消费.\"卡类型\"]");
    h.rect = QRectF(0, 1, 80, 6);
    h.font.bold = true;
    header.objects.push_back(h);
    ReportBand footer;
    footer.type = BandType::GroupFooter;
    footer.height = 8;
    ReportObject f;
    f.text = QStringLiteral("小计: [COUNT()]笔 [SUM(会员消费.\"金额\")]元");
    f.rect = QRectF(0, 1, 120, 6);
    f.decimals = 2;
    footer.objects.push_back(f);
    // The footer is inserted after the master data band first, so index i still points at that
    // band when the header goes in before it; the result is header, data, footer.
    for (size_t i = 0; i < t.bands.size(); ++i) {
        if (t.bands[i].type == BandType::MasterData) {
            t.bands.insert(t.bands.begin() + long(i) + 1, footer);
            t.bands.insert(t.bands.begin() + long(i), header);
            break;
        }
    }

    QElapsedTimer timer;
    timer.start();
    // Layout (prepare) and PDF writing are timed separately, with a restart between them.
    ReportEngine engine(t, {data});
    const PreparedReport prepared = engine.prepare();
    const qint64 layoutMs = timer.elapsed();
    timer.restart();
    writePdf(prepared, out);
    const qint64 pdfMs = timer.elapsed();
    // The file size is divided by 1024 in whole numbers, so anything under 1 KiB prints 0.
    std::printf("rows=%d pages=%zu layout=%lld ms pdf=%lld ms total=%lld ms size=%lld KiB (%s)\n",
                rows, prepared.pages.size(), static_cast<long long>(layoutMs),
                static_cast<long long>(pdfMs), static_cast<long long>(layoutMs + pdfMs),
                static_cast<long long>(QFileInfo(out).size() / 1024), qPrintable(out));
    return 0;
}
