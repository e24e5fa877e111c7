/*
 * Qt Test cases for the desk tools: the number lookups, the lookup dialog, the notice pages with
 * their setup dialog, the world clock and the calendar line. Each database case first creates a
 * fresh test::TestDatabase. Region lookups run against the small dictionaries that fillRegions
 * writes, or against the seeded data when it is not called. In the notice cases a TSys_TongYongfrm
 * page and a TSys_HotelHintDlg share one dataset through EditQuery. ScriptedMessages records each
 * message box and gives the scripted answer. The world-time cases check the static helpers
 * directly, then check the dialog under a FixedClock set to the same instant.
 */
#include "admin/notices/TSys_HotelHintDlg.h"
#include "admin/notices/TSys_TongYongfrm.h"
#include "admin/tools/NumberLookup.h"
#include "admin/tools/TSys_HaoMaChaXfrm.h"
#include "admin/tools/TSys_WorldTimefrm.h"
#include "admin/tools/TSys_wnlfrm.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "support/ModalOpened.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Small region dictionaries in place of the ones a new database gets, so the expected lines stay
// short.
void fillRegions() {
    // Phone prefixes and districts carry a CS_Code, and cities carry an SF_Code, so the tables
    // holding those codes are emptied before the tables they point into.
    for (const char* table : {"sys_MobilePhone", "sys_QuYu", "sys_ChengShi", "sys_ShengFen"})
        db::execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    // Three provinces. Their SF_Code values are the first two digits of the city codes below.
    db::execute(QStringLiteral("INSERT INTO sys_ShengFen (SF_Code, SF_Name) VALUES ('11', "
                               "'北京市'), ('31', '上海市'), ('46', '海南省')"));
    // 北京郊县's area code 0101 begins with 010, so a search for the prefix 010 finds two cities. 上海
    // and 海口 both contain 海.
    db::execute(
        QStringLiteral("INSERT INTO sys_ChengShi (CS_Code, CS_Name, CS_QuHao, SF_Code) VALUES "
                       "('1101', '北京', '010', '11'), ('1102', '北京郊县', '0101', '11'), "
                       "('3101', '上海', '021', '31'), ('4601', '海口', '0898', '46')"));
    // The two 3101 districts share the ID prefix 3101. Only 海淀区 has 海 in its own name, while 秀英区
    // sits in 海口, which gives the name-search cases their edge.
    db::execute(QStringLiteral(
        "INSERT INTO sys_QuYu (QY_Code, QY_Name, QY_YouBian, CS_Code) VALUES "
        "('110101', '东城区', '100010', '1101'), ('110108', '海淀区', '100080', '1101'), "
        "('310101', '黄浦区', '200001', '3101'), ('460105', '秀英区', '570311', '4601'), "
        "('310115', '浦东新区', '200120', '3101')"));
    // Each prefix has seven digits, the length at which a mobile lookup searches. 1390100 maps to
    // city 1101, 北京.
    db::execute(
        QStringLiteral("INSERT INTO sys_MobilePhone (SJ_Code, CS_Code, Remark) VALUES "
                       "('1390100', '1101', '移动全球通'), ('1380210', '3101', '移动神州行')"));
}

} // namespace

