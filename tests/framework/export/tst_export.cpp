/*
 * Tests the export layer end to end against one small sample model. It covers number and value
 * formatting, the four text formats compared whole against reference files, making formula-like
 * text inert, the workbook's inner XML, file modes under the umask, failed writes, links planted
 * at the target path, column order taken from a view, the export wizard and printed grids. The
 * workbook tests read parts with the external `unzip` tool, and the print tests read the PDF back
 * with `pdftotext`, so both must be on the PATH. The helpers are shared by many tests:
 * `sampleModel`, `readFile`, `compareGolden`, `unzipMember` and `printedText`.
 */
#include "framework/MessageBox.h"
#include "framework/export/ExportFormatOptions.h"
#include "framework/export/ExportWizardDialog.h"
#include "framework/export/Exporters.h"
#include "framework/export/GridPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPrinter>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace vadu;
using namespace vadu::exporting;

namespace {

// A small list with the awkward cases: Chinese text, separators and quotes inside text,
// half-cent rounding, negatives, large integers, dates, date-times and an empty cell.
std::unique_ptr<QStandardItemModel> sampleModel() {
    // The model starts with no rows and six columns. Each call of `row` must therefore pass
    // exactly six values, one per header.
    auto model = std::make_unique<QStandardItemModel>(0, 6);
    const QStringList headers = {QStringLiteral("编码"), QStringLiteral("名称"),
                                 QStringLiteral("金额"), QStringLiteral("数量"),
                                 QStringLiteral("日期"), QStringLiteral("时间")};
    model->setHorizontalHeaderLabels(headers);
    // Each value is stored under `EditRole` as its own QVariant type (double, int, QDate,
    // QDateTime, or invalid). The exporters then format the typed value, not text already prepared
    // by the model.
    auto row = [&](const QVariantList& values) {
        QList<QStandardItem*> items;
        for (const QVariant& v : values) {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model->appendRow(items);
    };
    // The value 2.675 checks half-cent rounding, and 1234567 checks digit grouping in the integer
    // column.
    row({QStringLiteral("01"), QStringLiteral("早班"), 2.675, 1234567, QDate(2024, 5, 1),
         QDateTime(QDate(2024, 5, 1), QTime(8, 30, 15))});
    // The name holds a comma, double quotes, angle brackets and an ampersand, which CSV, HTML and
    // XML each have to escape in their own way. The value -0.004 must round to zero, and the
    // invalid QVariant in the last column is the empty cell.
    row({QStringLiteral("02"), QStringLiteral("会员,\"金卡\"<VIP>&"), -0.004, -12,
         QDate(2024, 12, 31), QVariant()});
    // A line feed inside the text, and an invalid date, check how each format handles an embedded
    // newline and an empty date.
    row({QStringLiteral("03"), QStringLiteral("多行\n备注"), 1234.5, 0, QVariant(),
         QDateTime(QDate(2025, 1, 2), QTime(23, 59))});
    return model;
}

// Returns an empty array when the file cannot be opened. A missing output then shows up as a
// mismatch in the comparison, not as a failure here.
QByteArray readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// `GOLDEN_DIR` is a string literal joined with "/" at compile time, so reference files are looked
// up by name inside that directory.
QByteArray golden(const QString& name) {
    return readFile(QStringLiteral(GOLDEN_DIR "/") + name);
}

// Writes the golden file instead of comparing when VADU_UPDATE_GOLDEN is set.
void compareGolden(const QByteArray& actual, const QString& name) {
    // While the variable is set, the reference is overwritten and nothing is compared, so every
    // golden test passes. If a check inside this helper fails, only the helper returns; the
    // calling test still records the failure.
    if (qEnvironmentVariableIsSet("VADU_UPDATE_GOLDEN")) {
        QFile f(QStringLiteral(GOLDEN_DIR "/") + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(actual);
        return;
    }
    // Both sides are compared as QString so a mismatch prints as readable text. A missing
    // reference reads as empty and therefore fails.
    QCOMPARE(QString::fromUtf8(actual), QString::fromUtf8(golden(name)));
}

// `unzip -p` writes the member to standard output. If `unzip` is missing, or the member is not in
// the archive, the result is empty and the caller's checks fail.
QByteArray unzipMember(const QString& archive, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

} // namespace

class TstExport : public QObject {
    Q_OBJECT

private slots:
    void numberFormats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("grouped float") << 1234567.891 << "#,###,##0.00" << "1,234,567.89";
        // The double nearest to 2.675 lies just below it, yet "2.68" is expected. `formatNumber`
        // must therefore round half up on the decimal value and not on the binary one.
        QTest::newRow("half cent up") << 2.675 << "#,###,##0.00" << "2.68";
        // Binary noise just below 180 must still print as "180" when the pattern has no decimals.
        QTest::newRow("float noise") << 179.99999999999997 << "#,###,##0" << "180";
        QTest::newRow("negative") << -1234.5 << "#,###,##0.00" << "-1,234.50";
        // A negative that rounds to 0.00 prints with no minus sign.
        QTest::newRow("negative rounds to zero") << -0.004 << "#,###,##0.00" << "0.00";
        QTest::newRow("below one") << 0.5 << "#,###,##0.00" << "0.50";
        QTest::newRow("integer") << 1000.0 << "#,###,##0" << "1,000";
        // A symbol placed before the digit pattern is copied through literally.
        QTest::newRow("currency") << 88.8 << "¥#,###,##0.00" << "¥88.80";
        // A pattern without a comma gets no grouping, and "0.0" gives exactly one decimal place.
        QTest::newRow("no grouping") << 12345.0 << "0.0" << "12345.0";
        // clang-format on
    }
    void numberFormats() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(formatNumber(value, pattern, ExportFormatOptions()), expected);
    }

    void valuesUseTheListFormats() {
        // The default options show dates as yyyy-MM-dd and times as HH:mm with seconds dropped,
        // and join a date-time with one space. A bool prints as "true", a null as an empty string,
        // and a digit string keeps its leading zeros.
        const ExportFormatOptions o;
        QCOMPARE(formatValue(QDate(2024, 5, 1), o), QStringLiteral("2024-05-01"));
        QCOMPARE(formatValue(QTime(7, 5), o), QStringLiteral("07:05"));
        QCOMPARE(formatValue(QDateTime(QDate(2024, 5, 1), QTime(7, 5)), o),
                 QStringLiteral("2024-05-01 07:05"));
        QCOMPARE(formatValue(true, o), QStringLiteral("true"));
        QCOMPARE(formatValue(QVariant(), o), QString());
        QCOMPARE(formatValue(QStringLiteral("0012"), o), QStringLiteral("0012"));
    }

    void textFormatsMatchGolden_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("csv") << int(ExportFormat::Csv) << "sample.csv";
        QTest::newRow("txt") << int(ExportFormat::Text) << "sample.txt";
        QTest::newRow("html") << int(ExportFormat::Html) << "sample.html";
        QTest::newRow("xml") << int(ExportFormat::Xml) << "sample.xml";
    }
    // Each format writes the whole sample model under the title 班次资料, and the complete file is
    // compared with the reference file of the same name.
    void textFormatsMatchGolden() {
        QFETCH(int, format);
        QFETCH(QString, file);
        auto model = sampleModel();
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QString error;
        // On failure `writeExport` fills `error`, which becomes the failure message.
        QVERIFY2(writeExport(ExportFormat(format),
                             ExportTable(model.get(), QStringLiteral("班次资料")), path, {},
                             &error),
                 qPrintable(error));
        compareGolden(readFile(path), file);
    }

