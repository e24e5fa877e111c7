#include "framework/numbers/NumberEdit.h"
#include "framework/pages/CodePick.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/PictureSlot.h"
#include "framework/pages/QueryPanel.h"
#include "framework/pages/RequiredLabel.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <future>
#include <sys/stat.h>

using namespace vadu;
using framework::CodePick;
using framework::PickedCode;
using framework::PickerQuery;

// The parts the member and personnel pages share: pick lists, the query panel frame, the
// picture slot and its file dialog.
class TstPageKit : public QObject {
    Q_OBJECT

private slots:
    // A FIFO chosen as a picture is not opened (opening it would wait for a writer for ever):
    // it is refused at once, as a file that cannot be read.
    void fifoIsNoPicture() {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("pipe.png");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        auto reading = std::async(std::launch::async, [fifo] {
            QString refusal;
            return framework::readPictureFile(fifo, &refusal).has_value() || !refusal.isEmpty();
        });
        const bool returned =
            reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!returned) { // a writer that closes at once lets the blocked open return
            QFile writer(fifo);
            writer.open(QIODevice::WriteOnly);
        }
        QVERIFY2(returned, "reading a FIFO as a picture waited for a writer");
        QVERIFY(!reading.get());
    }

    void pickQueries_data() {
        QTest::addColumn<QString>("narrowValue");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("bound");
        const QString base = "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1";
        // clang-format off
        QTest::newRow("narrowed") << " 11 " << base + " AND SF_Code = :narrow ORDER BY CS_Code" << "11";
        QTest::newRow("blank narrows nothing") << "  " << base + " ORDER BY CS_Code" << "";
        // clang-format on
    }
    void pickQueries() {
        QFETCH(QString, narrowValue);
        QFETCH(QString, sql);
        QFETCH(QString, bound);
        const CodePick pick{.field = "CS_Code",
                            .sql = "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
                            .narrowField = "SF_Code",
                            .narrowColumn = "SF_Code",
                            .orderBy = "CS_Code"};
        const PickerQuery query = framework::codePickQuery(pick, narrowValue);
        QCOMPARE(query.sql, sql);
        QCOMPARE(query.params.value("narrow").toString(), bound);
    }

    // A picker narrows by the panel's own other picker; the picked code and name are shown,
    // and a code typed by hand loses the picked name.
    void queryPanelPickers() {
        QList<PickerQuery> asked;
        framework::QueryPanel panel(
            [&](const PickerQuery& q, const QStringList&) -> std::optional<PickedCode> {
                asked << q;
                return PickedCode{"1101", "北京市"};
            },
            3);
        panel.addPicker({"SF_Code", "省份", "edtSF", "edtSFM"},
                        {.sql = "SELECT SF_Code, SF_Nm FROM sys_ShengFen"});
        panel.addPicker({"CS_Code", "城市", "edtCS", "edtCSM"},
                        {.sql = "SELECT CS_Code, CS_Name FROM sys_ChengShi WHERE 1 = 1",
                         .narrowField = "SF_Code",
                         .narrowColumn = "SF_Code"});
        panel.textEdit("SF_Code")->setText("11");
        auto* cityName = panel.findChild<QLineEdit*>("edtCSM");
        QVERIFY(cityName && cityName->isReadOnly());
        cityName->parentWidget()->findChild<QToolButton*>()->click();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].params.value("narrow").toString(), QStringLiteral("11"));
        QCOMPARE(panel.text("CS_Code"), QStringLiteral("1101"));
        QCOMPARE(cityName->text(), QStringLiteral("北京市"));
        QTest::keyClick(panel.textEdit("CS_Code"), Qt::Key_2);
        QVERIFY(cityName->text().isEmpty());
        panel.clear();
        QVERIFY(panel.text("SF_Code").isEmpty() && panel.text("CS_Code").isEmpty());
    }

    // Dates count only while ticked; lists read 全部 as no condition; a refused bound stops
    // the query with the field named.
    void queryPanelValues() {
        framework::QueryPanel panel({}, 2);
        panel.addDateRange({"FkDate", "发卡日期", "edtFKBegDate", "edtFkEndDate"}, "yyyy-MM-dd");
        panel.addList({"Sex", "性别", "ccbSex"}, {{"1", "男"}, {"2", "女"}});
        panel.addRange({"SG", "身高(cm)", "edtStartSG", "edtEndSG"},
                       {.field = "身高(cm)", .decimals = 1, .minimum = 0, .maximum = 1000});
        panel.resetDates(QDate(2026, 3, 5));
        QCOMPARE(panel.dates("FkDate").first, std::nullopt);
        panel.dateFilter("FkDate", true)->setTicked(true);
        QCOMPARE(panel.dates("FkDate").second, std::optional<QDate>(QDate(2026, 3, 5)));
        QCOMPARE(panel.listValue("Sex"), QString());
        panel.listBox("Sex")->setCurrentIndex(2);
        QCOMPARE(panel.listValue("Sex"), QStringLiteral("2"));
        panel.upperBound("SG")->setText("1000");
        QVERIFY(panel.checkNumbers());
        QCOMPARE(panel.range("SG"), std::make_pair(0.0, 1000.0));
        panel.clear();
        QCOMPARE(panel.dates("FkDate").second, std::nullopt);
        QCOMPARE(panel.listBox("Sex")->currentIndex(), 0);
    }

    void requiredStarAfterCaption() {
        QCOMPARE(framework::requiredCaption("会员卡号", true),
                 QStringLiteral("会员卡号 <font color=red>*</font>"));
        QCOMPARE(framework::requiredCaption("备注", false), QStringLiteral("备注"));
    }

    // The picture file comes through the program's file dialog; a file that holds no picture
    // is not taken.
    void pictureSlotThroughTheFileDialog() {
        QTemporaryDir dir;
        const QString picture = dir.filePath("p.png");
        QImage image(20, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(picture, "PNG"));
        const QString text = dir.filePath("t.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();

        QString title;
        const auto previous =
            framework::setOpenFileChooser([&](QWidget*, const QString& t, const QString&) {
                title = t;
                return picture;
            });
        QCOMPARE(framework::choosePictureFile(nullptr, "载入照片"), picture);
        QCOMPARE(title, QStringLiteral("载入照片"));
        framework::setOpenFileChooser(previous);

        QVERIFY(!framework::readPictureFile(text));
        QVERIFY(!framework::readPictureFile(dir.filePath("missing.png")));

        // Around the size limit: a picture up to it is taken; a file past it is refused
        // before it is read (a sparse file of gigabytes, in no time), with the limit named.
        const QByteArray png = [&] {
            QFile f(picture);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const struct {
            const char* name;
            qint64 size;
            bool taken;
        } sizes[] = {
            {"at the limit", framework::kLargestPictureBytes, true},
            {"a byte past the limit", framework::kLargestPictureBytes + 1, false},
            {"2 GiB", qint64(2) << 30, false},
        };
        for (const auto& c : sizes) {
            const QString path = dir.filePath(QStringLiteral("sized.png"));
            {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(png);
                QVERIFY(f.resize(c.size)); // the picture, then a sparse tail
            }
            QElapsedTimer clock;
            clock.start();
            QString refusal = QStringLiteral("old");
            const std::optional<QByteArray> bytes = framework::readPictureFile(path, &refusal);
            QVERIFY2(bytes.has_value() == c.taken, c.name);
            if (c.taken) {
                QCOMPARE(bytes->size(), c.size);
                QCOMPARE(refusal, QString());
            } else {
                QCOMPARE(refusal, QStringLiteral("图片文件超过 10 MB,不能载入: ") + path);
                QVERIFY2(clock.elapsed() < 1000, c.name);
            }
        }
        QString refusal;
        QVERIFY(!framework::readPictureFile(text, &refusal));
        QCOMPARE(refusal, QString()); // unreadable: the screen's own message
        framework::PictureSlot slot("hint");
        slot.resize(100, 100);
        QCOMPARE(slot.text(), QStringLiteral("hint"));
        slot.setChosen(*framework::readPictureFile(picture));
        QVERIFY(slot.hasPicture());
        QCOMPARE(slot.change().kind, framework::PictureChange::Kind::Set);
        slot.clearPicture();
        QVERIFY(!slot.hasPicture());
        QCOMPARE(slot.change().kind, framework::PictureChange::Kind::Clear);
        slot.showStored({});
        QCOMPARE(slot.change().kind, framework::PictureChange::Kind::Keep);
    }
};

QTEST_MAIN(TstPageKit)
#include "tst_page_kit.moc"
