/*
 * Tests the two reminder pages and the rules under them: how a typed schedule time is turned into
 * its stored form, how the reminder-log query filters and orders rows, the list page's 处理 and 删除
 * actions, and the schedule page's editing by data set and by keys. Each slot builds its own test
 * database, seeds it with fill(), fixes the clock on kRemindToday and captures message boxes
 * through ScriptedMessages. A page is created only after this, because it reads the data and the
 * time when it is shown. Reminder rows of TypeID "1" have no card, and rows of TypeID "2" belong
 * to a member.
 */
#include "admin/reminders/ReminderLogQuery.h"
#include "admin/reminders/ScheduleRules.h"
#include "admin/reminders/TSys_TiXingItemfrm.h"
#include "admin/reminders/TSys_TiXingSetfrm.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "stock/widgets/PickerEdit.h"
#include "support/MemberSeed.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// The day that most seeded reminders fall on. The day offsets in listFilters and the fixed clocks
// of the page tests both count from it.
const QDate kRemindToday(2024, 5, 3);

// Seeds a member with only a card code and a name. The list page shows this name in its member
// tab.
void addNamedMember(const QString& card, const QString& name) {
    test::seedMember({.CardCode = card, .MemberName = name});
}

// Writes `at` into both CreateDateTime and TxDateTime, so the filters and the order on TxDateTime
// see the creation time. `handled` is the isChuLi flag, 'y' or 'n'.
void addReminder(const QString& type, const QString& card, const QString& item, const QString& at,
                 const QString& repeat, const QString& handled) {
    db::execute(
        QStringLiteral("INSERT INTO HY_RemindLog (TypeID, Item_No, CardCode, CreateDateTime, "
                       "TxDateTime, RepeatType, isChuLi) VALUES (:t, :i, :c, :at, :at, :r, :h)"),
        {{"t", type}, {"i", item}, {"c", card}, {"at", at}, {"r", repeat}, {"h", handled}});
}

// Seeds two active reminder items, '1' and '2' (生日 is item '2'), and members M001 and M002. It
// then adds four TypeID "1" rows (three on 05-03, one on 05-02, only 09:00 handled) and three
// member rows (M001 05-03 08:00; M002 05-03 11:59 not handled; M002 05-01 11:00 handled).
void fill() {
    db::execute(QStringLiteral("INSERT INTO HY_RemindItem (Item_No, Item_Name, isStop) VALUES "
                               "('1', '续卡', 'n'), ('2', '生日', 'n')"));
    addNamedMember(QStringLiteral("M001"), QStringLiteral("张三"));
    addNamedMember(QStringLiteral("M002"), QStringLiteral("李四"));
    addReminder("1", "", "1", "2024-05-03 07:30", "每天", "n");
    addReminder("1", "", "2", "2024-05-03 09:00", "永不", "y");
    addReminder("1", "", "1", "2024-05-03 12:01", "每天", "n");
    addReminder("1", "", "1", "2024-05-02 10:00", "每天", "n");
    addReminder("2", "M001", "2", "2024-05-03 08:00", "每年", "n");
    addReminder("2", "M002", "1", "2024-05-03 11:59", "每月", "n");
    addReminder("2", "M002", "1", "2024-05-01 11:00", "每月", "y");
}

// A daily schedule of item `item` at 2024-05-06 14:00, not stopped.
void addDailySchedule(const QString& item) {
    // Gives the schedule grid exactly one row, row 0, so the key-driven tests can address it by
    // index.
    db::execute(QStringLiteral("INSERT INTO HY_RemindInfo (Item_No, CreateDateTime, RepeatType, "
                               "isStop) VALUES (:i, '2024-05-06 14:00', '每天', 'n')"),
                {{"i", item}});
}

// The schedule grid of the shown page, with the focus, as the clerk clicks into it.
framework::DataGrid* focusSchedule(TSys_TiXingSetfrm& page) {
    framework::DataGrid* grid = page.gridFor(page.MainData);
    grid->setFocus();
    return grid;
}