class TstAdminDeskTools : public QObject {
    Q_OBJECT

private slots:
    // Each row picks a lookup by kind, gives it a code and a name, and lists the exact memo lines
    // expected, padding spaces and brackets included.
    void lookups_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("mobile 6 digits: nothing") << "mobile" << "139010" << "" << QStringList{};
        // The lookup only searches at exactly seven digits. Six or eight digits give an empty
        // list, not a not-found line.
        QTest::newRow("mobile 8 digits: nothing") << "mobile" << "13901001" << "" << QStringList{};
        // The spaces around the code are trimmed before the digit count, so this still searches as
        // 1390100.
        QTest::newRow("mobile 7th digit searches")
            << "mobile"
            << " 1390100 "
            << ""
            << QStringList{"  手机号码【1390100】", "  省份    【北京市】", "  城市    【北京】",
                           "  区号    【010】", "  卡类型  【移动全球通】"};
        // A seven-digit number with no stored prefix yields the single not-found line.
        QTest::newRow("mobile unknown") << "mobile" << "1111111" << "" << QStringList{"  未检索到手机号码归属地!"};
        // The code is a prefix match, so 010 also finds 0101. The shorter code is listed first.
        QTest::newRow("area 010 begins")
            << "area"
            << "010"
            << ""
            << QStringList{"  区号【010】  城市【北京】  省份【北京市】",
                           "  区号【0101】  城市【北京郊县】  省份【北京市】"};
        // The name matches anywhere in the city name: 上海 holds 海 second, and 海口 holds it first.
        QTest::newRow("area by city part")
            << "area"
            << ""
            << "海"
            << QStringList{"  区号【021】  城市【上海】  省份【上海市】",
                           "  区号【0898】  城市【海口】  省份【海南省】"};
        // A % in the input is matched as a character, so no area code begins with "0%".
        QTest::newRow("area wildcard is literal") << "area" << "0%" << "" << QStringList{"  未检索到相关信息!"};
        // The name is matched against the district name only. 秀英区 lies in 海口 but has no 海 in its
        // name and is not listed.
        QTest::newRow("postcode by 海") << "post" << "" << "海" << QStringList{"  邮编【100080】  市县【海淀区】  城市【北京】"};
        // The postcode prefix 2001 matches 200120 but not 200001, which begins 2000.
        QTest::newRow("postcode prefix") << "post" << "2001" << "" << QStringList{"  邮编【200120】  市县【浦东新区】  城市【上海】"};
        // Both districts under 3101 are listed, in code order.
        QTest::newRow("id prefix")
            << "id"
            << "3101"
            << ""
            << QStringList{"  身份证号【310101】  市县【黄浦区】  城市【上海】",
                           "  身份证号【310115】  市县【浦东新区】  城市【上海】"};
        // Code and name must both match: of the two 3101 districts only 浦东新区 contains 浦东.
        QTest::newRow("id and name") << "id" << "3101" << "浦东" << QStringList{"  身份证号【310115】  市县【浦东新区】  城市【上海】"};
        QTest::newRow("id nothing") << "id" << "9" << "" << QStringList{"  未检索到相关信息!"};
        // clang-format on
    }
    // Any kind other than mobile, area or post falls through to the ID-number lookup.
    void lookups() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
        // Each data row gets its own database, so fillRegions' deletes start from the seeded
        // tables every time.
        test::TestDatabase fixture;
        fillRegions();
        QStringList got;
        if (kind == QLatin1String("mobile"))
            got = lookupMobile(code);
        else if (kind == QLatin1String("area"))
            got = lookupAreaCode(code, name);
        else if (kind == QLatin1String("post"))
            got = lookupPostcode(code, name);
        else
            got = lookupIdNumber(code, name);
        QCOMPARE(got, lines);
    }

    // A new database answers the mobile and area-code lookups from its seeded data: a number's
    // longest seeded prefix names its city; a city's area code finds it.
    void seededNumbers_data() {
        // No fillRegions here: the expected cities come from the seeded data, written 北京市 rather
        // than 北京, and the card type is empty.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("Beijing mobile")
            << "mobile"
            << "1380013"
            << QStringList{"  手机号码【1380013】", "  省份    【北京市】", "  城市    【北京市】",
                           "  区号    【010】", "  卡类型  【】"};
        QTest::newRow("Changzhou mobile")
            << "mobile"
            << "1391234"
            << QStringList{"  手机号码【1391234】", "  省份    【江苏省】", "  城市    【常州市】",
                           "  区号    【0519】", "  卡类型  【】"};
        QTest::newRow("area code 0519") << "area" << "0519" << QStringList{"  区号【0519】  城市【常州市】  省份【江苏省】"};
        // clang-format on
    }
    void seededNumbers() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QStringList, lines);
        test::TestDatabase fixture;
        // The area-code lookup is given an empty name, so only the code filters.
        QCOMPARE(kind == QLatin1String("mobile") ? lookupMobile(code) : lookupAreaCode(code, {}),
                 lines);
    }

    // The dialog: typing clears the memo and the seventh digit fills it; the other tabs ask
    // for a condition when both inputs are empty.
    void lookupDialog() {
        // The dialog's lookups read the same region tables that fillRegions just replaced.
        test::TestDatabase fixture;
        fillRegions();
        ScriptedMessages msgs;
        TSys_HaoMaChaXfrm dialog;
        dialog.show();
        // The dialog opens on its first tab, the mobile lookup.
        QCOMPARE(dialog.rzpgcntrl1->currentIndex(), 0);
        // Setting the seventh digit runs the lookup at once, with no button pressed.
        dialog.edtMobile->setText(QStringLiteral("1390100"));
        QVERIFY(dialog.memMobile->toPlainText().contains(QStringLiteral("北京市")));
        // Going back to six digits clears the memo rather than leaving the old result.
        dialog.edtMobile->setText(QStringLiteral("139010"));
        QVERIFY(dialog.memMobile->toPlainText().isEmpty());
        dialog.rzpgcntrl1->setCurrentIndex(1);
        // Only spaces count as an empty condition, so the search is refused with a message.
        dialog.edtQuHao->setText(QStringLiteral("  "));
        dialog.searchAreaCode();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入查询条件!"));
        dialog.edtQuHao->setText(QStringLiteral("021"));
        // Return in the area-code field runs the search.
        QTest::keyClick(dialog.edtQuHao, Qt::Key_Return);
        QCOMPARE(dialog.memQuHao->toPlainText(),
                 QStringLiteral("  区号【021】  城市【上海】  省份【上海市】"));
        // Return searches but does not close the dialog.
        QVERIFY(dialog.isVisible());
    }

    // The notice pages are added and renamed by typing into 通用信息设置's grid: number, Tab,
    // name, Ctrl+S; the stored row is the one typed.
    void noticePagesAreTyped() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_TongYongfrm page;
        page.show();
        // Through EditQuery the dialog edits page.MainData itself, so rows saved here appear as
        // the page's tabs.
        TSys_HotelHintDlg dialog(&page);
        dialog.EditQuery = page.MainData;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* grid = dialog.findChild<framework::DataGrid*>();
        QVERIFY(grid);
        // The current cell is set on the dataset's current row. Each character is then sent as a
        // key event to whichever widget has focus, so the first one opens the cell's editor and
        // the rest go into it.
        auto typeInto = [&](const QString& field, const QString& text) {
            grid->setFocus();
            grid->setCurrentIndex(
                grid->model()->index(page.MainData->currentRow(), grid->columnOf(field)));
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        };
        const std::vector<std::pair<QString, QString>> rows = {{"3", "会员须知"},
                                                               {"12", "营业时间"}};
        for (const auto& [id, name] : rows) {
            if (page.MainData->state() != framework::DataSetState::Insert)
                QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
            QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
            typeInto(QStringLiteral("Hint_ID"), id);
            // Tab moves from the 序号 cell to the name cell, taking the typed number with it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            typeInto(QStringLiteral("Hint_Nm"), name);
            // Ctrl+S is sent to the cell editor that has focus, and it still saves the row.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            // The stored name is read back by the ID just typed, so each of the two rows is
            // checked as it is saved.
            QCOMPARE(db::scalar(QStringLiteral("SELECT Hint_Nm FROM sys_TongYongHint WHERE "
                                               "Hint_ID = :i"),
                                {{"i", id.toInt()}})
                         .toString(),
                     name);
        }
        // Renaming: typing over a saved name edits the row.
        QVERIFY(test::moveTo(page.MainData, QStringLiteral("Hint_ID"), QStringLiteral("3")));
        // The row found for Hint_ID 3 is current, so the typed name replaces its saved one.
        typeInto(QStringLiteral("Hint_Nm"), QStringLiteral("入场须知"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT Hint_Nm FROM sys_TongYongHint WHERE "
                                           "Hint_ID = 3"))
                     .toString(),
                 QStringLiteral("入场须知"));
    }

    // A notice typed on a tab not shown is the page's work: the close asks and 是 stores it.
    // A name typed into 通用信息设置's grid and not saved is the dialog's: the frame's close and
    // Esc ask, 否 stores nothing.
    void typedNoticesAreAskedAboutOnClose() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // Two stored rows give the page two tabs.
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) "
                                   "VALUES (1, '会员须知', ''), (2, '营业时间', '')"));
        const QString question = QStringLiteral("数据未保存,是否保存?");
        // QPointer turns null if the page is destroyed, so the last check also shows whether the
        // close left the page alive.
        QPointer<TSys_TongYongfrm> page = new TSys_TongYongfrm;
        page->show();
        QVERIFY(QTest::qWaitForWindowActive(page));
        QCOMPARE(page->pageControl->count(), 2);
        QVERIFY(!page->hasUnsavedWork());

        // The same unsaved edit is closed once through the window frame and once with Esc. Both
        // must ask, and 否 must drop the edit.
        for (const QString& how : {QStringLiteral("frame"), QStringLiteral("Esc")}) {
            TSys_HotelHintDlg dialog(page);
            dialog.EditQuery = page->MainData;
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            auto* grid = dialog.findChild<framework::DataGrid*>();
            QVERIFY(grid);
            // Focus goes only to a widget in the active window, so the dialog is made active and
            // the test waits until the grid has focus.
            QApplication::setActiveWindow(&dialog);
            grid->setFocus();
            QTRY_VERIFY(grid->hasFocus());
            // Row 0 is Hint_ID 1, whose stored name the check below expects to be unchanged.
            grid->setCurrentIndex(grid->model()->index(0, grid->columnOf("Hint_Nm")));
            for (const QChar c : QStringLiteral("改名"))
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
            // An open editor shows that the typed text reached the cell and was not saved.
            QVERIFY(grid->indexWidget(grid->currentIndex())); // the cell's editor is open
            msgs.clear();
            // The next question is answered 否.
            msgs.answer(false);
            if (how == QLatin1String("frame"))
                dialog.close();
            else
                QTest::keyClick(&dialog, Qt::Key_Escape);
            // The first message, not the last, must be the unsaved-data question.
            QCOMPARE(msgs.texts().value(0), question);
            QVERIFY(!dialog.isVisible());
            QCOMPARE(
                db::scalar("SELECT Hint_Nm FROM sys_TongYongHint WHERE Hint_ID = 1").toString(),
                QStringLiteral("会员须知"));
        }
        page->MainData->setReadOnly(true);
        // The tabs are rebuilt after the two dialogs.
        page->LoadHintPages();

        // Typing goes into the second tab, Hint_ID 2, and the first tab is then shown again, so
        // the unsaved text is on a tab not in view.
        page->pageControl->setCurrentIndex(1);
        page->memoOf(2)->setFocus();
        QTest::keyClicks(page->memoOf(2), QStringLiteral("9:00"));
        page->pageControl->setCurrentIndex(0);
        QVERIFY(page->hasUnsavedWork());
        msgs.clear();
        // 是 saves the pending memo before the close goes on.
        msgs.answer(true);
        page->actClose->trigger();
        QCOMPARE(msgs.texts().value(0), question);
        // After the question, the last message is the save's success.
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 2").toString(),
                 QStringLiteral("9:00"));
        QVERIFY(page && !page->hasUnsavedWork());
        delete page;
    }

    // 设置 reads the pages again after its dialog: a notice typed and not saved is asked about
    // first. 取消 stays with the text and opens nothing; 否 drops it; 是 stores it; then the
    // dialog opens. Without typing, the dialog opens with no question.
    void typedNoticesAreAskedAboutBeforeSetup_data() {
        QTest::addColumn<bool>("typed");
        // 2 stands for 取消, scripted with answerStay instead of a yes/no answer.
        QTest::addColumn<int>("answer"); // 0 否, 1 是, 2 取消
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("opens");
        // stored is the database value afterwards; shown is the memo text afterwards.
        QTest::newRow("nothing typed") << false << 0 << "旧"
                                       << "旧" << true;
        // 取消 keeps the typed 旧9:00 on screen, stores nothing and opens no dialog.
        QTest::newRow("typed, 取消") << true << 2 << "旧"
                                     << "旧9:00" << false;
        // 否 drops the text: the memo shows the stored 旧 again.
        QTest::newRow("typed, 否") << true << 0 << "旧"
                                   << "旧" << true;
        QTest::newRow("typed, 是") << true << 1 << "旧9:00"
                                   << "旧9:00" << true;
    }
    // Each row starts from one stored notice, 营业时间, with the memo 旧.
    void typedNoticesAreAskedAboutBeforeSetup() {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(bool, opens);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) "
                                   "VALUES (1, '营业时间', '旧')"));
        TSys_TongYongfrm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        if (typed) {
            page.memoOf(1)->setFocus();
            // The cursor is moved to the end, so the typed text is appended and the memo reads
            // 旧9:00.
            page.memoOf(1)->moveCursor(QTextCursor::End);
            QTest::keyClicks(page.memoOf(1), QStringLiteral("9:00"));
        }
        if (answer == 2)
            msgs.answerStay();
        else
            msgs.answer(answer == 1);
        // modalOpenedBy returns the class name of the modal dialog opened during the click, or
        // something else if none opened.
        const QString opened = test::modalOpenedBy([&page] { page.dxBarButton1->click(); });
        // value(0) is an empty string when no box was shown, which is what the untyped row
        // expects.
        QCOMPARE(msgs.texts().value(0), typed ? QStringLiteral("数据未保存,是否保存?") : QString());
        QCOMPARE(opened == QLatin1String("vadu::admin::TSys_HotelHintDlg"), opens);
        QCOMPARE(db::scalar("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 1").toString(),
                 stored);
        QCOMPARE(page.memoOf(1)->toPlainText(), shown);
    }

    // Several tabs edited and saved in one pass with one message; 设置 on an empty table
    // starts a new row.
    void notices() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        {
            TSys_TongYongfrm page;
            page.show();
            // An empty table gives the page no tabs.
            QCOMPARE(page.pageControl->count(), 0);
            TSys_HotelHintDlg dialog(&page);
            dialog.EditQuery = page.MainData;
            dialog.show();
            // Opening the setup dialog on an empty table starts a new row at once.
            QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
            // Without its 序号 the row is refused on either engine, its name kept.
            page.MainData->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("注意事项"));
            // A row with a name and no 序号 is refused. It stays in Insert with its name, and
            // nothing reaches the table.
            dialog.actSaveExecute();
            QCOMPARE(msgs.lastText(), QStringLiteral("[序号]不能为空!"));
            QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM sys_TongYongHint").toInt(), 0);
            // With the 序号 filled in, the same pending row now saves.
            page.MainData->setValue(QStringLiteral("Hint_ID"), 2);
            dialog.actSaveExecute();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            dialog.actInsetExecute();
            page.MainData->setValue(QStringLiteral("Hint_ID"), 1);
            page.MainData->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("会员须知"));
            dialog.actSaveExecute();
            dialog.close();
            // The tabs are ordered by ID, not by insertion, so ID 1, saved second, becomes tab 0.
            page.LoadHintPages();
            QCOMPARE(page.pageControl->count(), 2);
            QCOMPARE(page.pageControl->tabText(0), QStringLiteral("会员须知"));
            page.memoOf(1)->setPlainText(QStringLiteral("第一条\n第二条"));
            page.memoOf(2)->setPlainText(QStringLiteral("请勿吸烟"));
            msgs.clear();
            // Both edited memos are saved by one action that shows a single success message.
            page.dxbtnSaveClick();
            QCOMPARE(int(msgs.shown().size()), 1);
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        }
        // The page has been destroyed by now, so these values come from the database, not from the
        // widgets.
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 1"))
                .toString(),
            QStringLiteral("第一条\n第二条"));
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 2"))
                .toString(),
            QStringLiteral("请勿吸烟"));
        // A new page reads the saved memo back into its tab.
        TSys_TongYongfrm again;
        again.show();
        QCOMPARE(again.memoOf(2)->toPlainText(), QStringLiteral("请勿吸烟"));
    }

    // Without the page's 新增 and 删除 the setup neither starts a page on an empty table nor
    // deletes one.
    void noticeSetupFollowsThePageRights() {
        test::TestDatabase fixture;
        // FixedRights is given an explicit rights string here instead of its default.
        test::FixedRights rights(QStringLiteral("101000000000"));
        ScriptedMessages msgs;
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm) VALUES "
                                   "(1, '会员须知')"));
        TSys_TongYongfrm page;
        page.show();
        TSys_HotelHintDlg dialog(&page);
        // The dialog takes its rights from the page, so its insert and delete actions follow the
        // page's.
        dialog.setPageRights(page.pageRights());
        dialog.EditQuery = page.MainData;
        dialog.show();
        QVERIFY(!dialog.actInset->isEnabled() && !dialog.actDelete->isEnabled());
        // Calling the actions directly, around their disabled state, is still refused with the
        // no-permission message.
        dialog.actDeleteExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        dialog.actInsetExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        // The refused delete left the row both in the dataset and in the table.
        QCOMPARE(page.MainData->rowCount(), 1);
        QVERIFY(db::exists(QStringLiteral("SELECT 1 FROM sys_TongYongHint WHERE Hint_ID = 1")));
        // After the table is emptied and the dialog shown again, no new row is started, unlike
        // notices(), where full rights began one.
        db::execute(QStringLiteral("DELETE FROM sys_TongYongHint"));
        page.LoadHintPages();
        dialog.hide();
        dialog.show();
        QVERIFY(!page.MainData->isEditing());
    }

    // Minutes east of UTC, formatted as a sign and HH:MM: 330 gives 05:30 and -210 gives -03:30.
    void offsetTexts_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("east") << 480 << "UTC+08:00";
        QTest::newRow("zero") << 0 << "UTC+00:00";
        QTest::newRow("half hour") << 330 << "UTC+05:30";
        QTest::newRow("west, half hour") << -210 << "UTC-03:30";
        // clang-format on
    }
    void offsetTexts() {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(TSys_WorldTimefrm::offsetText(minutes), text);
    }

    // Each city's time and offset with its daylight saving, at a northern summer instant and a
    // northern winter one (Beijing 14:00 both times).
    void worldTime_data() {
        QTest::addColumn<QString>("city");
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("offset");
        // 06:00 UTC is 14:00 in Beijing at UTC+8, on both dates.
        const QDateTime summer(QDate(2024, 5, 6), QTime(6, 0), Qt::UTC);
        const QDateTime winter(QDate(2024, 1, 15), QTime(6, 0), Qt::UTC);
        // clang-format off
        QTest::newRow("北京, summer") << "北京" << summer << "2024-05-06 14:00:00" << "UTC+08:00";
        // London keeps summer time in May: 06:00 + 1 h = 07:00.
        QTest::newRow("伦敦, summer") << "伦敦" << summer << "2024-05-06 07:00:00" << "UTC+01:00";
        QTest::newRow("伦敦, winter") << "伦敦" << winter << "2024-01-15 06:00:00" << "UTC+00:00";
        QTest::newRow("纽约, summer") << "纽约" << summer << "2024-05-06 02:00:00" << "UTC-04:00";
        QTest::newRow("纽约, winter") << "纽约" << winter << "2024-01-15 01:00:00" << "UTC-05:00";
        // At UTC-8, 06:00 UTC on the 15th is 22:00 on the 14th.
        QTest::newRow("洛杉矶, winter, day before") << "洛杉矶" << winter << "2024-01-14 22:00:00" << "UTC-08:00";
        QTest::newRow("巴黎, summer") << "巴黎" << summer << "2024-05-06 08:00:00" << "UTC+02:00";
        // Sydney is in its winter in May (+10) and in its summer in January (+11).
        QTest::newRow("悉尼, southern winter") << "悉尼" << summer << "2024-05-06 16:00:00" << "UTC+10:00";
        QTest::newRow("悉尼, southern summer") << "悉尼" << winter << "2024-01-15 17:00:00" << "UTC+11:00";
        QTest::newRow("奥克兰, southern summer") << "奥克兰" << winter << "2024-01-15 19:00:00" << "UTC+13:00";
        QTest::newRow("新德里, half hour") << "新德里" << summer << "2024-05-06 11:30:00" << "UTC+05:30";
        // At UTC-10 with no summer time, 06:00 UTC is 20:00 on the previous day.
        QTest::newRow("檀香山, no saving") << "檀香山" << summer << "2024-05-05 20:00:00" << "UTC-10:00";
        // clang-format on
    }
    void worldTime() {
        QFETCH(QString, city);
        QFETCH(QDateTime, utc);
        QFETCH(QString, time);
        QFETCH(QString, offset);
        // The city is found by its display name. Its position in cities() is also its row in the
        // dialog's grid.
        const auto& cities = TSys_WorldTimefrm::cities();
        const auto it = std::find_if(cities.begin(), cities.end(),
                                     [&](const WorldCity& c) { return c.name == city; });
        QVERIFY(it != cities.end());
        QCOMPARE(TSys_WorldTimefrm::cityTime(*it, utc), time);
        // The offset is optional, and every listed city must yield one at this instant.
        const std::optional<int> minutes = TSys_WorldTimefrm::cityOffset(*it, utc);
        QVERIFY(minutes);
        QCOMPARE(TSys_WorldTimefrm::offsetText(*minutes), offset);

        // The dialog shows the same on the program's clock.
        FixedClock clock(utc.toLocalTime());
        TSys_WorldTimefrm dialog;
        dialog.show();
        const int row = int(it - cities.begin());
        // Column 1 holds the offset text and column 2 the city's time.
        QCOMPARE(dialog.grid->item(row, 1)->text(), offset);
        QCOMPARE(dialog.grid->item(row, 2)->text(), time);
    }

    // Every listed city's zone is one the time-zone database knows.
    void everyCityHasAKnownZone() {
        // The zone id is the failure message, so a bad entry names itself.
        for (const WorldCity& city : TSys_WorldTimefrm::cities())
            QVERIFY2(QTimeZone(city.zoneId).isValid(), city.zoneId.constData());
    }

    void calendarLine() {
        // 3 May 2024 is a Friday in a 龙 year, inside the 金牛座 dates.
        QCOMPARE(TSys_wnlfrm::dayLine(QDate(2024, 5, 3)),
                 QStringLiteral("2024年05月03日  星期五  生肖：龙  金牛座"));
    }
};

// QTEST_MAIN supplies main() and the QApplication that the widget tests need.
QTEST_MAIN(TstAdminDeskTools)
#include "tst_admin_desk_tools.moc"
