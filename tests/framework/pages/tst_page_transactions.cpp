// The page bases never keep a transaction open while a message box waits (another
// workstation's writes would wait or fail meanwhile), and every failure they meet on the way
// is shown after the rollback, with the operator's edits kept.
#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/SetupGridPage.h"
#include "framework/pages/TBase_PageDetailfrm.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// A grid page over the shifts, on the generic actions.
class ShiftGrid : public SetupGridPage {
public:
    ShiftGrid() : SetupGridPage(QStringLiteral("班次资料"), nullptr) {
        // The query orders by BanCiCode, so the row the page opens on, whose code the test reads
        // as first, is the lowest code in Sys_BanCi.
        MainData->setSql(QStringLiteral("SELECT * FROM Sys_BanCi ORDER BY BanCiCode"));
        // BanCiCode is the update key, so a new row carrying an existing code, as the save cases
        // build from first, is refused by the database rather than by the page.
        MainData->setUpdateTable(QStringLiteral("Sys_BanCi"), {QStringLiteral("BanCiCode")});
        createGrid();
    }
};

// A detail dialog over a page's dataset whose save posts.
class ShiftDialog : public TBase_PageDetailfrm {
public:
    ShiftDialog() : TBase_PageDetailfrm(QStringLiteral("班次")) {}
    void actInsetExecute() override { appendRow(); }
    // A save shows 保存成功! only when postRow succeeds, so in a refused dialog save the last box is
    // the refusal, not a success message.
    void actSaveExecute() override {
        if (postRow())
            ShowInfoMsg(QStringLiteral("保存成功!"));
    }
};

// Asks the database itself, not the page's dataset, so a case can tell whether a delete really
// reached Sys_BanCi or was rolled back.
bool shiftStored(const QString& code) {
    return db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = :c", {{"c", code}});
}

// The handler shows its warning first and then throws DataSetAbort, so the text is recorded by the
// scripted boxes even though the action stops there.
void refuseWith(DataSet& ds, DataSet::Event event, const QString& text) {
    ds.on(event, [text](DataSet&) {
        ShowWarningMsg(text);
        throw DataSetAbort();
    });
}

} // namespace

class TstPageTransactions : public QObject {
    Q_OBJECT

private slots:
    // Each row names one branch of noBoxWaitsInsideATransaction; the test picks its branch by
    // comparing this exact text.
    void noBoxWaitsInsideATransaction_data() {
        QTest::addColumn<QString>("what");
        for (const char* what :
             {"delete refused by the page", "delete that asks again", "delete the log refuses",
              "save refused by the page", "save the database refuses", "insert refused",
              "dialog save refused", "dialog save the database refuses", "dialog close question"})
            QTest::newRow(what) << QString::fromLatin1(what);
    }
    // Every case triggers a page or dialog action that meets a question or a failure, then checks
    // the data afterwards: nothing half-done in the table, and the operator's row still pending
    // where an edit was refused.
    void noBoxWaitsInsideATransaction() {
        QFETCH(QString, what);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        test::FixedRights rights;
        // Records each message box text and answers questions from a script instead of waiting, so
        // a box raised mid-action cannot block the test.
        ScriptedMessages boxes;
        ShiftGrid page;
        page.show();
        DataSet* ds = page.MainData;
        // At least two rows are needed, so that after a delete the dataset is not empty and first
        // can still be compared.
        QVERIFY(ds->rowCount() > 1);
        const QString first = ds->text("BanCiCode");
        const int rows = ds->rowCount();
        QString expected; // a text the operator must have seen

        if (what == "delete refused by the page") {
            refuseWith(*ds, DataSet::Event::BeforeDelete, QStringLiteral("系统缺省值不能删除!"));
            page.actDelete->trigger();
            expected = QStringLiteral("系统缺省值不能删除!");
            QVERIFY(shiftStored(first));
            QCOMPARE(ds->rowCount(), rows);
        } else if (what == "delete that asks again") {
            // The scripted boxes answer this question yes unless told otherwise, so the delete
            // goes on: the row leaves the table and the dataset shrinks by one.
            ds->on(DataSet::Event::BeforeDelete, [](DataSet&) {
                if (!ConfirmMsg(QStringLiteral("此班次已排班,仍然删除?")))
                    throw DataSetAbort();
            });
            page.actDelete->trigger();
            expected = QStringLiteral("此班次已排班,仍然删除?");
            QVERIFY(!shiftStored(first));
            QCOMPARE(ds->rowCount(), rows - 1);
        } else if (what == "delete the log refuses") {
            // The row and its log row go together: without the log the row stays.
            db::execute("DROP TABLE SYS_LOG");
            // With SYS_LOG gone the log write fails, and the shift row, deleted in the same
            // transaction, must come back with it.
            page.actDelete->trigger();
            QVERIFY(boxes.texts().size() >= 2); // the question, then the database's message
            QVERIFY(shiftStored(first));
            QCOMPARE(ds->rowCount(), rows);
            QCOMPARE(ds->text("BanCiCode"), first);
            // After the rolled-back delete the cursor is still on first and the dataset is
            // read-only, as a list page is between actions.
            QVERIFY(ds->isReadOnly());
        } else if (what == "save refused by the page") {
            refuseWith(*ds, DataSet::Event::BeforePost, QStringLiteral("请输入班次编码!"));
            page.actInset->trigger();
            page.actSave->trigger();
            expected = QStringLiteral("请输入班次编码!");
            // A refused post leaves the dataset in Insert, so the operator's typed values are not
            // lost.
            QCOMPARE(ds->state(), DataSetState::Insert);
        } else if (what == "save the database refuses") {
            page.actInset->trigger();
            // Reusing the first row's code breaks the BanCiCode key; after the database refuses,
            // the name typed as 重复 must still be there.
            ds->setValue("BanCiCode", first);
            ds->setValue("BanCiName", "重复");
            page.actSave->trigger();
            QVERIFY(!boxes.texts().isEmpty());
            QCOMPARE(ds->state(), DataSetState::Insert);
            QCOMPARE(ds->text("BanCiName"), QStringLiteral("重复"));
        } else if (what == "insert refused") {
            refuseWith(*ds, DataSet::Event::BeforeInsert, QStringLiteral("不能新增!"));
            page.actInset->trigger();
            expected = QStringLiteral("不能新增!");
            // A refused insert never leaves Browse, so no empty pending row is left behind.
            QCOMPARE(ds->state(), DataSetState::Browse);
        } else {
            ShiftDialog dialog;
            ds->setReadOnly(false); // as a list page hands its dataset and rights to its dialog
            dialog.setPageRights(page.pageRights());
            // The dialog works on the page's own dataset, so its insert, save and cancel change
            // the same rows the page shows.
            dialog.EditQuery = ds;
            dialog.show();
            dialog.actInset->trigger();
            QCOMPARE(ds->state(), DataSetState::Insert);
            if (what == "dialog save refused") {
                refuseWith(*ds, DataSet::Event::BeforePost, QStringLiteral("请输入班次名称!"));
                dialog.actSave->trigger();
                expected = QStringLiteral("请输入班次名称!");
            } else if (what == "dialog save the database refuses") {
                ds->setValue("BanCiCode", first);
                dialog.actSave->trigger();
                QVERIFY(boxes.lastText().startsWith(QStringLiteral("保存失败!")));
            } else {
                // Answering no to 数据未保存,是否保存? closes without saving and drops the pending row, so
                // the dataset is back in Browse.
                boxes.answer(false);
                dialog.actClose->trigger();
                expected = QStringLiteral("数据未保存,是否保存?");
                QCOMPARE(ds->state(), DataSetState::Browse);
            }
            // In both refused-save cases the row stays pending; cancel drops it so nothing is left
            // for teardown.
            if (what != "dialog close question")
                QCOMPARE(ds->state(), DataSetState::Insert);
            ds->cancel();
        }
        // Cases whose box text depends on the database leave expected empty and were checked above
        // instead.
        if (!expected.isEmpty())
            QVERIFY2(boxes.texts().contains(expected), qPrintable(boxes.texts().join('|')));
    }

