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
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Small region dictionaries in place of the ones a new database gets, so the expected lines stay
// short.
void fillRegions() {
    for (const char* table : {"sys_MobilePhone", "sys_QuYu", "sys_ChengShi", "sys_ShengFen"})
        db::execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    db::execute(QStringLiteral("INSERT INTO sys_ShengFen (SF_Code, SF_Name) VALUES ('11', "
                               "'北京市'), ('31', '上海市'), ('46', '海南省')"));
    db::execute(
        QStringLiteral("INSERT INTO sys_ChengShi (CS_Code, CS_Name, CS_QuHao, SF_Code) VALUES "
                       "('1101', '北京', '010', '11'), ('1102', '北京郊县', '0101', '11'), "
                       "('3101', '上海', '021', '31'), ('4601', '海口', '0898', '46')"));
    db::execute(QStringLiteral(
        "INSERT INTO sys_QuYu (QY_Code, QY_Name, QY_YouBian, CS_Code) VALUES "
        "('110101', '东城区', '100010', '1101'), ('110108', '海淀区', '100080', '1101'), "
        "('310101', '黄浦区', '200001', '3101'), ('460105', '秀英区', '570311', '4601'), "
        "('310115', '浦东新区', '200120', '3101')"));
    db::execute(
        QStringLiteral("INSERT INTO sys_MobilePhone (SJ_Code, CS_Code, Remark) VALUES "
                       "('1390100', '1101', '移动全球通'), ('1380210', '3101', '移动神州行')"));
}

} // namespace

