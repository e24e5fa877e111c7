// A date column of a database grid goes out as a date on both engines: PostgreSQL hands
// dates over as dates, SQLite as the text it stores them in.
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/export/ExportTable.h"
#include "framework/export/Exporters.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::exporting;

namespace {

QByteArray xlsxPart(const QString& archive, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

// The XML of one cell of a sheet ("<c r=\"B2\" ...>...</c>"), empty when it is not there.
QString cellXml(const QString& sheet, const QString& ref) {
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(ref));
    return cell.match(sheet).captured(0);
}

} // namespace

class TstExportDates : public QObject {
    Q_OBJECT

private slots:
    void datesLeaveAsDatesOnBothEngines() {
        test::TestDatabase fixture;
        db::execute(QStringLiteral(
            "CREATE TABLE T_Dates (id INTEGER, d DATE, t TIMESTAMP, code VARCHAR(10), "
            "memo VARCHAR(40), mixed VARCHAR(20))"));
        const QDate day(2024, 5, 1);
        const QDateTime at(day, QTime(8, 30, 15));
        db::execute(QStringLiteral("INSERT INTO T_Dates VALUES (1, :d, :t, '01', 'paid', "
                                   "'2024-05-02')"),
                    {{"d", db::toDbDate(day)}, {"t", db::toDbDateTime(at)}});
        // An empty date and a text that only partly looks like a date.
        db::execute(QStringLiteral("INSERT INTO T_Dates VALUES (2, NULL, NULL, '2024', "
                                   "'2024-05-02', 'next week')"));
        framework::DataSet ds;
        ds.setSql(QStringLiteral("SELECT d, t, code, memo, mixed FROM T_Dates ORDER BY id"));
        ds.open();
        framework::DataSetModel model(&ds);
        const ExportTable table(&model);
        QCOMPARE(table.rowCount(), 2);

        // Cells as the exporters get them: dates as dates, texts as texts, whatever the engine.
        QCOMPARE(table.value(0, 0), QVariant(day));
        QCOMPARE(table.value(0, 1), QVariant(at));
        QVERIFY(table.value(1, 0).isNull() || table.value(1, 0).toString().isEmpty());
        QCOMPARE(table.value(0, 2), QVariant(QStringLiteral("01")));
        QCOMPARE(table.value(1, 3), QVariant(QStringLiteral("2024-05-02")));
        // A column of texts of which only some look like dates stays text.
        QCOMPARE(table.value(0, 4), QVariant(QStringLiteral("2024-05-02")));

        // In the workbook a date is a number with a date format, not a shared string.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
        QString error;
        QVERIFY2(writeXlsx(table, path, {}, &error), qPrintable(error));
        const QString sheet =
            QString::fromUtf8(xlsxPart(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        // 2024-05-01 is day 45413 of the workbook's calendar.
        for (const QString& ref : {QStringLiteral("A2"), QStringLiteral("B2")}) {
            const QString cell = cellXml(sheet, ref);
            QVERIFY2(cell.contains(QStringLiteral("<v>45413")), qPrintable(ref + ": " + cell));
            QVERIFY2(!cell.contains(QStringLiteral("t=\"")), qPrintable(ref + ": " + cell));
        }
        QVERIFY(cellXml(sheet, QStringLiteral("D3")).contains(QStringLiteral("t=\"s\"")));
    }
};

QTEST_MAIN(TstExportDates)
#include "tst_export_dates.moc"