    // 查询, 新增, then the query panel's 取消: the panel goes, the new row stays.
    void queryPanelCancelKeepsThePendingRow() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages boxes;
        struct Page : TBase_WorkFrm {
            Page() : TBase_WorkFrm(QStringLiteral("班次资料")) {
                MainData->setSql(QStringLiteral("SELECT * FROM Sys_BanCi"));
                MainData->setUpdateTable(QStringLiteral("Sys_BanCi"),
                                         {QStringLiteral("BanCiCode")});
                MainData->open();
            }
        } page;
        page.show();
        // Opens the query panel first, so the insert that follows happens while the panel is
        // showing.
        page.actQueryExecute();
        QVERIFY(page.pnlGongYChaX->isVisible());
        page.actInsetExecute();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        page.MainData->setValue("BanCiName", "夜班");
        // The panel's own cancel only hides the panel; the pending row with 夜班 must survive it.
        page.btnCanCel->click();
        QVERIFY(page.pnlGongYChaX->isHidden());
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->text("BanCiName"), QStringLiteral("夜班"));
        // The toolbar's 取消 still drops it.
        page.actCancel->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        // Neither the panel cancel nor the toolbar cancel raises any box.
        QVERIFY(boxes.texts().isEmpty());
    }

    // A database error that a page's or a dialog's handler lets through is shown by the
    // button that ran it; nothing reaches the event loop.
    void uncaughtDatabaseErrorsOfActionsAreShown() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages boxes;
        ShiftGrid page;
        page.show();
        DataSet* ds = page.MainData;
        bool failing = true;
        // Throws only while failing is true, so the same handler can later be left in place
        // harmlessly.
        ds->on(DataSet::Event::AfterCancel, [&failing](DataSet&) {
            if (failing)
                throw db::DbError(QStringLiteral("明细刷新失败"));
        });
        page.actEdit->trigger();
        page.actCancel->trigger();
        // The DbError thrown after cancel surfaces as a box from the cancel action itself.
        QCOMPARE(boxes.lastText(), QStringLiteral("明细刷新失败"));

        ShiftDialog dialog;
        ds->setReadOnly(false);
        dialog.setPageRights(page.pageRights());
        dialog.EditQuery = ds;
        dialog.show();
        // A second handler on the same dataset, now hit through the dialog's insert instead of the
        // page's.
        ds->on(DataSet::Event::AfterInsert, [&failing](DataSet&) {
            if (failing)
                throw db::DbError(QStringLiteral("缺省值读取失败"));
        });
        dialog.actInset->trigger();
        QCOMPARE(boxes.lastText(), QStringLiteral("缺省值读取失败"));
        // Switched off before cancel, since the cancel would otherwise run the AfterCancel handler
        // above and throw again outside any action.
        failing = false;
        ds->cancel();
    }
};

QTEST_MAIN(TstPageTransactions)
#include "tst_page_transactions.moc"
