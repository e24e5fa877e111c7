/*
 * Drives the staff pages the way an operator would, through their actions, grids, trees and
 * pickers, and checks the messages they show and the rows they leave in a fresh test database.
 * Each slot builds its own TestDatabase, FixedRights and ScriptedMessages; ScriptedMessages
 * records every message box and answers questions as scripted. init fixes the clock at 2026-03-10
 * 09:30 so the dates a page fills by default are known, and cleanup releases it. Modal pick lists
 * are answered by a zero-delay timer queued before the click that opens them. File and camera
 * choices go through hooks that PictureChooser and setPhotoTaker replace and restore. Several
 * tests hide and show a page to act out leaving its tab and coming back.
 */
#include "admin/AdminTestSupport.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/HobbyChecklists.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/PictureSlot.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/TDoHelp_frm.h"
#include "staff/StaffFixture.h"
#include "staff/departments/DepartmentTree.h"
#include "staff/departments/THR_Secfrm.h"
#include "staff/dictionaries/THR_JCZLfrm.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/documents/THR_dimissfrm.h"
#include "staff/documents/THR_leavefrm.h"
#include "staff/documents/THR_perchfrm.h"
#include "staff/documents/THR_repufrm.h"
#include "staff/personnel/StaffPhoto.h"
#include "staff/personnel/StaffQueryPanel.h"
#include "staff/personnel/THR_Personfrm.h"
#include "support/TestDatabase.h"
#include "support/TextClicks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;
using namespace vadu::staff;
using framework::DataSetState;