    void textThatLooksLikeAFormula_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        // clang-format off
        QTest::newRow("formula") << "=HYPERLINK(\"http://x\",\"点我\")" << "'=HYPERLINK(\"http://x\",\"点我\")";
        QTest::newRow("plus") << "+1+cmd|' /C calc'!A0" << "'+1+cmd|' /C calc'!A0";
        QTest::newRow("minus") << "-2+3" << "'-2+3";
        QTest::newRow("at") << "@SUM(A1)" << "'@SUM(A1)";
        QTest::newRow("tab") << "\t=1" << "'\t=1";
        QTest::newRow("blank before") << " =1+1" << "' =1+1";
        QTest::newRow("line feed before") << "\n=1+1" << "'\n=1+1";
        QTest::newRow("zero-width space before") << QStringLiteral("\u200B=1+1") << QStringLiteral("'\u200B=1+1");
        QTest::newRow("full-width equals") << QStringLiteral("＝1+1") << QStringLiteral("'＝1+1");
        QTest::newRow("blanks then full-width equals") << QStringLiteral("\u3000 ＝SUM(A1)") << QStringLiteral("'\u3000 ＝SUM(A1)");
        // Blanks followed by ordinary text are left alone. Only a formula character after the
        // blanks triggers the apostrophe.
        QTest::newRow("blank before ordinary text") << " 张三" << " 张三";
        QTest::newRow("only blanks") << "  " << "  ";
        // Text that reads as a signed or grouped number stays unchanged, so amounts written as
        // text are not turned into strings with an apostrophe.
        QTest::newRow("signed number stays") << "-5.00" << "-5.00";
        QTest::newRow("grouped number stays") << "+1,234.50" << "+1,234.50";
        // An equals sign that is not at the start leaves the text unchanged.
        QTest::newRow("ordinary text") << "张三=李四" << "张三=李四";
        // clang-format on
    }
    void textThatLooksLikeAFormula() {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(inertText(text), written);
    }

    // In both spreadsheet formats a text cell is made inert; numbers and captions are not
    // touched unless they would be read as a formula.
    void delimitedExportsWriteFormulasAsText() {
        // The caption "=会员" checks that headers are made inert too, not only cells.
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("=会员"), QStringLiteral("余额")});
        auto* name = new QStandardItem;
        name->setData(QStringLiteral("=1+2"), Qt::EditRole);
        auto* balance = new QStandardItem;
        balance->setData(-5.0, Qt::EditRole);
        model.appendRow({name, balance});
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("a.csv"));
        const QString txt = dir.filePath(QStringLiteral("a.txt"));
        QVERIFY(writeCsv(ExportTable(&model), csv, {}));
        QVERIFY(writeText(ExportTable(&model), txt, {}));
        // `mid(3)` skips the three-byte UTF-8 byte order mark written first. Lines end in CRLF.
        // The double -5.0 comes out as "-5.00" with no apostrophe, and the same holds in the
        // tab-separated file.
        QCOMPARE(QString::fromUtf8(readFile(csv).mid(3)),
                 QStringLiteral("'=会员,余额\r\n'=1+2,-5.00\r\n"));
        QCOMPARE(QString::fromUtf8(readFile(txt).mid(3)),
                 QStringLiteral("'=会员\t余额\r\n'=1+2\t-5.00\r\n"));
        // The workbook keeps the text as it is, in a string cell: never a formula.
        const QString xlsx = dir.filePath(QStringLiteral("a.xlsx"));
        QVERIFY(writeXlsx(ExportTable(&model), xlsx, {}));
        const QString sheet =
            QString::fromUtf8(unzipMember(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
        // The cell is a shared-string cell (`t="s"`) with no formula element. The shared strings
        // hold "=1+2" exactly, without the apostrophe used in CSV and text.
        QVERIFY(sheet.contains(QStringLiteral("t=\"s\"")));
        QVERIFY(!sheet.contains(QStringLiteral("<f>")));
        QVERIFY(QString::fromUtf8(unzipMember(xlsx, QStringLiteral("xl/sharedStrings.xml")))
                    .contains(QStringLiteral(">=1+2<")));
    }

    void csvStartsWithBomAndKeepsChinese() {
        auto model = sampleModel();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.csv"));
        QVERIFY(writeCsv(ExportTable(model.get()), path, {}));
        const QByteArray bytes = readFile(path);
        // EF BB BF is the UTF-8 byte order mark, so spreadsheet programs read the Chinese text as
        // UTF-8.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        QVERIFY(QString::fromUtf8(bytes).contains(QStringLiteral("早班")));
    }

    void xlsxSheetMatchesGolden() {
        auto model = sampleModel();
        QTemporaryDir dir;
        // A Chinese file name checks that non-ASCII paths work for the workbook writer.
        const QString path = dir.filePath(QStringLiteral("班次资料.xlsx"));
        QString error;
        QVERIFY2(writeXlsx(ExportTable(model.get(), QStringLiteral("班次资料")), path, {}, &error),
                 qPrintable(error));
        // Every zip archive starts with the local header signature "PK".
        QVERIFY(readFile(path).startsWith("PK"));
        // The variable names a directory to copy the workbook into. The copy is not checked, and
        // `QFile::copy` does not overwrite an existing file.
        if (qEnvironmentVariableIsSet("VADU_KEEP_OUTPUT")) // to open it in a spreadsheet
            QFile::copy(path,
                        qEnvironmentVariable("VADU_KEEP_OUTPUT") + QStringLiteral("/sample.xlsx"));
        // Only the sheet and the shared strings are compared byte for byte. From the workbook
        // part, only the sheet name taken from the table title is checked.
        compareGolden(unzipMember(path, QStringLiteral("xl/worksheets/sheet1.xml")),
                      QStringLiteral("sample.sheet1.xml"));
        compareGolden(unzipMember(path, QStringLiteral("xl/sharedStrings.xml")),
                      QStringLiteral("sample.sharedStrings.xml"));
        const QByteArray workbook = unzipMember(path, QStringLiteral("xl/workbook.xml"));
        QVERIFY(QString::fromUtf8(workbook).contains(QStringLiteral("name=\"班次资料\"")));
    }

    // An exported file is an ordinary document of its owner: every format gets the mode that
    // the umask leaves of 0666.
    void exportsHonourTheUmask_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("mask");
        // Each format gets two rows, named by its extension and the mask, so all formats are
        // covered for both masks.
        for (const ExportFormatInfo& info : exportFormats()) {
            QTest::addRow("%s 027", qPrintable(info.extension)) << int(info.format) << 027;
            QTest::addRow("%s 002", qPrintable(info.extension)) << int(info.format) << 002;
        }
    }
    void exportsHonourTheUmask() {
        QFETCH(int, format);
        QFETCH(int, mask);
        auto model = sampleModel();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.dat"));
        // The umask is process-wide, so it is set only around the write and restored before any
        // check. A failing check then cannot leave it changed for later tests.
        const mode_t previous = ::umask(mode_t(mask));
        QString error;
        const bool written =
            writeExport(ExportFormat(format), ExportTable(model.get()), path, {}, &error);
        ::umask(previous);
        QVERIFY2(written, qPrintable(error));
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // Only the permission bits are compared. For mask 027 the expected mode is 0666 & ~027 =
        // 0640; for mask 002 it is 0664.
        QCOMPARE(int(st.st_mode & 0777), 0666 & ~mask);
    }

    void failedWriteKeepsNoFileAndSaysWhy_data() {
        QTest::addColumn<int>("format");
        for (const ExportFormatInfo& info : exportFormats())
            QTest::newRow(qPrintable(info.extension)) << int(info.format);
    }
    void failedWriteKeepsNoFileAndSaysWhy() {
        QFETCH(int, format);
        auto model = sampleModel();
        QTemporaryDir dir;
        // The parent folders do not exist, so every format must return false, give a non-empty
        // reason, and leave no file at the path.
        const QString path = dir.filePath(QStringLiteral("missing/folder/out.dat"));
        QString error;
        QVERIFY(!writeExport(ExportFormat(format), ExportTable(model.get()), path, {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // A link planted at the chosen name is replaced by the export, never followed: the file it
    // points to keeps its content. A name that cannot be replaced (a folder holds it) is
    // reported, with nothing written anywhere.
    void plantedLinkIsReplacedNotFollowed_data() {
        QTest::addColumn<int>("format");
        for (const ExportFormatInfo& info : exportFormats())
            QTest::newRow(qPrintable(info.extension)) << int(info.format);
    }
    void plantedLinkIsReplacedNotFollowed() {
        QFETCH(int, format);
        auto model = sampleModel();
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        // The linked-to file lives in a separate temporary directory, so its content can be
        // checked after the export.
        const QString victim = elsewhere.filePath(QStringLiteral("owned-by-someone-else"));
        {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        const QString path = dir.filePath(QStringLiteral("out.dat"));
        // This creates a symbolic link at the export path pointing to the other file.
        QVERIFY(QFile::link(victim, path));
        QString error;
        QVERIFY2(writeExport(ExportFormat(format), ExportTable(model.get()), path, {}, &error),
                 qPrintable(error));
        // After the export the path must be a regular, non-empty file, and the linked file must
        // still read "keep me".
        QVERIFY(!QFileInfo(path).isSymLink());
        QVERIFY(QFileInfo(path).size() > 0);
        QFile f(victim);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
        // `QDir::Hidden` is included so that any temporary or hidden leftover file in the
        // directory would also break the match.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("out.dat")});

        // The second half uses a non-empty directory as the target name. The export must fail, the
        // reason must name that path, the directory and its content must survive, and no other
        // file may appear.
        const QString folder = dir.filePath(QStringLiteral("taken"));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
        QVERIFY(!writeExport(ExportFormat(format), ExportTable(model.get()), folder, {}, &error));
        QVERIFY2(error.contains(folder), qPrintable(error));
        QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("out.dat")});
    }

    void viewExportsVisibleColumnsInShownOrder() {
        auto model = sampleModel();
        QTableView view;
        view.setModel(model.get());
        // Column 2 (金额) is hidden, and the section at visual position 1 is moved to position 0.
        // `fromView` must follow the visual order and skip hidden columns.
        view.setColumnHidden(2, true);
        view.horizontalHeader()->moveSection(1, 0); // 名称 before 编码
        const ExportTable table = ExportTable::fromView(&view, QStringLiteral("t"));
        QStringList captions;
        for (const ExportColumn& c : table.columns())
            captions << c.caption;
        QCOMPARE(captions, (QStringList{QStringLiteral("名称"), QStringLiteral("编码"),
                                        QStringLiteral("数量"), QStringLiteral("日期"),
                                        QStringLiteral("时间")}));
        QCOMPARE(table.rowCount(), 3);
        // Column 1 of the table is the second shown column, 编码, so row 0 gives "01".
        QCOMPARE(table.value(0, 1).toString(), QStringLiteral("01"));
    }

    void withExtensionReplacesOrAdds_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("replace") << "/a/班次资料.xls" << "/a/班次资料.html";
        QTest::newRow("add") << "/a/班次资料" << "/a/班次资料.html";
        QTest::newRow("dotted folder") << "/a.b/list" << "/a.b/list.html";
        // clang-format on
    }
    void withExtensionReplacesOrAdds() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(withExtension(path, ExportFormat::Html), expected);
    }

    void wizardWritesChosenColumnsAndRefusesNone() {
        // `ScriptedMessages` is created first so that every message box the wizard raises is
        // captured, and answered when scripted, instead of blocking.
        ScriptedMessages msgs;
        auto model = sampleModel();
        QTemporaryDir dir;
        ExportWizardDialog wizard(ExportTable(model.get(), QStringLiteral("结账方式")),
                                  dir.filePath(QStringLiteral("结账方式.xls")));
        // Choosing CSV changes the suffix of the suggested ".xls" name to ".csv".
        wizard.setFormat(ExportFormat::Csv);
        QCOMPARE(wizard.fileName(), dir.filePath(QStringLiteral("结账方式.csv")));
        // All six columns are unchosen, so `exportNow` must refuse and show the prompt to choose
        // columns.
        for (int c = 0; c < 6; ++c)
            wizard.setColumnChosen(c, false);
        QVERIFY(!wizard.exportNow());
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择要导出的列!"));

        wizard.setColumnChosen(1, true);
        QVERIFY(wizard.exportNow());
        const QString text = QString::fromUtf8(readFile(wizard.fileName()).mid(3));
        // With only column 1 chosen, the first two lines after the byte order mark are its caption
        // and the first row's name.
        QCOMPARE(text.section(QStringLiteral("\r\n"), 0, 1), QStringLiteral("名称\r\n早班"));

        // Exporting again over the same file asks first; No leaves it alone.
        msgs.answer(false);
        QVERIFY(!wizard.exportNow());
        QVERIFY(msgs.lastText().contains(QStringLiteral("已存在")));
    }

    void gridPrintsEveryRowWithHeaderOnEachPage() {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("班次编码"), QStringLiteral("班次名称")});
        // 120 rows, with codes padded to three digits (000 to 119), are enough to need more than
        // one page.
        for (int i = 0; i < 120; ++i)
            model.appendRow({new QStandardItem(QString::number(i).rightJustified(3, '0')),
                             new QStandardItem(QStringLiteral("班次%1").arg(i))});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        GridPrinter::preparePrinter(&printer);
        GridPrinter gp(ExportTable(&model, QStringLiteral("班次资料")));
        // A fixed print time makes the footer text predictable for the check at the end.
        gp.setPrintTime(QDateTime(QDate(2024, 5, 1), QTime(9, 0)));
        const int pages = gp.print(&printer);
        QVERIFY(pages >= 2);
        if (qEnvironmentVariableIsSet("VADU_KEEP_OUTPUT")) // to look at the pages
            QFile::copy(pdf,
                        qEnvironmentVariable("VADU_KEEP_OUTPUT") + QStringLiteral("/grid.pdf"));

        QProcess pdftotext;
        // `-layout` keeps the text's positions on the page, and "-" sends the text to standard
        // output.
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished());
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        // The header caption must occur exactly once per page, which shows the header is repeated
        // on every page and printed nowhere else.
        QCOMPARE(text.count(QStringLiteral("班次名称")), pages);
        QVERIFY(text.contains(QStringLiteral("班次119")));
        // pdftotext may read 页 back as a look-alike radical, so the word is not compared.
        const QRegularExpression lastPage(
            QStringLiteral("第\\s*%1\\s*\\S\\s*/\\s*共\\s*%1").arg(pages));
        QVERIFY(text.contains(lastPage));
        QVERIFY(text.contains(QStringLiteral("打印时间：2024-05-01 09:00")));
    }

    // The shift report's shape on A4: a date and fifteen amounts in the grid's narrow columns.
    // Each kind of value at its widest prints whole, never cut to "1…".
    void gridPrintsEveryValueWhole_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("count");
        // clang-format off
        QTest::newRow("large amounts") << "2024-12-31 23:59:59" << "999999.99" << "1000000";
        QTest::newRow("negative amounts") << "2024-12-31" << "-999999.99" << "-99999";
        QTest::newRow("small amounts") << "2024-01-01" << "0.01" << "1";
        // clang-format on
    }
    void gridPrintsEveryValueWhole() {
        QFETCH(QString, date);
        QFETCH(QString, amount);
        QFETCH(QString, count);
        // There are seventeen captions: a date, fifteen amounts and a head count as the last
        // column.
        const QStringList captions{
            "日期",       "项目金额", "赠送金额",     "项目折扣",   "服务费",   "总金额",
            "总额折扣",   "抹零金额", "应收金额",     "收押金",     "已结押金", "未结押金",
            "储物柜租金", "私教购买", "钱包充值金额", "卡续费金额", "人数"};
        QStandardItemModel model(0, int(captions.size()));
        model.setHorizontalHeaderLabels(captions);
        // Each amount column holds a different value, so that a cut one cannot pass for another.
        QList<QStandardItem*> items{new QStandardItem(date)};
        // Each amount column c from 1 to 15 gets a value whose second-to-last character is
        // replaced by c % 10. For example, "999999.99" with c = 3 becomes "999999.39", and "0.01"
        // with c = 12 becomes "0.21".
        for (int c = 1; c < captions.size() - 1; ++c)
            items << new QStandardItem(amount.left(amount.size() - 2) + QString::number(c % 10) +
                                       amount.right(1));
        items << new QStandardItem(count);
        model.appendRow(items);
        ExportTable table(&model, QStringLiteral("收银交班报表"));
        QVector<ExportColumn> columns = table.columns();
        // Every column is forced to width 64, so the printer has to fit each value into a narrow
        // column.
        for (ExportColumn& col : columns)
            col.width = 64;
        table.setColumns(columns);

        const QString text = printedText(table);
        QVERIFY2(text.contains(date), qPrintable(text));
        QVERIFY2(text.contains(count), qPrintable(text));
        for (int c = 1; c < captions.size() - 1; ++c)
            QVERIFY2(text.contains(model.item(0, c)->text()), qPrintable(text));
        // An ellipsis in the output would mean a value was cut short to fit its column.
        QVERIFY2(!text.contains(QChar(u'…')), qPrintable(text));
    }

    // A remark longer than the page is wrapped inside its cell: every character prints.
    void gridWrapsWhatTheWidestColumnCannotHold() {
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({QStringLiteral("编码"), QStringLiteral("备注")});
        QString remark;
        // Sixty numbered segments make a remark longer than one printed line.
        for (int i = 0; i < 60; ++i)
            remark += QStringLiteral("第%1段会员备注;").arg(i);
        model.appendRow({new QStandardItem(QStringLiteral("001")), new QStandardItem(remark)});
        // Without `-layout`, pdftotext gives the text in reading order. After "001 " and all
        // whitespace are removed, the remark's wrapped lines join back into the original string.
        const QString text = printedText(ExportTable(&model, QStringLiteral("会员资料")), false);
        // The code prints whole beside the remark's lines; the remark's lines read as one.
        QVERIFY2(text.contains(QStringLiteral("001 ")), qPrintable(text));
        QString joined = text;
        joined.remove(QStringLiteral("001 ")).remove(QRegularExpression(QStringLiteral("\\s")));
        QVERIFY2(joined.contains(remark), qPrintable(text));
    }

private:
    // Prints `table` to a PDF on A4 and reads its text back.
    static QString printedText(const ExportTable& table, bool layout = true) {
        // The temporary directory, and the PDF in it, is removed when this returns, after the text
        // has been read.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        GridPrinter::preparePrinter(&printer);
        // The printer is set to PDF output and A4 and passed through `preparePrinter` before this
        // table is printed.
        GridPrinter(table).print(&printer);
        QProcess pdftotext;
        QStringList args{pdf, QStringLiteral("-")};
        if (layout)
            args.prepend(QStringLiteral("-layout"));
        pdftotext.start(QStringLiteral("pdftotext"), args);
        // Returns an empty string when pdftotext does not finish, so the caller's checks for
        // expected text fail.
        if (!pdftotext.waitForFinished())
            return {};
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }
};

// `QTEST_MAIN` supplies `main`. The moc file is included because the `Q_OBJECT` class is declared
// in this source file.
QTEST_MAIN(TstExport)
#include "tst_export.moc"
