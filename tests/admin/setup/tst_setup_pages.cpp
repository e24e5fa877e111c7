/*
 * Drives the shift page TSys_BanCiZLfrm and the payment-type page TSys_CheckoutTypefrm through
 * their actions, keys and grid, then checks the messages shown and the rows stored. Each test
 * opens a fresh test::TestDatabase, sets the rights with test::FixedRights and collects message
 * boxes with ScriptedMessages. The messages are read back through lastText, lastTitle and texts,
 * and answer(true) is set before a delete that asks first. Edits go into page.MainData. Its state
 * moves from Browse to Insert on 新增 (actInset) and returns to Browse only after a save that passes
 * its checks; a refused save leaves the row as typed.
 */
#include "admin/AdminTestSupport.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/setup/TSys_CheckoutTypefrm.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/EditSessionMark.h"
#include "framework/pages/GridDecorations.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace vadu::admin;
using framework::DataSetState;

class TstSetupPages : public QObject {
    Q_OBJECT

private slots:
    // Each row fills one new shift and names the message and title the save must show. Times must
    // be HH:MM with two-digit hours below 24 and minutes below 60, so '9:00', '24:00' and '12:60'
    // each fail on the start. The code is trimmed first: '  ' counts as empty and ' 09 ' is stored
    // as '09'. Code '01' is already in the fixture, and an end before the start, 22:00 to 06:00,
    // is accepted.
    void shiftChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // clang-format off
        QTest::newRow("no code") << "  " << "夜班" << "22:00" << "06:00" << "请输入班次编码!" << "提示信息";
        QTest::newRow("no name") << "09" << "" << "22:00" << "06:00" << "请输入班次名称!" << "提示信息";
        QTest::newRow("short start") << "09" << "夜班" << "9:00" << "12:00" << "起始时间格式9:00错误" << "操作提示";
        QTest::newRow("hour 24") << "09" << "夜班" << "24:00" << "12:00" << "起始时间格式24:00错误" << "操作提示";
        QTest::newRow("minute 60") << "09" << "夜班" << "12:60" << "13:00" << "起始时间格式12:60错误" << "操作提示";
        QTest::newRow("empty end") << "09" << "夜班" << "12:00" << "" << "结束时间格式错误" << "操作提示";
        QTest::newRow("duplicate") << "01" << "夜班" << "22:00" << "06:00" << "[01]不能建立重复数据,请查证!" << "操作错误";
        QTest::newRow("across midnight") << " 09 " << "夜班" << "22:00" << "06:00" << "保存成功!" << "提示信息";
        // clang-format on
    }
    void shiftChecks() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(QString, title);
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        // The duplicate case relies on the fixture holding shift '01'.
        QVERIFY(db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '01'"));
        TSys_BanCiZLfrm page;
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("11111000111"));
        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        page.MainData->setValue("BanCiCode", code);
        page.MainData->setValue("BanCiName", name);
        page.MainData->setValue("StartTime", start);
        page.MainData->setValue("EndTime", end);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), message);
        QCOMPARE(msgs.lastTitle(), title);
        // Only a successful save posts the row; the lookup uses the trimmed code '09' and the
        // times as typed.
        if (message == QStringLiteral("保存成功!")) {
            QCOMPARE(page.MainData->state(), DataSetState::Browse);
            QVERIFY(db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '09' "
                               "AND StartTime = '22:00' AND EndTime = '06:00'"));
        } else {
            QCOMPARE(page.MainData->state(), DataSetState::Insert); // kept for correction
            QCOMPARE(page.MainData->text("BanCiName"), name);
        }
    }

    // By the keys alone: Ctrl+I, a shift typed cell by cell, Ctrl+I again posts it and adds
    // the next; Tab from the last cell of the last row stays in that row, so what follows is
    // typed there and never into the first shift; one Ctrl+S stores both new shifts.
    void twoNewShiftsTypedInOneEdit() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_BanCiZLfrm page;
        framework::DataGrid* grid = page.grid();
        test::showAndFocus(page, grid);
        // Row 0's code and name are kept so the end of the test can show that nothing typed
        // reached it.
        const QString firstCode = page.MainData->valueAt(0, 0).toString();
        const QString firstName = page.MainData->valueAt(0, 1).toString();
        // Key by key to whatever has the focus: the first key opens the cell's editor.
        const auto type = [](const QString& text) {
            // Each character goes as a text-only key event to whatever holds the focus, so after
            // the first key it lands in the open editor, not the grid.
            for (const QChar c : text)
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        };
        // Each cell is typed and then left with Tab, which moves on to the next column.
        const auto typeCells = [&type](const QStringList& cells) {
            for (const QString& text : cells) {
                type(text);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
        };
        QTest::keyClick(grid, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QVERIFY(framework::EditSessionMark::isMarked(grid));
        typeCells({"21", "夜一", "20:00", "22:00"});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->text("BanCiCode"), QString());
        // Five cells this time, the last being 备注 (BanCiMemo), the grid's last column.
        typeCells({"22", "夜二", "22:00", "23:00", "末班"});
        // The Tab after 备注 stayed on the new row's last cell: more typing lands there.
        QCOMPARE(page.MainData->currentRow(), page.MainData->rowCount() - 1);
        QCOMPARE(grid->currentIndex().column(), grid->model()->columnCount() - 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(page.MainData->currentRow(), page.MainData->rowCount() - 1);
        // Typing opens the cell afresh and replaces its text, which is why BanCiMemo ends as '后'
        // and not '末班后'.
        type(QStringLiteral("后"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        // Exactly one message: no check failed on either new row.
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("保存成功!")});
        QVERIFY(!framework::EditSessionMark::isMarked(grid));
        QVERIFY(db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '21' AND BanCiName = '夜一' "
                           "AND StartTime = '20:00' AND EndTime = '22:00'"));
        QVERIFY(db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '22' AND BanCiName = '夜二' "
                           "AND StartTime = '22:00' AND EndTime = '23:00'"));
        QCOMPARE(db::scalar("SELECT BanCiMemo FROM Sys_BanCi WHERE BanCiCode = '22'").toString(),
                 QStringLiteral("后"));
        // Row 0 keeps its name, so the Tab from the last cell never wrapped into the first shift.
        QCOMPARE(
            db::scalar("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = :c", {{"c", firstCode}})
                .toString(),
            firstName);
    }

    void shiftEditsKeepOrChangeTheirCode() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_BanCiZLfrm page;
        page.show();
        QVERIFY(page.MainData->rowCount() >= 2);
        const QString first = page.MainData->valueAt(0, 0).toString();
        const QString second = page.MainData->valueAt(1, 0).toString();
        // The second row is edited so its code can clash with the first.
        QVERIFY(page.MainData->moveTo(1));
        page.actEdit->trigger();
        page.MainData->setValue("BanCiName", QStringLiteral("改名"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        page.actEdit->trigger();
        // Taking the first row's code is refused as a duplicate, with the code shown in brackets.
        page.MainData->setValue("BanCiCode", first);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[%1]不能建立重复数据,请查证!").arg(first));
        // 取消 drops the refused edit and restores the stored code of the second row.
        page.actCancel->trigger();
        QCOMPARE(page.MainData->text("BanCiCode"), second);
        // Deleting asks first and takes the row with it.
        msgs.answer(true);
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = :c", {{"c", second}}));
    }

    void builtInPaymentTypesAreProtected() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_CheckoutTypefrm page;
        page.show();
        // CzCard is a built-in type, marked by isDefault 'y'.
        QVERIFY(test::moveTo(page.MainData, "CheckoutTypeCode", "CzCard"));
        QCOMPARE(page.MainData->text("isDefault"), QStringLiteral("y"));
        const int row = page.MainData->currentRow();
        // Reads whether a cell of the current row is read-only; the code and name are locked,
        // isStop is not.
        const auto locked = [&page, row](const char* field) {
            return page.MainData->isCellReadOnly(row, page.MainData->fieldIndex(field));
        };
        QVERIFY(locked("CheckoutTypeCode"));
        QVERIFY(locked("CheckoutTypeName"));
        QVERIFY(!locked("isStop"));
        // Drawn on the tooltip colour in red.
        QStyleOptionViewItem option;
        // The grid's delegate is a RowHighlightDelegate; Probe only makes its protected
        // initStyleOption callable from here, to read the text colour it would paint.
        auto* delegate = static_cast<framework::RowHighlightDelegate*>(page.grid()->itemDelegate());
        const QModelIndex cell = page.grid()->model()->index(page.MainData->currentRow(), 1);
        QStyleOptionViewItem painted = option;
        struct Probe : framework::RowHighlightDelegate {
            using RowHighlightDelegate::initStyleOption;
        };
        static_cast<Probe*>(delegate)->initStyleOption(&painted, cell);
        QCOMPARE(painted.palette.color(QPalette::Text), QColor(Qt::red));

        msgs.answer(true);
        page.actDelete->trigger();
        // The refusal comes before any row is removed, so CzCard stays in Sys_CheckoutType.
        QCOMPARE(msgs.lastText(), QStringLiteral("系统缺省值不能删除!"));
        QVERIFY(db::exists("SELECT 1 FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'CzCard'"));
        {
            // The refusal waits on screen with no transaction open.
            ScriptedMessages probe;
            // A second delete with a fresh ScriptedMessages and no answer set must end in the same
            // refusal.
            page.actDelete->trigger();
            QCOMPARE(probe.texts().last(), QStringLiteral("系统缺省值不能删除!"));
        }

        // A built-in type can still be stopped and reordered.
        page.actEdit->trigger();
        // Only isStop and OrderID change, both outside the locked cells, so the save passes.
        page.MainData->setValue("isStop", "y");
        page.MainData->setValue("OrderID", 99);
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT isStop FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'CzCard'")
                     .toString(),
                 QStringLiteral("y"));
    }

    // 新增 while a built-in type is current: the new row starts in its code, the typed code
    // lands there, and the row is saved with it.
    void newPaymentTypeStartsInItsCode() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_CheckoutTypefrm page;
        test::showAndFocus(page, page.grid());
        QCOMPARE(page.MainData->text("isDefault"), QStringLiteral("y"));
        // 新增 moves the current cell to the new row's CheckoutTypeCode column, even though a
        // built-in row with a read-only code was current.
        page.actInset->trigger();
        framework::DataGrid* grid = page.grid();
        QCOMPARE(grid->currentIndex().row(), page.MainData->currentRow());
        QCOMPARE(grid->currentIndex().column(), grid->columnOf("CheckoutTypeCode"));
        // 'Q' sent to the grid opens the editor with it, 'T' goes into that editor, and
        // commitEditor writes 'QT' into MainData.
        QTest::keyClick(grid, 'Q');
        QTest::keyClicks(QApplication::focusWidget(), "T");
        QVERIFY(grid->commitEditor());
        QCOMPARE(page.MainData->text("CheckoutTypeCode"), QStringLiteral("QT"));
        page.MainData->setValue("CheckoutTypeName", QStringLiteral("抵用券"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(db::scalar("SELECT CheckoutTypeName FROM Sys_CheckoutType "
                            "WHERE CheckoutTypeCode = 'QT'")
                     .toString(),
                 QStringLiteral("抵用券"));
    }

    void newPaymentTypes() {
        test::TestDatabase fixture;
        test::FixedRights rights;
        ScriptedMessages msgs;
        TSys_CheckoutTypefrm page;
        page.show();
        QCOMPARE(test::shownActions(page), QStringLiteral("11111000111"));
        page.actInset->trigger();
        // A new row starts with isStop 'n', OrderID 10 and an editable code.
        QCOMPARE(page.MainData->text("isStop"), QStringLiteral("n"));
        QCOMPARE(page.MainData->value("OrderID").toInt(), 10);
        QVERIFY(!page.MainData->field("CheckoutTypeCode").isReadOnly());
        // Each save stops at the first empty field, code before name, with one message per
        // attempt.
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入结账方式编码!"));
        page.MainData->setValue("CheckoutTypeCode", "QT");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入结账方式名称!"));
        page.MainData->setValue("CheckoutTypeName", QStringLiteral("抵用券"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        const auto row =
            db::firstRow("SELECT * FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'QT'");
        QVERIFY(row);
        // The row is stored as not built in, so later it can be deleted.
        QCOMPARE(row->value("isDefault").toString(), QStringLiteral("n"));
        QCOMPARE(row->value("OrderID").toInt(), 10);

        // The code editor of the grid takes two characters.
        const QModelIndex codeCell = page.grid()->model()->index(page.MainData->currentRow(), 0);
        QStyleOptionViewItem option;
        // The editor for column 0 is made directly from the delegate and held by unique_ptr, so it
        // is freed at the end of the test.
        std::unique_ptr<QWidget> editor(
            page.grid()->itemDelegate()->createEditor(page.grid()->viewport(), option, codeCell));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(line);
        QCOMPARE(line->maxLength(), 2);

        // Renaming keeps the code; taking another type's code is refused.
        page.actEdit->trigger();
        page.MainData->setValue("CheckoutTypeName", QStringLiteral("代金券"));
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        page.actEdit->trigger();
        // 'Cash' already belongs to another type, so the changed code is refused.
        page.MainData->setValue("CheckoutTypeCode", "Cash");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("[Cash]不能建立重复数据,请查证!"));
        // Cancelling restores 'QT' as the current row before the delete.
        page.actCancel->trigger();

        // A type made here is not built in and can go.
        msgs.answer(true);
        page.actDelete->trigger();
        QVERIFY(!db::exists("SELECT 1 FROM Sys_CheckoutType WHERE CheckoutTypeCode = 'QT'"));
    }
};

QTEST_MAIN(TstSetupPages)
#include "tst_setup_pages.moc"