namespace {

// The fixed clock's date. Defaults such as EntryDate, lvDate and lvBegDate take it, and the leave
// list filters on it.
const QDate kToday(2026, 3, 10);

// Two active groups and one stopped group, plus one stopped hobby in group 01. A page therefore
// lists two groups and two sports hobbies.
void seedHobbies() {
    db::execute("INSERT INTO Sys_AiHaoType (AiHaoTypeCode, AiHaoTypeName, isStop, OrderID) VALUES "
                "('01', '运动', 'n', 1), ('02', '艺术', 'n', 2), ('03', '停用组', 'y', 3)");
    db::execute("INSERT INTO Sys_AiHao (AiHaoCode, AiHaoName, AiHaoTypeCode, isStop, OrderID) "
                "VALUES ('001', '游泳', '01', 'n', 1), ('002', '跑步', '01', 'n', 2), "
                "('003', '瑜伽', '01', 'y', 3), ('010', '书法', '02', 'n', 1)");
}

// A picture file in `dir`: a real PNG, or bytes that are no picture.
QString pictureFile(const QTemporaryDir& dir, const QString& name, bool readable) {
    // A readable file is a 40 by 50 PNG filled with one colour. The other kind holds plain text,
    // which the page has to refuse as unreadable.
    const QString path = dir.filePath(name);
    if (readable) {
        QImage image(40, 50, QImage::Format_RGB32);
        image.fill(QColor(60, 120, 200));
        image.save(path, "PNG");
    } else {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("not a picture");
    }
    return path;
}

// Replaces the page's file chooser for its lifetime with one that returns path_, and puts the
// previous chooser back when destroyed. The installed lambda reads path_ through this, so choose
// changes what later loadPicture calls get without reinstalling. The object must also stay where
// it is while installed.
class PictureChooser {
public:
    explicit PictureChooser(QString path) : path_(std::move(path)) {
        previous_ = framework::setOpenFileChooser(
            [this](QWidget*, const QString&, const QString&) { return path_; });
    }
    ~PictureChooser() { framework::setOpenFileChooser(previous_); }
    void choose(const QString& path) { path_ = path; }

private:
    QString path_;
    framework::OpenFileChooser previous_;
};

// Compares through readDate so the stored date form does not matter, and makes the first matching
// row current. Returns false when no row matches or the move fails.
bool locateDate(framework::DataSet* ds, const QString& field, const QDate& date) {
    for (int r = 0; r < ds->rowCount(); ++r) {
        if (db::readDate(ds->valueAt(r, ds->fieldIndex(field))) == date)
            return ds->moveTo(r);
    }
    return false;
}

bool locate(framework::DataSet* ds, const QString& field, const QString& value) {
    return ds->locate(field, value);
}

// Selects a department in a page's tree, as the operator's click does.
bool selectDepartment(DepartmentTree* tree, const QString& code) {
    // Tree items read "name (code)". Matching the whole "(code)" suffix keeps code 01 from
    // matching an item such as "前台部 (0101)", which ends in "01)" but not in "(01)".
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->text(0).endsWith(QStringLiteral("(") + code + QStringLiteral(")"))) {
            tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

QStringList column(framework::DataSet* ds, const QString& field) {
    // The field's values in row order, as text; tests compare this with the expected staff
    // numbers.
    QStringList values;
    for (int r = 0; r < ds->rowCount(); ++r)
        values << ds->valueAt(r, ds->fieldIndex(field)).toString();
    return values;
}

// A fresh database with the staff setting and staff member 0001, "admin" logged in, every
// right granted and the message boxes scripted.
struct LoggedInSetting {
    // Members are built in this order, and the constructor body runs after all of them, so the
    // login and the seeding work on the fixture's database. loggedIn stays false when the login
    // fails, which each user checks first.
    TPubDM dm;
    test::TestDatabase fixture;
    test::FixedRights rights;
    ScriptedMessages msgs;
    bool loggedIn = false;

    LoggedInSetting() {
        loggedIn = dm.openLogin("admin");
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
    }
};

} // namespace

class TstStaffPages : public QObject {
    Q_OBJECT

private slots:
    // Every test sees 2026-03-10 09:30 as now; the null QDateTime in cleanup lets the clock run
    // again.
    void init() { Clock::setFixed(QDateTime(kToday, QTime(9, 30))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    void departmentsPage() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        {
            // This first page opens on a database with no departments and finds exactly one row,
            // the company, whose code and name cannot be edited.
            THR_Secfrm page;
            page.show();
            QCOMPARE(test::shownActions(page), QStringLiteral("11111000000"));
            QCOMPARE(page.MainData->rowCount(), 1);
            QCOMPARE(page.tv->topLevelItemCount(), 1);
            QCOMPARE(page.tv->topLevelItem(0)->text(0), QStringLiteral("健身俱乐部 (01)"));
            // The company's code and name are fixed.
            QVERIFY(page.MainData->field("secCode").isReadOnly());
            QVERIFY(page.MainData->field("secName").isReadOnly());
        }
        // A second page on the same database still shows one row, so opening does not add the
        // company again.
        THR_Secfrm page;
        page.show();
        QCOMPARE(page.MainData->rowCount(), 1); // opened again: nothing new
        // Under the company, then under the new department.
        page.actInset->trigger();
        page.MainData->setValue("secCode", "0101");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入部门名称!"));
        page.MainData->setValue("secName", "前台部");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // Making 0101 current puts the next new department under it.
        QVERIFY(locate(page.MainData, "secCode", "0101"));
        page.actInset->trigger();
        page.MainData->setValue("secCode", "010101");
        page.MainData->setValue("secName", "收银组");
        page.actSave->trigger();
        QCOMPARE(db::scalar("SELECT parentSecCode FROM HR_sec WHERE secCode = '0101'").toString(),
                 QStringLiteral("01"));
        QCOMPARE(db::scalar("SELECT parentSecCode FROM HR_sec WHERE secCode = '010101'").toString(),
                 QStringLiteral("0101"));
        // The tree nests the company, then 0101, then 010101.
        QCOMPARE(page.tv->topLevelItem(0)->child(0)->child(0)->text(0),
                 QStringLiteral("收银组 (010101)"));
        // A department with sub-departments keeps its code; renaming keeps the parent.
        QVERIFY(locate(page.MainData, "secCode", "0101"));
        // Editing 0101, which now has a sub-department: its code is read-only, and the rename
        // leaves parentSecCode at 01.
        page.actEdit->trigger();
        QVERIFY(page.MainData->field("secCode").isReadOnly());
        page.MainData->setValue("secName", "前厅部");
        page.actSave->trigger();
        QCOMPARE(db::scalar("SELECT parentSecCode FROM HR_sec WHERE secCode = '0101'").toString(),
                 QStringLiteral("01"));

        // Delete refusals in their order.
        msgs.clear();
        // The company is refused first, for its sub-departments.
        QVERIFY(locate(page.MainData, "secCode", "01"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请先删除下级部门"));
        // With staff 0001 placed in 010101, the delete is refused and names the staff records that
        // use the department. Once those rows are gone, the same delete removes it.
        test::addStaff({QStringLiteral("0001"), QStringLiteral("张三"), QStringLiteral("010101")});
        QVERIFY(locate(page.MainData, "secCode", "010101"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[010101]在【人事档案】已使用,请查证!"));
        db::execute("DELETE FROM HR_Personnel");
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM HR_sec WHERE secCode = '010101'"));
    }

    void dictionaryPage() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // A reward record with rpCode 01 puts reward type 01 in use for the delete check below.
        db::execute("INSERT INTO HR_perrepu (rpDate, pnl, rpCode) VALUES ('2026-03-01', '0001', "
                    "'01')");
        // The dismissal types are emptied, so tab 5 is the one dictionary where 01 is new, and
        // later the one whose only row can be deleted.
        db::execute("DELETE FROM HR_dimissType");
        THR_JCZLfrm page;
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QCOMPARE(test::shownActions(page), QStringLiteral("11111000010"));
        QCOMPARE(page.tabs()->count(), 6);
        QCOMPARE(page.tabs()->tabText(1), QStringLiteral("职务资料"));
        struct Tab {
            int index;
            const char* code;
            const char* name;
            const char* missingCode;
        };
        // For each tab: its code field, its name field and the refusal shown for a missing code.
        // The loop inserts on each tab in turn.
        const Tab tabs[] = {{0, "pnlTypeCode", "pnlTypeName", "请输入员工类别编码!"},
                            {1, "zwCode", "zwName", "请输入职务编码!"},
                            {2, "lvTypeCode", "lvTypeName", "请输入请假类别编码!"},
                            {3, "chCode", "chName", "请输入异动类别编码!"},
                            {4, "rpCode", "rpName", "请输入奖惩类别编码!"},
                            {5, "diCode", "diName", "请输入离职类别编码!"}};
        for (const Tab& t : tabs) {
            page.tabs()->setCurrentIndex(t.index);
            framework::DataSet* ds = page.dataSetOf(t.index);
            page.actInset->trigger();
            QCOMPARE(ds->state(), DataSetState::Insert);
            // A new row's OrderID starts at 10 on every tab.
            QCOMPARE(ds->value("OrderID").toInt(), 10);
            page.actSave->trigger();
            QCOMPARE(msgs.lastText(), QString::fromUtf8(t.missingCode));
            // The refused row stays in Insert, so the same row takes code 01 and, after the
            // duplicate refusal, code 07.
            ds->setValue(t.code, "01");
            ds->setValue(t.name, "名称");
            page.actSave->trigger();
            // Every dictionary but the emptied dismissal types has a row "01" already.
            QCOMPARE(msgs.lastText(), t.index == 5
                                          ? QStringLiteral("保存成功!")
                                          : QStringLiteral("[01]不能建立重复数据,请查证!"));
            if (t.index != 5) {
                ds->setValue(t.code, "07");
                page.actSave->trigger();
                QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            }
        }
        // A new leave type stores isXJ 'n' and a new reward type stores rpType '1', though neither
        // was set.
        QCOMPARE(db::scalar("SELECT isXJ FROM HR_leaveType WHERE lvTypeCode = '07'").toString(),
                 QStringLiteral("n"));
        QCOMPARE(db::scalar("SELECT rpType FROM HR_repuType WHERE rpCode = '07'").toString(),
                 QStringLiteral("1"));

        // In use, then free.
        page.tabs()->setCurrentIndex(4);
        QVERIFY(page.dataSetOf(4)->locate("rpCode", "01"));
        // The delete question is answered yes; reward type 01 is still refused because the reward
        // record uses it.
        msgs.answer(true);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[01]在【员工奖惩】已使用,请查证"));
        page.tabs()->setCurrentIndex(5);
        msgs.answer(true);
        // Tab 5 holds only the 01 saved above. Once it is deleted the table is empty, and another
        // delete is told there is nothing to delete.
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM HR_dimissType"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可删除数据!"));
    }

    void documentBaseToolbarAndQueryPanel() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        test::addStaff({QStringLiteral("0002"), "李四", "0102", "01", "02"});
        // The 03-05 row is registered by boss at 23:59:59, the last second of its day; the 03-01
        // row belongs to 0001.
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, secCode2, pnlTypeCode1, "
                    "pnlTypeCode2, zwCode1, zwCode2, CreateUser, CreateDateTime) VALUES "
                    "('2026-03-01', '0001', '01', '0101', '0102', '01', '02', '01', '02', 'admin', "
                    "'2026-03-01 10:00:00'), ('2026-03-05', '0002', '01', '0102', '0101', '01', "
                    "'01', '02', '01', 'boss', '2026-03-05 23:59:59')");
        // Audits 0002's change by admin, so only 0002 passes the audit-date and auditing-user
        // filters.
        runPersonnelProcedure(pro_perch, "0002", QDate(2026, 3, 5), "admin", "1");
        THR_perchfrm page;
        page.show();
        QCOMPARE(page.MainData->rowCount(), 2);
        // While a row is being edited 设计, 导出 and 打印 stay enabled.
        page.actInset->trigger();
        for (QAction* a : {page.actInset, page.actEdit, page.actDelete, page.actQuery})
            QVERIFY(!a->isEnabled());
        for (QAction* a :
             {page.actCancel, page.actSave, page.actDesign, page.actExport, page.actPrint})
            QVERIFY(a->isEnabled());
        // The query panel's 取消 hides the panel and discards the new row.
        page.actQuery->setEnabled(true);
        page.actQueryExecute();
        QVERIFY(page.pnlGongYChaX->isVisible());
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        QVERIFY(!page.pnlGongYChaX->isVisible());
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QVERIFY(page.MainData->isReadOnly());
        QCOMPARE(page.MainData->rowCount(), 2);

        // A label for failures, the one condition the filter sets, and the staff numbers expected,
        // in list order.
        struct Filter {
            const char* name;
            std::function<void()> set;
            QStringList pnls;
        };
        const QDate day5(2026, 3, 5);
        // Worked cases: 0002's change was registered at 2026-03-05 23:59:59, so start and end
        // dates both on 03-05 still take it. 0001's change, of 03-01, is the only one up to 03-04.
        // "boss" typed with spaces still matches 0002's registering user. No change has type 09.
        const std::vector<Filter> filters = {
            {"registered on the last second of the day",
             [&] {
                 page.edtStartDate->setDate(day5);
                 page.edtStartDate->setTicked(true);
                 page.edtEndDate->setDate(day5);
                 page.edtEndDate->setTicked(true);
             },
             {"0002"}},
            {"change date up to 03-04",
             [&] {
                 page.dateTo->setDate(QDate(2026, 3, 4));
                 page.dateTo->setTicked(true);
             },
             {"0001"}},
            {"audited today", [&] { page.edtshBegDate->setTicked(true); }, {"0002"}},
            {"registering user", [&] { page.edtDJYH->setText(" boss "); }, {"0002"}},
            {"auditing user", [&] { page.edtSHYH->setText("admin"); }, {"0002"}},
            {"staff number", [&] { page.edtYGGH->setText("0001"); }, {"0001"}},
            {"change type", [&] { page.edtQueryType->setText("09"); }, {}},
            {"department before", [&] { page.edtYDQBM->setText("0101"); }, {"0001"}},
            {"category after", [&] { page.edtYDHLB->setText("01"); }, {"0002"}},
            {"position before", [&] { page.edtYDQZW->setText("02"); }, {"0002"}},
        };
        for (const Filter& f : filters) {
            // Every date filter is unticked and set back to today, and every text box is cleared,
            // so each filter is tried alone.
            for (framework::DateFilter* d : {page.edtStartDate, page.edtEndDate, page.dateFrom,
                                             page.dateTo, page.edtshBegDate, page.edtshEndDate}) {
                d->setTicked(false);
                d->setDate(kToday);
            }
            for (QLineEdit* e :
                 {page.edtDJYH, page.edtSHYH, page.edtYGGH, page.edtQueryType, page.edtYDQBM,
                  page.edtYDQLB, page.edtYDQZW, page.edtYDHBM, page.edtYDHLB, page.edtYDHZW})
                e->clear();
            f.set();
            // Runs the query with the panel's current values, as its 确定 does.
            page.actOKExecute();
            QVERIFY2(column(page.MainData, "pnl") == f.pnls, f.name);
        }
    }