// Runs the built query for one TypeID and keeps each TxDateTime without its first five characters.
// For example, "2024-05-03 12:01" becomes "05-03 12:01", so expected rows omit the shared year and
// keep the query's order.
QStringList times(const ReminderLogFilter& f, const QString& type) {
    const BoundQuery q = reminderLogQuery(f, type);
    db::Sql sql(q.sql);
    sql.bind(q.binds).exec();
    QStringList out;
    while (sql.next())
        out << sql.value(QStringLiteral("TxDateTime")).toString().mid(5);
    return out;
}

} // namespace

// Every slot opens its own TestDatabase, so no database state carries from one test to the next.
class TstAdminReminderPages : public QObject {
    Q_OBJECT

private slots:
    // A schedule time is read as every typed date and time is, and stored in the reminders'
    // one form; any other text is none.
    void scheduleTimes_data() {
        // The `stored` column holds the stored form when the text is accepted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("proposed form") << "2024-05-03 08:00"
                                       << "2024-05-03 08:00";
        QTest::newRow("blanks around") << " 2024-05-03 08:00 "
                                       << "2024-05-03 08:00";
        // Single-digit month and day are padded, while a single-digit hour is refused (see
        // "one-digit hour").
        QTest::newRow("short parts") << "2024-5-3 08:00"
                                     << "2024-05-03 08:00";
        // Seconds are accepted on input and dropped from the stored form.
        QTest::newRow("seconds") << "2024-05-03 08:00:00"
                                 << "2024-05-03 08:00";
        QTest::newRow("one-digit hour") << "2024-05-03 8:00"
                                        << "";
        QTest::newRow("slashes") << "2024/05/03 08:00"
                                 << "";
        QTest::newRow("twelve digits") << "202405030800"
                                       << "";
        QTest::newRow("no such day") << "2024-02-30 08:00"
                                     << "";
        QTest::newRow("hour 24") << "2024-05-03 24:00"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void scheduleTimes() {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // value_or maps a refusal (no value) to an empty string, so one column covers both
        // outcomes.
        QCOMPARE(storedScheduleTime(text).value_or(QString()), stored);
    }

    void listFilters_data() {
        // 99 leaves the bound unset. Other values are added to kRemindToday, so -1 means
        // 2024-05-02.
        QTest::addColumn<int>("from"); // days from today, 99 = not ticked
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("timeFrom");
        QTest::addColumn<QString>("timeTo");
        QTest::addColumn<QString>("card");
        // 0 means any row, 1 only isChuLi 'y', and 2 only isChuLi 'n', as the "handled" and "not
        // handled" rows show.
        QTest::addColumn<int>("handled");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QStringList>("everyone");
        QTest::addColumn<QStringList>("members");
        // clang-format off
        QTest::newRow("today, newest first")
            << 0 << 0 << ""
            << ""
            << "" << 0 << "" << QStringList{"05-03 12:01", "05-03 09:00", "05-03 07:30"}
            << QStringList{"05-03 11:59", "05-03 08:00"};
        // With no bounds, every seeded row comes back, newest TxDateTime first across days.
        QTest::newRow("no date filter")
            << 99 << 99 << ""
            << ""
            << "" << 0 << ""
            << QStringList{"05-03 12:01", "05-03 09:00", "05-03 07:30", "05-02 10:00"}
            << QStringList{"05-03 11:59", "05-03 08:00", "05-01 11:00"};
        // The time window applies on every day. 07:30 and 12:01 drop out, while 08:00 stays, so
        // the lower bound is inclusive.
        QTest::newRow("08:00 to 12:00 any day")
            << 99 << 99 << "08:00"
            << "12:00"
            << "" << 0 << "" << QStringList{"05-03 09:00", "05-02 10:00"}
            << QStringList{"05-03 11:59", "05-03 08:00", "05-01 11:00"};
        // A card filter leaves the TypeID "1" rows out, since their CardCode is empty.
        QTest::newRow("member empties everyone")
            << 99 << 99 << ""
            << ""
            << "M002" << 0 << "" << QStringList{} << QStringList{"05-03 11:59", "05-01 11:00"};
        // Only the 09:00 row among everyone's rows and the 05-01 row among the members' rows carry
        // isChuLi 'y'.
        QTest::newRow("handled") << 99 << 99 << "" << "" << "" << 1 << "" << QStringList{"05-03 09:00"} << QStringList{"05-01 11:00"};
        // Handled 2 with 每月 keeps M002's unhandled 11:59 row and excludes M001's 每年 row.
        QTest::newRow("not handled, monthly") << 99 << 99 << "" << "" << "" << 2 << "每月" << QStringList{} << QStringList{"05-03 11:59"};
        // An upper bound of yesterday alone keeps 05-02 and everything earlier.
        QTest::newRow("up to yesterday")
            << 99 << -1 << ""
            << ""
            << "" << 0 << "" << QStringList{"05-02 10:00"} << QStringList{"05-01 11:00"};
        // clang-format on
    }
    void listFilters() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, timeFrom);
        QFETCH(QString, timeTo);
        QFETCH(QString, card);
        QFETCH(int, handled);
        QFETCH(QString, repeat);
        QFETCH(QStringList, everyone);
        QFETCH(QStringList, members);
        // The fixture must exist before fill() so the inserts go into the test database.
        test::TestDatabase fixture;
        fill();
        ReminderLogFilter f;
        if (from != 99)
            f.dateFrom = kRemindToday.addDays(from);
        if (to != 99)
            f.dateTo = kRemindToday.addDays(to);
        if (!timeFrom.isEmpty())
            f.timeFrom = QTime::fromString(timeFrom, QStringLiteral("HH:mm"));
        if (!timeTo.isEmpty())
            f.timeTo = QTime::fromString(timeTo, QStringLiteral("HH:mm"));
        f.cardCode = card;
        f.handled = handled;
        f.repeatType = repeat;
        // The same filter is checked against both TypeIDs, so one row of data tests both lists.
        QCOMPARE(times(f, QStringLiteral("1")), everyone);
        QCOMPARE(times(f, QStringLiteral("2")), members);
    }

    // The list page: today's rows on show; 处理 marks the current row and a handled row stays
    // as it is; 删除 removes the current row of the active tab at once.
    void listPageHandlesAndDeletes() {
        test::TestDatabase fixture;
        fill();
        // 12:30 on 2024-05-03 makes "today" the default date range, and the 12:01 row is already
        // past.
        FixedClock clock(QDateTime(kRemindToday, QTime(12, 30)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TiXingItemfrm page;
        page.show();
        // 3 = the 07:30, 09:00 and 12:01 rows of everyone, while 05-02 10:00 stays hidden. 2 =
        // M001 08:00 and M002 11:59.
        QCOMPARE(page.MainData->rowCount(), 3);
        QCOMPARE(page.qryMemberTx->rowCount(), 2);
        QCOMPARE(page.actShenHe->text(), QStringLiteral("处理"));
        QVERIFY(page.actShenHe->isVisible() && page.actQuery->isVisible() &&
                !page.actInset->isVisible());
        QVERIFY(page.edtMember->isHidden());

        // First row: 12:01, not handled.
        QCOMPARE(page.MainData->text(QStringLiteral("isChuLi")), QStringLiteral("n"));
        // Acts on the current first row, 12:01. The handled count of TypeID "1" goes from 1
        // (09:00) to 2.
        page.actShenHeExecute();
        QCOMPARE(
            db::scalar(QStringLiteral(
                           "SELECT COUNT(*) FROM HY_RemindLog WHERE TypeID='1' AND isChuLi='y'"))
                .toInt(),
            2);
        // The row stays on show because the default handled filter takes handled and unhandled
        // rows alike.
        QCOMPARE(page.MainData->rowCount(), 3);

        page.cbbChuLi->setCurrentIndex(2); // 未处理
        page.actOKExecute();
        // Only 07:30 remains unhandled, because 09:00 was handled from the start and 12:01 was
        // just marked.
        QCOMPARE(page.MainData->rowCount(), 1);

        // Tab 1 is the member list, and the member edit appears only while it is active.
        page.RzPageControl1->setCurrentIndex(1);
        QVERIFY(!page.edtMember->isHidden());
        // The current member row is M002's 11:59 row, the newest of today's two.
        QCOMPARE(page.qryMemberTx->text(QStringLiteral("MemberName")), QStringLiteral("李四"));
        // Deletes straight away, with no question, as the empty message list at the end confirms.
        page.actDeleteExecute();
        QCOMPARE(page.qryMemberTx->rowCount(), 1);
        // Member rows in the table go from 3 to 2, the TypeID "1" rows keep all 4, and so only the
        // active tab's row is deleted.
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_RemindLog WHERE TypeID='2'"))
                     .toInt(),
                 2);
        QCOMPARE(db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_RemindLog WHERE TypeID='1'"))
                     .toInt(),
                 4);
        QVERIFY(msgs.shown().empty());
    }

    // New schedules start at the current minute and active; a bad time is refused and the row
    // stays; a member's schedule is stored under the member chosen in the list.
    void schedulePage() {
        test::TestDatabase fixture;
        fill();
        // The 42 seconds are dropped: a new row's default time is "2024-05-03 09:15".
        FixedClock clock(QDateTime(kRemindToday, QTime(9, 15, 42)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TiXingSetfrm page;
        page.show();
        QVERIFY(!page.actShenHe->isVisible() && !page.actExport->isVisible());

        page.GetCurrentDataSet();
        page.MainData->setReadOnly(false);
        QVERIFY(page.MainData->append());
        QCOMPARE(page.MainData->text(QStringLiteral("CreateDateTime")),
                 QStringLiteral("2024-05-03 09:15"));
        QCOMPARE(page.MainData->text(QStringLiteral("isStop")), QStringLiteral("n"));
        page.MainData->setValue(QStringLiteral("Item_No"), QStringLiteral("1"));
        page.MainData->setValue(QStringLiteral("RepeatType"), QStringLiteral("每周"));
        // A one-digit hour is refused here too, as in the "one-digit hour" row of scheduleTimes.
        page.MainData->setValue(QStringLiteral("CreateDateTime"),
                                QStringLiteral("2024-05-03 9:15"));
        QVERIFY(!page.MainData->post());
        QCOMPARE(msgs.lastText(), QStringLiteral("无效的时间格式,请重新输入"));
        // The refused row remains in Insert, so the clerk can correct it without losing what was
        // typed.
        QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
        page.MainData->setValue(QStringLiteral("CreateDateTime"),
                                QStringLiteral("2024-05-03 09:30"));
        // A row created as active may still be saved as stopped: the default 'n' is only a start.
        page.MainData->setValue(QStringLiteral("isStop"), QStringLiteral("y"));
        QVERIFY(page.MainData->post());
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT isStop FROM HY_RemindInfo WHERE RepeatType = '每周'"))
                .toString(),
            QStringLiteral("y"));

        // Makes M002 the current member, whose card the member schedule must take.
        QVERIFY(test::moveTo(page.qryMember, QStringLiteral("CardCode"), QStringLiteral("M002")));
        page.qryMemberRemindInfo->setReadOnly(false);
        QVERIFY(page.qryMemberRemindInfo->append());
        // A different card is set on purpose. The stored M002 shows that the list's current member
        // overrides any CardCode set on the row.
        page.qryMemberRemindInfo->setValue(QStringLiteral("CardCode"), QStringLiteral("M001"));
        page.qryMemberRemindInfo->setValue(QStringLiteral("Item_No"), QStringLiteral("2"));
        QVERIFY(page.qryMemberRemindInfo->post());
        QCOMPARE(db::scalar(QStringLiteral("SELECT CardCode FROM HY_MemberRemindInfo")).toString(),
                 QStringLiteral("M002"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT isStop FROM HY_MemberRemindInfo")).toString(),
                 QStringLiteral("n"));
    }

    // Each shown column of the schedule grid gets its own editor (the item and the repeat a
    // list, the time typed text, the flag a tick), and a row typed by keys is stored as typed.
    void scheduleGridEditsByKeys_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("editor"); // the kind of the cell editor, empty for none
        QTest::newRow("提醒事项") << "Item_No"
                                  << "QComboBox";
        QTest::newRow("提醒时间") << "CreateDateTime"
                                  << "vadu::framework::MomentEdit";
        QTest::newRow("重复") << "RepeatType"
                              << "QComboBox";
        QTest::newRow("是否停用") << "isStop"
                                  << "";
    }
    void scheduleGridEditsByKeys() {
        QFETCH(QString, field);
        QFETCH(QString, editor);
        test::TestDatabase fixture;
        fill();
        FixedClock clock(QDateTime(kRemindToday, QTime(9, 15, 42)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TiXingSetfrm page;
        page.show();
        // Key clicks reach only an active window, so the test waits for activation before sending
        // them.
        QVERIFY(QTest::qWaitForWindowActive(&page));
        framework::DataGrid* grid = focusSchedule(page);
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
        // The other columns hold a value each; the one under test is typed.
        page.MainData->setValue(QStringLiteral("Item_No"), QStringLiteral("1"));
        page.MainData->setValue(QStringLiteral("RepeatType"), QStringLiteral("每天"));
        // The model index of the field's column in the newly inserted row.
        const QModelIndex cell = grid->model()->index(page.MainData->currentRow(),
                                                      grid->dataModel()->columnOfField(field));
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* open = grid->indexWidget(cell);
        // isStop has no widget editor: the tick is edited in place.
        QCOMPARE(open != nullptr, !editor.isEmpty());
        if (open)
            QVERIFY2(open->inherits(editor.toLatin1().constData()),
                     open->metaObject()->className());
        if (field == "CreateDateTime") {
            auto* line = qobject_cast<QLineEdit*>(open);
            // Selecting everything first makes the typed time replace the default "2024-05-03
            // 09:15".
            line->selectAll();
            QTest::keyClicks(line, "2024-05-03 10:45");
        } else if (auto* list = qobject_cast<QComboBox*>(open)) {
            const QString chosen =
                field == "Item_No" ? QStringLiteral("生日") : QStringLiteral("每周");
            list->setCurrentIndex(list->findText(chosen));
        }
        // Ctrl+S goes to whichever widget holds the focus, often the open cell editor, so saving
        // must commit that editor's value.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        const QString stored =
            db::scalar(QStringLiteral("SELECT %1 FROM HY_RemindInfo").arg(field)).toString();
        // 生日 is item '2' in fill(). isStop keeps its default 'n' because nothing is typed into it.
        const QMap<QString, QString> expected{{"Item_No", "2"},
                                              {"CreateDateTime", "2024-05-03 10:45"},
                                              {"RepeatType", "每周"},
                                              {"isStop", "n"}};
        QCOMPARE(stored, expected.value(field));
    }

    // A schedule whose item has since been stopped keeps it when the clerk Tabs through the
    // cell; a time typed whole replaces the old one wherever the cursor stood.
    void scheduleCellsKeepWhatIsNotTyped() {
        test::TestDatabase fixture;
        fill();
        // Item '3' is stopped, so the item list of the editor may not offer it.
        db::execute(QStringLiteral("INSERT INTO HY_RemindItem (Item_No, Item_Name, isStop) "
                                   "VALUES ('3', '停用事项', 'y')"));
        addDailySchedule(QStringLiteral("3"));
        FixedClock clock(QDateTime(kRemindToday, QTime(9, 15, 42)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TiXingSetfrm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        framework::DataGrid* grid = focusSchedule(page);
        // Ctrl+E puts the existing row into edit mode.
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        // Either the row is in edit mode or the data set has been opened for writing, and either
        // allows the cell editors.
        QVERIFY(page.MainData->isEditing() || !page.MainData->isReadOnly());
        const auto cell = [&](const char* field) {
            return grid->model()->index(0, grid->dataModel()->columnOfField(field));
        };
        grid->setCurrentIndex(cell("Item_No"));
        QTest::keyClick(grid, Qt::Key_F2);
        QVERIFY(grid->indexWidget(cell("Item_No")));
        // Tab leaves the item cell without a choice being made. QTRY waits for the editor to close
        // and commit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(!grid->indexWidget(cell("Item_No")));
        grid->setCurrentIndex(cell("CreateDateTime"));
        QTest::keyClick(grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(cell("CreateDateTime")));
        QVERIFY(line);
        // Typing a whole time here must give "2024-12-31 23:59", not text spliced into the old
        // value.
        line->setCursorPosition(15); // "2024-05-06 14:0|0"
        QTest::keyClicks(line, "2024-12-31 23:59");
        QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // The stopped item '3' survives the pass through its editor.
        QCOMPARE(db::scalar(QStringLiteral("SELECT Item_No FROM HY_RemindInfo")).toString(),
                 QStringLiteral("3"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT CreateDateTime FROM HY_RemindInfo")).toString(),
                 QStringLiteral("2024-12-31 23:59"));
    }

    // A reminder time typed into its cell that is no time is refused with the reminder pages'
    // words when the schedule is saved; the typed text stays and nothing is stored.
    void scheduleCellRefusesANonTime_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("no calendar has it") << "2024-13-45 10:00";
        QTest::newRow("part of a time") << "2024-05";
        QTest::newRow("slashes") << "2027/02/08 10:31";
        QTest::newRow("dots, one-digit hour") << "2027.2.8 9:05";
    }
    void scheduleCellRefusesANonTime() {
        QFETCH(QString, typed);
        test::TestDatabase fixture;
        fill();
        addDailySchedule(QStringLiteral("1"));
        FixedClock clock(QDateTime(kRemindToday, QTime(9, 15, 42)));
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TiXingSetfrm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        framework::DataGrid* grid = focusSchedule(page);
        // Ctrl+E puts the schedule from addDailySchedule into edit mode.
        QTest::keyClick(grid, Qt::Key_E, Qt::ControlModifier);
        const QModelIndex cell =
            grid->model()->index(0, grid->dataModel()->columnOfField("CreateDateTime"));
        grid->setCurrentIndex(cell);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* line = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(line);
        // Ctrl+A selects the old time, so the typed text replaces it entirely.
        QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(line, typed);
        QTest::keyClick(line, Qt::Key_S, Qt::ControlModifier);
        // The refusal may be shown after the key event returns, so the check waits for it.
        QTRY_VERIFY(!msgs.shown().empty());
        // Exactly one message, in the pages' own words, and no second message from a failed write.
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("无效的时间格式,请重新输入")});
        QVERIFY(page.MainData->isEditing());
        // The typed text remains in the row for correction, while the table still holds the old
        // 14:00.
        QCOMPARE(page.MainData->text(QStringLiteral("CreateDateTime")), typed);
        QCOMPARE(db::scalar(QStringLiteral("SELECT CreateDateTime FROM HY_RemindInfo")).toString(),
                 QStringLiteral("2024-05-06 14:00"));
    }
};

// Provides the application object and runs every private slot with its data rows.
QTEST_MAIN(TstAdminReminderPages)
#include "tst_admin_reminder_pages.moc"
