// Renders the staff pages with data, edit panels open, and writes them as PNG files into the
// folder VADU_SCREENSHOTS names (nothing is written without it), so they can be looked at;
// each step checks what the page shows.
#include "admin/AdminTestSupport.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/pages/HobbyChecklists.h"
#include "staff/StaffFixture.h"
#include "staff/departments/THR_Secfrm.h"
#include "staff/dictionaries/THR_JCZLfrm.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/documents/THR_dimissfrm.h"
#include "staff/documents/THR_leavefrm.h"
#include "staff/documents/THR_perchfrm.h"
#include "staff/documents/THR_repufrm.h"
#include "framework/pages/PictureSlot.h"
#include "staff/personnel/StaffRecord.h"
#include "staff/personnel/THR_Personfrm.h"
#include "support/Screenshots.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QtTest>

using namespace vadu;
using namespace vadu::staff;

namespace {

// Fills the database with what the staff pages need: lookup tables, hobby types and hobbies, eight
// staff saved through saveStaffRecord, and change, reward, dismissal and leave documents. Two of
// those documents are then run through the personnel procedures.
void seedClub() {
    test::seedStaffSetting();
    db::execute("INSERT INTO sys_certificate (Certificate_ID, Certificate_Nm, isStop) VALUES "
                "('1', '居民身份证', 'n'), ('2', '护照', 'n')");
    db::execute("INSERT INTO sys_MinZu (MZ_Code, MZ_Name) VALUES ('01', '汉族'), ('02', '蒙古族')");
    db::execute("INSERT INTO sys_country (Country_ID, Country_Nm) VALUES ('CN', '中国')");
    db::execute("INSERT INTO Sys_AiHaoType (AiHaoTypeCode, AiHaoTypeName, isStop, OrderID) VALUES "
                "('01', '运动', 'n', 1), ('02', '艺术', 'n', 2)");
    db::execute("INSERT INTO Sys_AiHao (AiHaoCode, AiHaoName, AiHaoTypeCode, isStop, OrderID) "
                "VALUES ('001', '游泳', '01', 'n', 1), ('002', '跑步', '01', 'n', 2), "
                "('003', '瑜伽', '01', 'n', 3), ('004', '羽毛球', '01', 'n', 4), "
                "('005', '网球', '01', 'n', 5), ('010', '书法', '02', 'n', 1)");
    const char* names[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨帆", "赵磊", "黄丽"};
    for (int i = 0; i < 8; ++i) {
        StaffRecordInput in;
        // i+1 padded to four digits gives HR0001 to HR0008, the numbers the documents below refer
        // to. Department, sex and trainer flag alternate with i, and the position changes on every
        // third record. Identity numbers end in 1011, 1013 and so on. Each mobile has 11 digits,
        // so it passes the mobile rule.
        in.record = {{"pnl", QStringLiteral("HR%1").arg(i + 1, 4, 10, QLatin1Char('0'))},
                     {"pname", QString::fromUtf8(names[i])},
                     {"secCode", i % 2 ? "0102" : "0101"},
                     {"pnlTypeCode", "01"},
                     {"zwCode", i % 3 ? "02" : "01"},
                     {"Certificate_ID", "1"},
                     {"IDNumber", QStringLiteral("11010519880401%1").arg(1011 + i * 2)},
                     {"Birthday", "1988-04-01"},
                     {"Sex", i % 2 ? "2" : "1"},
                     {"Mobile", QStringLiteral("1381234567%1").arg(i)},
                     {"MZ_Code", "01"},
                     {"Country_ID", "CN"},
                     {"SF_Code", "110000"},
                     {"CS_Code", "110100"},
                     {"QY_Code", "110105"},
                     {"HJAddress", "北京市朝阳区"},
                     {"XJAddress", "北京市朝阳区建国路88号"},
                     {"EntryDate", "2024-05-06"},
                     {"CreateUser", "admin"},
                     {"CreateDateTime", "2024-05-06 09:12:00"},
                     {"isTrainer", i % 2 ? "y" : "n"}};
        // A simply drawn face, encoded as JPEG in memory, gives the edit panel a picture to show.
        QImage face(179, 220, QImage::Format_RGB32);
        face.fill(QColor(210, 225, 240));
        QPainter p(&face);
        p.setBrush(QColor(120, 150, 190));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(55, 40, 70, 80));
        p.drawRoundedRect(QRect(30, 130, 120, 90), 30, 30);
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        face.save(&buffer, "JPG");
        in.photo1 = PictureChange::set(bytes);
        in.hobbies = {{"01", "001"}, {"01", "003"}};
        in.jianLi =
            QStringLiteral("2010-2014 北京体育大学 运动训练专业\n2014-2024 某健身中心 教练");
        // The result is not checked here. The staff page later confirms the saves by listing 8
        // rows.
        saveStaffRecord(in);
    }
    db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, secCode2, pnlTypeCode1, "
                "pnlTypeCode2, zwCode1, zwCode2, CreateUser, CreateDateTime, Memo) VALUES "
                "('2026-03-02', 'HR0001', '01', '0101', '0102', '01', '02', '01', '02', 'admin', "
                "'2026-03-02 10:00:00', '调往教练部'), ('2026-03-05', 'HR0003', '01', '0101', "
                "'0102', '01', '01', '02', '02', 'admin', '2026-03-05 11:00:00', '')");
    db::execute("INSERT INTO HR_perrepu (rpDate, pnl, rpCode, rpMoney, CreateUser, CreateDateTime) "
                "VALUES ('2026-03-03', 'HR0002', '01', 100, 'admin', '2026-03-03 10:00:00'), "
                "('2026-03-04', 'HR0004', '01', 100, 'admin', '2026-03-04 10:00:00')");
    db::execute(
        "INSERT INTO HR_perdi (diDate, pnl, diCode, CreateUser, CreateDateTime, Memo) "
        "VALUES ('2026-03-08', 'HR0008', '01', 'admin', '2026-03-08 10:00:00', '个人原因')");
    db::execute("INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, lvEndDate, "
                "lvBegTime, lvEndTime, CreateUser, CreateDateTime) VALUES ('2026-03-09', 'HR0005', "
                "'01', '1', '2026-03-09', '2026-03-11', '', '', 'admin', '2026-03-09 08:00:00'), "
                "('2026-03-10', 'HR0006', '01', '2', '2026-03-10', '2026-03-10', '09:00', "
                "'12:00', 'admin', '2026-03-10 08:30:00')");
    // These runs act on the change of HR0001 and the leave of HR0005. The change page later shows
    // the HR0001 row as audited.
    runPersonnelProcedure(pro_perch, "HR0001", QDate(2026, 3, 2), "admin", "1");
    runPersonnelProcedure(pro_perlv, "HR0005", QDate(2026, 3, 9), "admin", "1");
}