    void pictureButtons() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        QTemporaryDir dir;
        const QString photo = pictureFile(dir, "life.png", true);
        // taken is what the camera hook returns. While it is "n", takeLifePhoto loads nothing;
        // once it holds the file path, the life photo is loaded.
        QString taken = QStringLiteral("n");
        // The previous hook is put back at the end of the test.
        const PhotoTaker previous = setPhotoTaker([&taken] { return taken; });
        PictureChooser chooser(photo);
        THR_Personfrm page;
        page.show();
        // Nothing happens while browsing.
        page.loadPicture(page.imgPhoto1);
        QVERIFY(!page.imgPhoto1->hasPicture());
        page.actInset->trigger();
        page.takeLifePhoto(); // the camera took none
        QVERIFY(!page.imgPhoto2->hasPicture());
        taken = photo;
        page.takeLifePhoto();
        QVERIFY(page.imgPhoto2->hasPicture());
        // TwoCode is loaded and deleted again before the save, so its column has to stay null.
        page.loadPicture(page.imgTwoCode);
        page.deletePicture(page.imgTwoCode);
        QVERIFY(!page.imgTwoCode->hasPicture());
        page.MainData->setValue("pnl", "0009");
        page.MainData->setValue("pname", "周九");
        page.MainData->setValue("secCode", "0101");
        page.MainData->setValue("pnlTypeCode", "01");
        // A typed number is kept as the staff number.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,员工工号:0009"));
        // Only Photo2, the life photo, is stored; Photo1 was never loaded while editing.
        const auto row = db::firstRow("SELECT Photo1, Photo2, TwoCode FROM HR_Photo");
        QVERIFY(row->value(0).isNull());
        QVERIFY(!row->value(1).isNull());
        QVERIFY(row->value(2).isNull());
        setPhotoTaker(previous);
    }