class TstAdminDeskTools : public QObject {
    Q_OBJECT

private slots:
    void lookups_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("lines");
        // clang-format off
        QTest::newRow("mobile 6 digits: nothing") << "mobile" << "139010" << "" << QStringList{};
        QTest::newRow("mobile 8 digits: nothing") << "mobile" << "13901001" << "" << QStringList{};
        QTest::newRow("mobile 7th digit searches")
            << "mobile"
            << " 1390100 "
            << ""
            << QStringList{"  手机号码【1390100】", "  省份    【北京市】", "  城市    【北京】",
                           "  区号    【010】", "  卡类型  【移动全球通】"};
        QTest::newRow("mobile unknown") << "mobile" << "1111111" << "" << QStringList{"  未检索到手机号码归属地!"};
        QTest::newRow("area 010 begins")
            << "area"
            << "010"
            << ""
            << QStringList{"  区号【010】  城市【北京】  省份【北京市】",
                           "  区号【0101】  城市【北京郊县】  省份【北京市】"};
        QTest::newRow("area by city part")
            << "area"
            << ""
            << "海"
            << QStringList{"  区号【021】  城市【上海】  省份【上海市】",
                           "  区号【0898】  城市【海口】  省份【海南省】"};
        QTest::newRow("area wildcard is literal") << "area" << "0%" << "" << QStringList{"  未检索到相关信息!"};
        QTest::newRow("postcode by 海") << "post" << "" << "海" << QStringList{"  邮编【100080】  市县【海淀区】  城市【北京】"};
        QTest::newRow("postcode prefix") << "post" << "2001" << "" << QStringList{"  邮编【200120】  市县【浦东新区】  城市【上海】"};
        QTest::newRow("id prefix")
            << "id"
            << "3101"
            << ""
            << QStringList{"  身份证号【310101】  市县【黄浦区】  城市【上海】",
                           "  身份证号【310115】  市县【浦东新区】  城市【上海】"};
        QTest::newRow("id and name") << "id" << "3101" << "浦东" << QStringList{"  身份证号【310115】  市县【浦东新区】  城市【上海】"};
        QTest::newRow("id nothing") << "id" << "9" << "" << QStringList{"  未检索到相关信息!"};
        // clang-format on
    }
    void lookups() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QStringList, lines);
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
        QCOMPARE(kind == QLatin1String("mobile") ? lookupMobile(code) : lookupAreaCode(code, {}),
                 lines);
    }

    // The dialog: typing clears the memo and the seventh digit fills it; the other tabs ask
    // for a condition when both inputs are empty.
    void lookupDialog() {
        test::TestDatabase fixture;
        fillRegions();
        ScriptedMessages msgs;
        TSys_HaoMaChaXfrm dialog;
        dialog.show();
        QCOMPARE(dialog.rzpgcntrl1->currentIndex(), 0);
        dialog.edtMobile->setText(QStringLiteral("1390100"));
        QVERIFY(dialog.memMobile->toPlainText().contains(QStringLiteral("北京市")));
        dialog.edtMobile->setText(QStringLiteral("139010"));
        QVERIFY(dialog.memMobile->toPlainText().isEmpty());
        dialog.rzpgcntrl1->setCurrentIndex(1);
        dialog.edtQuHao->setText(QStringLiteral("  "));
        dialog.searchAreaCode();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入查询条件!"));
        dialog.edtQuHao->setText(QStringLiteral("021"));
        QTest::keyClick(dialog.edtQuHao, Qt::Key_Return);
        QCOMPARE(dialog.memQuHao->toPlainText(),
                 QStringLiteral("  区号【021】  城市【上海】  省份【上海市】"));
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
        TSys_HotelHintDlg dialog(&page);
        dialog.EditQuery = page.MainData;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        auto* grid = dialog.findChild<framework::DataGrid*>();
        QVERIFY(grid);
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
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            typeInto(QStringLiteral("Hint_Nm"), name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            QCOMPARE(db::scalar(QStringLiteral("SELECT Hint_Nm FROM sys_TongYongHint WHERE "
                                               "Hint_ID = :i"),
                                {{"i", id.toInt()}})
                         .toString(),
                     name);
        }
        // Renaming: typing over a saved name edits the row.
        QVERIFY(test::moveTo(page.MainData, QStringLiteral("Hint_ID"), QStringLiteral("3")));
        typeInto(QStringLiteral("Hint_Nm"), QStringLiteral("入场须知"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT Hint_Nm FROM sys_TongYongHint WHERE "
                                           "Hint_ID = 3"))
                     .toString(),
                 QStringLiteral("入场须知"));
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
            QCOMPARE(page.pageControl->count(), 0);
            TSys_HotelHintDlg dialog(&page);
            dialog.EditQuery = page.MainData;
            dialog.show();
            QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
            // Without its 序号 the row is refused on either engine, its name kept.
            page.MainData->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("注意事项"));
            dialog.actSaveExecute();
            QCOMPARE(msgs.lastText(), QStringLiteral("[序号]不能为空!"));
            QCOMPARE(page.MainData->state(), framework::DataSetState::Insert);
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM sys_TongYongHint").toInt(), 0);
            page.MainData->setValue(QStringLiteral("Hint_ID"), 2);
            dialog.actSaveExecute();
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            dialog.actInsetExecute();
            page.MainData->setValue(QStringLiteral("Hint_ID"), 1);
            page.MainData->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("会员须知"));
            dialog.actSaveExecute();
            dialog.close();
            page.LoadHintPages();
            QCOMPARE(page.pageControl->count(), 2);
            QCOMPARE(page.pageControl->tabText(0), QStringLiteral("会员须知"));
            page.memoOf(1)->setPlainText(QStringLiteral("第一条\n第二条"));
            page.memoOf(2)->setPlainText(QStringLiteral("请勿吸烟"));
            msgs.clear();
            page.dxbtnSaveClick();
            QCOMPARE(int(msgs.shown().size()), 1);
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        }
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 1"))
                .toString(),
            QStringLiteral("第一条\n第二条"));
        QCOMPARE(
            db::scalar(QStringLiteral("SELECT Hint_Memo FROM sys_TongYongHint WHERE Hint_ID = 2"))
                .toString(),
            QStringLiteral("请勿吸烟"));
        TSys_TongYongfrm again;
        again.show();
        QCOMPARE(again.memoOf(2)->toPlainText(), QStringLiteral("请勿吸烟"));
    }

    // Without the page's 新增 and 删除 the setup neither starts a page on an empty table nor
    // deletes one.
    void noticeSetupFollowsThePageRights() {
        test::TestDatabase fixture;
        test::FixedRights rights(QStringLiteral("101000000000"));
        ScriptedMessages msgs;
        db::execute(QStringLiteral("INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm) VALUES "
                                   "(1, '会员须知')"));
        TSys_TongYongfrm page;
        page.show();
        TSys_HotelHintDlg dialog(&page);
        dialog.setPageRights(page.pageRights());
        dialog.EditQuery = page.MainData;
        dialog.show();
        QVERIFY(!dialog.actInset->isEnabled() && !dialog.actDelete->isEnabled());
        dialog.actDeleteExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        dialog.actInsetExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
        QCOMPARE(page.MainData->rowCount(), 1);
        QVERIFY(db::exists(QStringLiteral("SELECT 1 FROM sys_TongYongHint WHERE Hint_ID = 1")));
        db::execute(QStringLiteral("DELETE FROM sys_TongYongHint"));
        page.LoadHintPages();
        dialog.hide();
        dialog.show();
        QVERIFY(!page.MainData->isEditing());
    }

    void worldTime_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("time");
        // clang-format off
        QTest::newRow("Beijing") << 480 << "UTC+08:00" << "2024-05-03 22:05:00";
        QTest::newRow("London") << 0 << "UTC+00:00" << "2024-05-03 14:05:00";
        QTest::newRow("New York, day before") << -900 << "UTC-15:00" << "2024-05-02 23:05:00";
        QTest::newRow("New Delhi") << 330 << "UTC+05:30" << "2024-05-03 19:35:00";
        // clang-format on
    }
    void worldTime() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QFETCH(QString, time);
        QCOMPARE(TSys_WorldTimefrm::offsetText(offset), text);
        const QDateTime utc(QDate(2024, 5, 3), QTime(14, 5), Qt::UTC);
        QCOMPARE(TSys_WorldTimefrm::cityTime({QStringLiteral("x"), offset}, utc), time);
    }

    void calendarLine() {
        QCOMPARE(TSys_wnlfrm::dayLine(QDate(2024, 5, 3)),
                 QStringLiteral("2024年05月03日  星期五  生肖：龙  金牛座"));
    }
};

QTEST_MAIN(TstAdminDeskTools)
#include "tst_admin_desk_tools.moc"