// The fixed size and an event pass let the page lay out and paint before test::shoot captures it
// under name.
void save(QWidget& page, const QString& name) {
    page.resize(1280, 760);
    QApplication::processEvents();
    test::shoot(page, name);
}

} // namespace

class TstStaffScreens : public QObject {
    Q_OBJECT

private slots:
    void pagesWithData() {
        TPubDM dm;
        test::TestDatabase fixture;
        // Logging in as admin with fixed rights, scripted message boxes and a clock pinned to one
        // morning makes every page open the same way on every run.
        QVERIFY(dm.openLogin("admin"));
        test::FixedRights rights;
        ScriptedMessages msgs;
        FixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        seedClub();

        THR_Secfrm departments;
        departments.show();
        save(departments, "bmzl");

        THR_JCZLfrm dictionaries;
        dictionaries.show();
        // Switches to the tab at index 4 before the shot.
        dictionaries.tabs()->setCurrentIndex(4);
        save(dictionaries, "jczl");

        // The staff record: the list, then one record in the edit panel with its picture,
        // hobbies and résumé on the four tabs.
        THR_Personfrm staff;
        staff.show();
        // All eight seeded staff are listed, and the edit panel G1 stays hidden until a record is
        // edited.
        QCOMPARE(staff.MainData->rowCount(), 8);
        QVERIFY(!staff.G1->isVisible());
        // Editing the second row opens G1 with its picture, its two hobbies and its résumé loaded.
        // The identity field shows the row's IDNumber.
        staff.MainData->moveTo(1);
        staff.actEdit->trigger();
        QCOMPARE(staff.MainData->state(), framework::DataSetState::Edit);
        QVERIFY(staff.G1->isVisible());
        QVERIFY(staff.imgPhoto1->hasPicture());
        QCOMPARE(staff.hobbies->count(), 2);
        QVERIFY(staff.memJianLi->toPlainText().contains(QStringLiteral("北京体育大学")));
        QCOMPARE(staff.edtZJHM->text(), staff.MainData->text("IDNumber"));
        // Each of the four pageControl tabs is shot, as rsda-tab1 to rsda-tab4.
        for (int tab = 0; tab < 4; ++tab) {
            staff.pageControl->setCurrentIndex(tab);
            save(staff, QStringLiteral("rsda-tab%1").arg(tab + 1));
        }
        // Cancelling returns to Browse before the query panel is opened.
        staff.actCancel->trigger();
        QCOMPARE(staff.MainData->state(), framework::DataSetState::Browse);
        staff.actQuery->trigger();
        QVERIFY(staff.pnlGongYChaX->isVisible());
        save(staff, "rsda-query");

        // The personnel documents of March: a new change with the picked staff's present
        // department, type and position, then the audited one with its stamp.
        THR_perchfrm changes;
        changes.show();
        QCOMPARE(changes.MainData->rowCount(), 2);
        // actInset starts a new row, and staffPicked fills it from the picked staff, copying the
        // present department into secCode1.
        changes.actInset->trigger();
        changes.staffPicked({"HR0002", "王芳", "0102", "教练部", "01", "正式员工", "02", "教练"});
        QCOMPARE(changes.MainData->text("pnl"), QStringLiteral("HR0002"));
        QCOMPARE(changes.MainData->text("secCode1"), QStringLiteral("0102"));
        save(changes, "rsyd-new");
        // Going back drops the unsaved insert, so the list returns to its two rows and the audited
        // HR0001 row can be located.
        changes.btnBackClick();
        QCOMPARE(changes.MainData->state(), framework::DataSetState::Browse);
        QCOMPARE(changes.MainData->rowCount(), 2);
        QVERIFY(changes.MainData->locate("pnl", "HR0001"));
        QVERIFY(changes.isAuditedRow(changes.MainData->currentRow()));
        changes.G3->show();
        save(changes, "rsyd-audited");

        THR_repufrm rewards;
        rewards.show();
        // Each document page lists the rows seedClub wrote: two rewards, then one dismissal.
        QCOMPARE(rewards.MainData->rowCount(), 2);
        rewards.G3->show();
        save(rewards, "ygjc");
        THR_dimissfrm dismissals;
        dismissals.show();
        QCOMPARE(dismissals.MainData->rowCount(), 1);
        dismissals.G3->show();
        save(dismissals, "yglz");
        // Leave covering today (10 March): both requests.
        THR_leavefrm leave;
        leave.show();
        QCOMPARE(leave.MainData->rowCount(), 2);
        leave.G3->show();
        save(leave, "ygqj");
        // The leave page's query panel is also shot while open.
        leave.actQuery->trigger();
        QVERIFY(leave.pnlGongYChaX->isVisible());
        save(leave, "ygqj-query");
    }
};

QTEST_MAIN(TstStaffScreens)
#include "tst_staff_screens.moc"