    void documentPickers() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        // 0002 is blacklisted. 0003 and 0004 carry dates of 03-20 and 03-01, while a new document
        // is dated today, 03-10, which leaves 0004 out of the pick list.
        test::addStaff({QStringLiteral("0002"), "李四", "0101", "01", "01", QDate(2026, 3, 20),
                        QStringLiteral("y")});
        test::addStaff({QStringLiteral("0003"), "王五", "0102", "01", "01", QDate(2026, 3, 20)});
        test::addStaff({QStringLiteral("0004"), "赵六", "0101", "01", "01", QDate(2026, 3, 1)});
        THR_dimissfrm page;
        page.show();
        // The first picker button of the edit panel is the staff's.
        QToolButton* staffButton = page.G3->findChildren<QToolButton*>().value(0);
        QVERIFY(staffButton);
        bool shown = false;
        // Queued before the click so it runs inside the pick list's modal loop. When no pick list
        // opens, it runs during qWait instead and finds no modal widget.
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget() != nullptr;
            if (auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget()))
                pick->btnCancel->click();
        });
        staffButton->click(); // browsing: no pick list
        QTest::qWait(20);
        QVERIFY(!shown);

        // With the focus in the department tree 新增 leaves the documents alone.
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.tv->setFocus();
        page.actInset->trigger();
        // CurrentDataSet follows the focus, so the tree's dataset is current here.
        QCOMPARE(page.CurrentDataSet(), page.qrySec);
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QCOMPARE(page.qrySec->state(), DataSetState::Browse);
        // Focusing the document grid makes MainData current, so 新增 starts a document.
        page.DataGridDBTableView2->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QStringList offered;
        // Reads the offered numbers from the first column, then searches 0003 and confirms, as a
        // clerk would.
        QTimer::singleShot(0, [&] {
            auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
            QVERIFY(pick);
            for (int r = 0; r < pick->cxGrid1->model()->rowCount(); ++r)
                offered << pick->cxGrid1->model()->index(r, 0).data().toString();
            pick->edtSearch->setText("0003");
            QTest::keyClick(pick->edtSearch, Qt::Key_Return);
            pick->btnOK->click();
        });
        staffButton->click();
        // Not blacklisted, and not dismissed before the document's date.
        QCOMPARE(offered, QStringList({"0001", "0003"}));
        QCOMPARE(page.MainData->text("pnl"), QStringLiteral("0003"));
        QCOMPARE(page.MainData->text("pname"), QStringLiteral("王五"));
        // The pick also fills the name and the department name of 0003.
        QCOMPARE(page.MainData->text("secName"), QStringLiteral("教练部"));
        // Cancels the pending document.
        page.actCancel->trigger();
    }

    // A hobby ticked or unticked, or a photo chosen or deleted, in edit is the page's work as a
    // typed field is: leaving asks, 否 drops it (the ticks and the photo shown go back) and
    // the stored record keeps its own; with nothing changed nothing is asked.
    void hobbiesAndPhotosAreWork() {
        struct Case {
            const char* name;
            std::function<void(THR_Personfrm&)> change;
        };
        QTemporaryDir dir;
        const QString photo = pictureFile(dir, "photo.png", true);
        // Each case makes one change after 编辑, except the first, which makes none. 0001 starts
        // with hobby 001 ticked and a TwoCode photo stored.
        const QList<Case> cases{
            {"nothing changed", [](THR_Personfrm&) {}},
            {"hobby unticked",
             [](THR_Personfrm& page) {
                 // widget(0) is the sports group; its first item comes up ticked from the stored
                 // HR_AiHao row, so unticking it counts as a change.
                 auto* sports = qobject_cast<QListWidget*>(page.hobbies->widget(0));
                 sports->item(0)->setCheckState(Qt::Unchecked);
             }},
            {"hobby ticked",
             [](THR_Personfrm& page) {
                 // Nothing of the arts group is stored, so ticking its first item counts as a
                 // change.
                 auto* arts = qobject_cast<QListWidget*>(page.hobbies->widget(1));
                 arts->item(0)->setCheckState(Qt::Checked);
             }},
            {"photo chosen", [](THR_Personfrm& page) { page.loadPicture(page.imgPhoto1); }},
            {"photo deleted", [](THR_Personfrm& page) { page.deletePicture(page.imgTwoCode); }},
        };
        for (const Case& c : cases) {
            // Each case gets its own database and page, so no case sees another's edits.
            test::TestDatabase fixture;
            test::FixedRights rights;
            ScriptedMessages msgs;
            test::seedStaffSetting();
            seedHobbies();
            test::addStaff({QStringLiteral("0001")});
            db::execute("INSERT INTO HR_AiHao (pnl, AiHaoTypeCode, AiHaoCode) "
                        "VALUES ('0001', '01', '001')");
            QFile file(photo);
            QVERIFY(file.open(QIODevice::ReadOnly));
            db::execute("INSERT INTO HR_Photo (pnl, TwoCode) VALUES ('0001', :b)",
                        {{"b", file.readAll()}});
            PictureChooser chooser(photo);
            THR_Personfrm page;
            page.resize(1200, 800);
            page.show();
            QVERIFY(page.MainData->locate("pnl", "0001"));
            page.actEdit->trigger();
            QVERIFY2(!page.hasUnsavedWork(), c.name);
            // The ticks are taken right after 编辑, to be compared after the discard.
            const auto ticks = page.hobbies->checkedHobbies();
            QVERIFY2(page.imgTwoCode->hasPicture(), c.name);
            c.change(page);
            // The case name decides whether a save question is expected.
            const bool changed = QLatin1String(c.name) != QLatin1String("nothing changed");
            QVERIFY2(page.hasUnsavedWork() == changed, c.name);
            // 否 to the save question discards the edits, and settleBeforeLeaving still returns
            // true, so leaving goes ahead.
            msgs.answer(false); // 否
            QVERIFY2(page.settleBeforeLeaving(), c.name);
            QVERIFY2(msgs.texts() == (changed ? QStringList{QStringLiteral("数据未保存,是否保存?")}
                                              : QStringList{}),
                     qPrintable(QString::fromLatin1(c.name) + ": " + msgs.texts().join('|')));
            QVERIFY2(!page.hasUnsavedWork(), c.name);
            QVERIFY2(page.hobbies->checkedHobbies() == ticks, c.name);
            QVERIFY2(!page.imgPhoto1->hasPicture(), c.name);
            QVERIFY2(page.imgTwoCode->hasPicture(), c.name);
            // Keep means TwoCode is back to the stored picture, marked neither for replacement nor
            // for deletion.
            QVERIFY2(page.imgTwoCode->change().kind == framework::PictureChange::Kind::Keep,
                     c.name);
            // The stored record is untouched: one hobby row and no Photo1.
            QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_AiHao WHERE pnl = '0001'").toInt(), 1);
            QVERIFY(db::scalar("SELECT Photo1 FROM HR_Photo WHERE pnl = '0001'").isNull());
        }
    }

    void newStaffRecord() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        seedHobbies();
        QTemporaryDir dir;
        const QString photo = pictureFile(dir, "photo.png", true);
        PictureChooser chooser(photo);
        THR_Personfrm page;
        page.resize(1200, 800);
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("11111111111"));
        QCOMPARE(page.actShenHe->text(), QStringLiteral("列黑名单"));
        // The page opens with the list alone: the edit panel takes no room.
        QVERIFY(!page.G1->isVisible());
        QVERIFY(!page.editArea->isVisible());
        QApplication::processEvents();
        // While the edit panel is hidden, the list takes more than half of its parent's height.
        QVERIFY(page.DataGrid->height() > page.editArea->parentWidget()->height() / 2);
        page.DataGrid->setFocus(); // the actions work on the dataset that has the focus
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QVERIFY(page.G1->isVisible());
        // 返回 cancels the new record and gives the room back to the list.
        page.btnBackClick();
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QVERIFY(!page.G1->isVisible());
        QVERIFY(!page.editArea->isVisible());
        QApplication::processEvents();
        QVERIFY(page.DataGrid->height() > page.editArea->parentWidget()->height() / 2);
        page.actInset->trigger();
        QVERIFY(page.G1->isVisible());
        // Defaults of a new record; EntryDate is the fixed clock's day.
        QCOMPARE(page.MainData->text("Certificate_ID"), QStringLiteral("1"));
        QCOMPARE(page.MainData->text("Country_ID"), QStringLiteral("CN"));
        QCOMPARE(page.MainData->text("MZ_Code"), QStringLiteral("01"));
        QCOMPARE(db::readDate(page.MainData->value("EntryDate")), kToday);
        QCOMPARE(page.MainData->text("secCode"), QString()); // the company is selected

        // Refusals come in order: the name first, then the department. After the department
        // refusal the number HR0001 is already filled in, and the row is still in Insert.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入员工姓名!"));
        page.MainData->setValue("pname", "李四");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择部门名称!"));
        QCOMPARE(page.MainData->text("pnl"), QStringLiteral("HR0001"));
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        // The department's picker, on the panel built once, fills code and name.
        QTimer::singleShot(0, [] {
            auto* pick = qobject_cast<TDoHelp_frm*>(QApplication::activeModalWidget());
            QVERIFY(pick);
            pick->edtSearch->setText(QStringLiteral("0101"));
            QTest::keyClick(pick->edtSearch, Qt::Key_Return);
            pick->btnOK->click();
        });
        // The picker button is the tool button next to the secCode edit.
        page.editOf("secCode")->parentWidget()->findChild<QToolButton*>()->click();
        QCOMPARE(page.MainData->text("secCode"), QStringLiteral("0101"));
        QCOMPARE(page.MainData->text("secName"), QStringLiteral("前台部"));
        page.MainData->setValue("pnlTypeCode", "01");
        // A ten-digit mobile number is refused; the eleven-digit one set next is kept for the save
        // below.
        page.MainData->setValue("Mobile", "1381234567");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入正确的手机号!"));
        page.MainData->setValue("Mobile", "13812345678");

        page.loadPicture(page.imgPhoto1);
        QVERIFY(page.imgPhoto1->hasPicture());
        // From here the chooser returns the text file, which is refused as unreadable and leaves
        // TwoCode empty.
        chooser.choose(pictureFile(dir, "broken.jpg", false));
        page.loadPicture(page.imgTwoCode);
        QVERIFY(!page.imgTwoCode->hasPicture());
        QVERIFY(msgs.lastText().startsWith(QStringLiteral("图片文件无法读取")));
        // A file far larger than any picture is refused with the limit named, unread.
        const QString big = QDir(dir.path()).filePath(QStringLiteral("big.jpg"));
        {
            QFile f(big);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(qint64(2) << 30)); // sparse: no disk taken
        }
        // 2 << 30 is 2147483648 bytes, far over the 10 MB named in the refusal.
        chooser.choose(big);
        page.loadPicture(page.imgTwoCode);
        QVERIFY(!page.imgTwoCode->hasPicture());
        QCOMPARE(msgs.lastText(), QStringLiteral("图片文件超过 10 MB,不能载入: ") + big);
        // Hobby groups that are not stopped, hobbies that are not stopped.
        QCOMPARE(page.hobbies->count(), 2);
        auto* sports = qobject_cast<QListWidget*>(page.hobbies->widget(0));
        QCOMPARE(sports->count(), 2);
        page.hobbies->setCurrentIndex(0);
        // Ticks the current group's hobbies, both sports ones here, which is why the saved record
        // has two HR_AiHao rows.
        page.hobbies->setActiveChecked(true);
        // JianLi is stored in HR_Photo alongside the pictures.
        page.memJianLi->setPlainText("2010年入职");

        page.actSave->trigger();
        // A successful save names the staff number in its message and returns to browsing.
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,员工工号:HR0001"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QCOMPARE(page.MainData->text("pnl"), QStringLiteral("HR0001"));
        QCOMPARE(page.MainData->text("secName"), QStringLiteral("前台部"));
        QFile file(photo);
        file.open(QIODevice::ReadOnly);
        // Photo1 holds the chosen file's bytes unchanged.
        QCOMPARE(db::scalar("SELECT Photo1 FROM HR_Photo WHERE pnl = 'HR0001'").toByteArray(),
                 file.readAll());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_AiHao WHERE pnl = 'HR0001'").toInt(), 2);
        QCOMPARE(db::scalar("SELECT JianLi FROM HR_Photo").toString(),
                 QStringLiteral("2010年入职"));

        // Editing: the number stays; a refusal keeps the panel and the values.
        page.actEdit->trigger();
        // pnl is read-only while editing. A refused save keeps the panel open and the name as
        // typed.
        QVERIFY(page.MainData->field("pnl").isReadOnly());
        page.MainData->setValue("pnlTypeCode", "");
        page.MainData->setValue("pname", "李四四");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请选择员工类别!"));
        QVERIFY(page.G1->isVisible());
        QCOMPARE(page.MainData->text("pname"), QStringLiteral("李四四"));
        page.MainData->setValue("pnlTypeCode", "02");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功,员工工号:HR0001"));
        QCOMPARE(test::staffValue("HR0001", "pnlTypeCode"), QStringLiteral("02"));
        // Saving again keeps two hobby rows rather than adding them a second time.
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_AiHao WHERE pnl = 'HR0001'").toInt(), 2);

        // Deleting takes the pictures and hobbies along; a document keeps the record.
        db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-01', 'HR0001', "
                    "'01')");
        msgs.answer(true);
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[HR0001]在【离职登记】已使用,请查证!"));
        db::execute("DELETE FROM HR_perdi");
        msgs.answer(true);
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM HR_Personnel"));
        QVERIFY(!db::exists("SELECT 1 FROM HR_Photo"));
        QVERIFY(!db::exists("SELECT 1 FROM HR_AiHao"));
    }

    void identityNumberOnEnter_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<QString>("address");
        // clang-format off
        QTest::newRow("valid") << "110105198804010011" << "1988-04-01" << "北京市朝阳区";
        QTest::newRow("bad date") << "110105198802300011" << "" << "";
        QTest::newRow("unknown places") << "990105198804010011" << "1988-04-01" << "";
        // clang-format on
    }
    void identityNumberOnEnter() {
        QFETCH(QString, number);
        QFETCH(QString, birthday);
        QFETCH(QString, address);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        THR_Personfrm page;
        page.show();
        page.actInset->trigger();
        page.MainData->setValue("HJAddress", "旧地址");
        page.MainData->setValue("IDNumber", number);
        // Return in the identity number box is what fills the derived fields.
        QTest::keyClick(page.edtZJHM, Qt::Key_Return);
        QCOMPARE(db::readDate(page.MainData->value("Birthday")).toString("yyyy-MM-dd"), birthday);
        // For a number with no valid date nothing is filled, and the address typed before stays.
        if (birthday.isEmpty()) {
            QCOMPARE(page.MainData->text("HJAddress"), QStringLiteral("旧地址"));
            return;
        }
        QCOMPARE(page.MainData->text("Sex"), QStringLiteral("1"));
        QCOMPARE(page.MainData->text("SX"), QStringLiteral("05"));
        QCOMPARE(page.MainData->text("XZ"), QStringLiteral("01"));
        QCOMPARE(page.MainData->text("HJAddress"), address);
        QCOMPARE(page.MainData->text("XJAddress"), address);
        // XJQY_Code takes the number's first six digits, 110105, only when they name a known
        // place.
        QCOMPARE(page.MainData->text("XJQY_Code"), address.isEmpty() ? QString() : "110105");
    }

    void staffListAndBlacklist() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // 0002 sits in 0102 with a date of 03-01, before today; 0003 sits in 010201, a
        // sub-department of 0102.
        test::addStaff({QStringLiteral("0002"), "李四", "0102", "01", "01", QDate(2026, 3, 1)});
        test::addStaff({QStringLiteral("0003"), "王五", "010201"});
        THR_Personfrm page;
        page.show();
        // The opening list, the company's, holds 0001 and 0003. The default 是否在职 filter leaves
        // 0002 out.
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0001", "0003"}));
        // A department lists its own staff, not those of its sub-departments.
        QVERIFY(selectDepartment(page.tv, "0102"));
        QCOMPARE(column(page.MainData, "pnl"), QStringList());
        // Index 0 of 是否在职 drops that filter, so 0102 lists 0002, and with the company selected all
        // three show.
        page.queryPanel->list("是否在职")->setCurrentIndex(0);
        page.actOKExecute();
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0002"}));
        QVERIFY(selectDepartment(page.tv, "01"));
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0001", "0002", "0003"}));

        QVERIFY(locate(page.MainData, "pnl", "0001"));
        // 0001 has no dismissal, so blacklisting is refused; it is not blacklisted, so undoing is
        // refused as well.
        page.actShenHe->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("需先办理离职手续才能拉黑!"));
        page.actFanShen->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("非黑名单员工!"));
        QVERIFY(locate(page.MainData, "pnl", "0002"));
        // The question comes just before the success message, hence the second-to-last entry.
        msgs.answer(true);
        page.actShenHe->trigger();
        QCOMPARE(msgs.shown()[msgs.shown().size() - 2].text,
                 QStringLiteral("是否把员工【0002】列入黑名单？"));
        QCOMPARE(msgs.lastText(), QStringLiteral("执行成功!"));
        // Index 2 of 是否黑名单 lists only blacklisted staff.
        page.queryPanel->list("是否黑名单")->setCurrentIndex(2);
        page.actOKExecute();
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0002"}));
        // "清空条件" lists everybody.
        page.queryPanel->edit("员工姓名")->setText("王");
        // clear empties the name and resets 是否在职 to index 0, so all three staff are listed.
        page.queryPanel->clear();
        QCOMPARE(page.queryPanel->list("是否在职")->currentIndex(), 0);
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 3);

        // A department added on its own page meanwhile is in the tree once this page's tab
        // comes back to the front; the list stays as it was.
        db::execute("INSERT INTO HR_sec (secCode, secName, parentSecCode) VALUES "
                    "('0109', '财务部', '01')");
        QVERIFY(!selectDepartment(page.tv, "0109"));
        page.hide();
        page.show();
        QCOMPARE(page.tv->selectedCode(), QStringLiteral("01"));
        QCOMPARE(page.MainData->rowCount(), 3);
        QVERIFY(selectDepartment(page.tv, "0109"));
        QCOMPARE(column(page.MainData, "pnl"), QStringList());
    }

    // A refused 登记日期 stays the query's after 取消: a click on a department tells it with the
    // panel shown and leaves the list as it was, never read with the date held before.
    void refusedQueryDateStopsTheDepartmentClick() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        test::addStaff({QStringLiteral("0003"), "王五", "010201"});
        // Both staff were registered on 2026-01-10, so a start date of 2026-01-01 would keep both
        // of them.
        db::execute("UPDATE HR_Personnel SET CreateDateTime = :d",
                    {{"d", db::toDbDateTime(QDateTime(QDate(2026, 1, 10), QTime(9, 0)))}});
        THR_Personfrm page;
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0001", "0003"}));
        framework::DateFilter* from = page.queryPanel->dateFilter("CreateDateTime", false);
        QVERIFY(from);
        from->setDate(QDate(2026, 1, 1));
        page.actQuery->trigger();
        from->setTicked(true);
        framework::EntryDateEdit* box = from->dateEdit();
        box->setFocus();
        box->selectAll();
        // 20260230 is February 30, which is not a date.
        QTest::keyClicks(box, "20260230");
        QTest::mouseClick(page.btnOK, Qt::LeftButton);
        const QString refusal = QStringLiteral("[20260230]不是有效的日期,请重新输入!");
        QCOMPARE(msgs.lastText(), refusal);
        // After 取消 the refused text is still what the filter holds.
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        QVERIFY(page.pnlGongYChaX->isHidden());

        msgs.clear();
        // The click repeats the refusal, shows the panel again and leaves the list unread.
        // Reloading for 0102 would have listed nobody, since 0003 sits in its sub-department.
        QVERIFY(selectDepartment(page.tv, "0102"));
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QVERIFY(!page.pnlGongYChaX->isHidden());
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0001", "0003"}));
    }

    // Coming back to the page changes nothing in a record being entered: nothing is posted
    // and no database error shows. A reload the clerk asks for (查询's 确定, another
    // department) posts it through the page's own checks and shows their message; the record
    // stays. An edit with nothing typed closes the page without a question.
    void returningLeavesARecordBeingEntered() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // A QPointer, because closing deletes the page; the test ends by waiting for the pointer
        // to become null.
        QPointer<THR_Personfrm> page = new THR_Personfrm;
        page->show();
        page->DataGrid->setFocus();
        page->actInset->trigger();
        QTest::keyClicks(page->edtPnl, "0009");
        QCOMPARE(page->MainData->state(), DataSetState::Insert);
        page->hide(); // another page's tab, and back
        page->show();
        QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join('|')));
        QCOMPARE(page->MainData->state(), DataSetState::Insert);
        QCOMPARE(page->MainData->text("pnl"), QStringLiteral("0009"));
        QVERIFY(!db::exists("SELECT 1 FROM HR_Personnel WHERE pnl = '0009'"));

        // The query panel's 确定 posts the pending record, which is refused for its missing name.
        page->btnOK->click();
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("请输入员工姓名!")});
        const QString department = page->tv->selectedCode();
        QVERIFY(selectDepartment(page->tv, "0102"));
        // Waits until the second refusal is shown; the tree then still has the department it had
        // before the click.
        QTRY_COMPARE(msgs.texts(), (QStringList{QStringLiteral("请输入员工姓名!"),
                                                QStringLiteral("请输入员工姓名!")}));
        QCOMPARE(page->tv->selectedCode(), department);
        QCOMPARE(page->MainData->state(), DataSetState::Insert);
        QVERIFY(!db::exists("SELECT 1 FROM HR_Personnel WHERE pnl = '0009'"));
        // Cancels, so the next part starts from browsing.
        page->actCancel->trigger();

        msgs.clear();
        QVERIFY(locate(page->MainData, "pnl", "0001"));
        // An edit with nothing typed: closing asks nothing, and the page deletes itself.
        page->actEdit->trigger();
        QCOMPARE(page->MainData->state(), DataSetState::Edit);
        page->actClose->trigger();
        QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join('|')));
        QTRY_VERIFY(page.isNull());
    }

    // A personnel document page shown again (another page's tab, and back) with a document
    // being entered leaves it as it was: nothing is posted and nothing told, whether the
    // document would pass its checks or not, and 取消 still takes it back.
    void returningLeavesADocumentBeingEntered_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("typed"); // 工号 (and 请假类别) typed, else nothing
        // Eight rows: each of the four pages, with 工号 typed and with nothing typed.
        for (const char* page : {"员工请假", "人事异动", "员工离职", "员工奖惩"})
            for (const bool typed : {true, false})
                QTest::addRow("%s, %s", page, typed ? "工号 typed" : "nothing typed")
                    << QString::fromUtf8(page) << typed;
    }
    void returningLeavesADocumentBeingEntered() {
        QFETCH(QString, page);
        QFETCH(bool, typed);
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        ScriptedMessages& msgs = setting.msgs;
        std::unique_ptr<framework::TBase_WorkFrm> shown;
        if (page == QStringLiteral("员工请假"))
            shown = std::make_unique<THR_leavefrm>();
        else if (page == QStringLiteral("人事异动"))
            shown = std::make_unique<THR_perchfrm>();
        else if (page == QStringLiteral("员工离职"))
            shown = std::make_unique<THR_dimissfrm>();
        else
            shown = std::make_unique<THR_repufrm>();
        shown->show();
        framework::DataSet* ds = shown->MainData;
        // Counts the rows of the table the page writes, to show that nothing gets posted.
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM %1").arg(ds->updateTable());
        const int before = db::scalar(rows).toInt();
        shown->actInset->trigger();
        QCOMPARE(ds->state(), DataSetState::Insert);
        // With 工号, and for a leave its type, typed, the document may pass its checks. The rows
        // therefore cover both a document that would post and one that would be refused.
        if (typed) {
            ds->setValue("pnl", "0001");
            if (page == QStringLiteral("员工请假"))
                ds->setValue("lvTypeCode", "01");
        }
        msgs.clear();
        // Away and back twice, with a short wait each time for queued work to run.
        for (int i = 0; i < 2; ++i) {
            shown->hide(); // another page's tab, and back
            shown->show();
            QTest::qWait(10);
        }
        QVERIFY2(msgs.texts().isEmpty(), qPrintable(msgs.texts().join('|')));
        QCOMPARE(ds->state(), DataSetState::Insert);
        QCOMPARE(db::scalar(rows).toInt(), before);
        // 取消 still works after the returns and leaves the count unchanged.
        shown->actCancel->trigger();
        QCOMPARE(ds->state(), DataSetState::Browse);
        QCOMPARE(db::scalar(rows).toInt(), before);
    }

    // A month typed over the year of 离职日期 is no date: the text as it stands is refused
    // and kept, and nothing is saved (before, the box kept the old day beside it).
    void aMonthTypedOverTheYearIsRefused() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        ScriptedMessages& msgs = setting.msgs;
        THR_dimissfrm page;
        page.show();
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        page.MainData->setValue("pnl", "0001");
        page.MainData->setValue("diCode", "01");
        framework::EntryDateEdit* date = nullptr;
        // Finds the date box bound to diDate through its FieldBinding child.
        for (auto* box : page.findChildren<framework::EntryDateEdit*>())
            for (auto* binding : box->findChildren<framework::FieldBinding*>())
                if (binding->fieldName() == QLatin1String("diDate"))
                    date = box;
        QVERIFY(date);
        date->setDate(QDate(2024, 5, 6));
        date->setFocus();
        test::clickIntoText(date, 2); // between the second and third digit of the year
        QTest::keyClicks(date, "2023-02");
        msgs.clear();
        page.actSave->trigger();
        // Worked text: the box reads 2024-05-06, and typing 2023-02 after its first two characters
        // gives "20" + "2023-02" + "24-05-06", that is 202023-0224-05-06.
        const QString kept = QStringLiteral("202023-0224-05-06");
        // refusedDateText builds the message from that exact text, and the box keeps the text for
        // the clerk to correct.
        QCOMPARE(msgs.texts(), QStringList{framework::refusedDateText(kept)});
        QCOMPARE(date->text(), kept);
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_perdi").toInt(), 0);
        page.actCancel->trigger();
    }

    // 工号 and 请假类别 typed on a new leave are picks: the names fill at once, and the saved
    // row of the list shows them without the page being opened again.
    void typedCodesOfALeave() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        ScriptedMessages& msgs = setting.msgs;
        THR_leavefrm page;
        page.resize(1200, 760);
        page.show();
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.DataGridDBTableView2->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        // Each code is typed and then left with Tab, which fills the matching name with no message
        // shown.
        for (const auto& [box, code] : {std::pair{page.edtPnl, "0001"}, {page.edtType, "01"}}) {
            box->setFocus();
            QTest::keyClicks(box, code);
            QTest::keyClick(box, Qt::Key_Tab);
        }
        QCOMPARE(msgs.texts(), QStringList());
        // The names come from the records of staff 0001 and leave type 01.
        QCOMPARE(page.MainData->text("pname"), QStringLiteral("张三"));
        QCOMPARE(page.MainData->text("lvTypeName"), QStringLiteral("事假"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        // After the save, the current row is the saved one and still shows both names.
        QCOMPARE(page.MainData->text("pnl"), QStringLiteral("0001"));
        QCOMPARE(page.MainData->text("pname"), QStringLiteral("张三"));
        QCOMPARE(page.MainData->text("lvTypeName"), QStringLiteral("事假"));
    }

    void personnelDocumentPage() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        ScriptedMessages& msgs = setting.msgs;
        test::addStaff({QStringLiteral("0002"), "李四", "0102"});
        // 0001's leave runs from 03-09 to 03-11 and covers today, 03-10. 0002's ends on 03-05, so
        // the list opens with 0001 alone.
        db::execute("INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, "
                    "lvEndDate) VALUES ('2026-03-01', '0001', '01', '1', '2026-03-09', "
                    "'2026-03-11'), ('2026-03-02', '0002', '01', '1', '2026-03-01', '2026-03-05')");
        THR_leavefrm page;
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("11111111111"));
        // The leave that covers today.
        QCOMPARE(column(page.MainData, "pnl"), QStringList({"0001"}));
        QVERIFY(page.edtQJQJ->isTicked());
        QVERIFY(!page.G3->isVisible());

        page.actInset->trigger();
        QVERIFY(page.G3->isVisible());
        // A new leave is dated today and starts today, with status 1 and no auditing user.
        QCOMPARE(db::readDate(page.MainData->value("lvDate")), kToday);
        QCOMPARE(db::readDate(page.MainData->value("lvBegDate")), kToday);
        QCOMPARE(page.MainData->text("lvStatus"), QStringLiteral("1"));
        QCOMPARE(page.MainData->text("shUser"), QString());
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入工号!"));
        page.MainData->setValue("pnl", "0001");
        page.MainData->setValue("lvTypeCode", "01");
        // With status 2 and a start time of 8:30, the save is refused for the time's format; 08:30
        // passes.
        page.MainData->setValue("lvStatus", "2");
        page.MainData->setValue("lvBegTime", "8:30");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("起始时间格式8:30错误"));
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        page.MainData->setValue("lvBegTime", "08:30");
        page.MainData->setValue("lvEndTime", "23:59");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // A second leave for 0001 on the same day is refused as a duplicate named by date and
        // staff number.
        page.actInset->trigger();
        page.MainData->setValue("pnl", "0001");
        page.MainData->setValue("lvTypeCode", "01");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[2026-03-10->0001]不能建立重复数据,请查证!"));
        // 返回 drops the refused row and hides the panel. The table then holds the two seeded leaves
        // and the one saved.
        page.btnBackClick();
        QVERIFY(!page.G3->isVisible());
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM HR_perleave").toInt(), 3);

        // Audit: the question, the procedure's answer, the list again; then the lock.
        page.actOKExecute();
        QVERIFY(locateDate(page.MainData, "lvDate", kToday));
        msgs.answer(true);
        page.actShenHe->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("审核成功!"));
        QVERIFY(locateDate(page.MainData, "lvDate", kToday));
        QVERIFY(page.isAuditedRow(page.MainData->currentRow()));
        // GImg, inside the edit panel, shows for an audited row.
        QVERIFY(page.GImg->isVisibleTo(page.G3));
        // An audited leave can be neither edited nor deleted until it is un-audited.
        page.actEdit->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核不能编辑"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("已审核不能删除"));
        msgs.answer(true);
        page.actFanShen->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("反审核成功!"));
        // Not while a row is being edited, not even the question.
        page.actInset->trigger();
        msgs.clear();
        page.actShenHe->trigger();
        QVERIFY(msgs.shown().empty());
        page.actCancel->trigger();
    }

    void staffChangePage() {
        LoggedInSetting setting;
        QVERIFY(setting.loggedIn);
        ScriptedMessages& msgs = setting.msgs;
        // 0002 sits in 0102, while its change, not yet audited, moves it to 0101.
        test::addStaff({QStringLiteral("0002"), "李四", "0102"});
        db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode2, pnlTypeCode2, zwCode2) "
                    "VALUES ('2026-03-01', '0002', '01', '0101', '01', '01')");
        THR_perchfrm page;
        page.show();
        QCOMPARE(page.MainData->rowCount(), 1);
        // The staff's current department, not that of the document.
        QVERIFY(selectDepartment(page.tv, "0101"));
        QCOMPARE(page.MainData->rowCount(), 0);
        QVERIFY(selectDepartment(page.tv, "01"));
        page.actInset->trigger();
        // staffPicked fills the before-values from the pick: department 0101, category 01,
        // position 01 and its name.
        page.staffPicked({"0001", "张三", "0101", "前台部", "01", "正式员工", "01", "店长"});
        QCOMPARE(page.MainData->text("secCode1"), QStringLiteral("0101"));
        QCOMPARE(page.MainData->text("qzwName"), QStringLiteral("店长"));
        page.MainData->setValue("chCode", "01");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入异动后部门名称!"));
        // Another department while the document is pending: its refusal again, and the
        // department and the document stay.
        const size_t told = msgs.shown().size();
        QVERIFY(selectDepartment(page.tv, "0102"));
        QTRY_COMPARE(msgs.shown().size(), told + 1);
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入异动后部门名称!"));
        QCOMPARE(page.tv->selectedCode(), QStringLiteral("01"));
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->text("pnl"), QStringLiteral("0001"));
        page.MainData->setValue("secCode2", "0102");
        page.MainData->setValue("pnlTypeCode2", "02");
        page.MainData->setValue("zwCode2", "02");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // secCode1 keeps the department the staff member had when picked.
        QCOMPARE(db::scalar("SELECT secCode1 FROM HR_perch WHERE pnl = '0001'").toString(),
                 QStringLiteral("0101"));
        msgs.answer(true);
        // The audit moves 0001 to the after-department, 0102.
        page.actShenHe->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("审核成功!"));
        QCOMPARE(test::staffValue("0001", "secCode"), QStringLiteral("0102"));
    }

    void rewardTypeFillsTheAmount() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        // Probe only makes typePicked reachable from the test.
        struct Probe : THR_repufrm {
            using THR_repufrm::typePicked;
        };
        THR_repufrm page;
        page.show();
        page.actInset->trigger();
        page.MainData->setValue("pnl", "0001");
        // Picking type 01 fills its kind and its amount of 100.
        static_cast<Probe&>(page).typePicked({"01", "全勤奖", "奖", 100.0});
        QCOMPARE(page.MainData->text("rpType"), QStringLiteral("奖"));
        QCOMPARE(page.MainData->number("rpMoney"), 100.0);
        page.MainData->setValue("rpMoney", 80.5); // stays editable
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT rpMoney FROM HR_perrepu").toDouble(), 80.5);
    }
};

// QTEST_MAIN creates the application object and runs every private slot, with init and cleanup
// around each one.
QTEST_MAIN(TstStaffPages)
#include "tst_staff_pages.moc"
