#include "PickerFixture.h"

#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/BookedVenueDelegate.h"
#include "framework/pickers/TFrmPub_Keyboard.h"
#include "framework/pickers/TPub_ChangDiChoiceDlg.h"
#include "framework/pickers/TPub_DropDownForm.h"
#include "framework/pickers/TPub_ItemChoiceDlg.h"
#include "support/TestDatabase.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;
using namespace pickers_fixture;

namespace {

// Seeds two item types with one item under type 01 and two under type 02. S01 and S02 share type
// 02, so after moving to that type the BDZS filter has a row to drop and one to keep.
void items() {
    itemType(QStringLiteral("01"), QStringLiteral("饮料"), QStringLiteral("n"), 10);
    itemType(QStringLiteral("02"), QStringLiteral("服务"), QStringLiteral("n"), 20);
    unit(QStringLiteral("01"), QStringLiteral("瓶"));
    unit(QStringLiteral("02"), QStringLiteral("次"));
    item("01", "D01", "矿泉水", 10, "nyyn ", "01");
    item("02", "S01", "绑定赠品", 10, "n yyn", "02");
    item("02", "S02", "毛巾", 20, "n yn ", "02");
}

// B2's booking runs from 600 s before now to 3000 s after it, so B2 is booked at now and B1 has no
// booking.
void venues(const QDateTime& now) {
    venueType("01", "羽毛球场", "n", 10);
    venue("01", "B1", "一号场", "KX", "n", 10);
    venue("01", "B2", "二号场", "YD", "n", 20);
    booking("CD1", "B2", "0", now.addSecs(-600), now.addSecs(3000));
}

// Lets tests confirm that the picker leaves the booking row untouched.
QString bookingStatus() {
    return db::scalar(QStringLiteral("select Status from SY_ChangDiOrder where vouCode='CD1'"))
        .toString();
}

} // namespace

class TestPickerDialogs : public QObject {
    Q_OBJECT

private slots:
    // With nothing seeded the detail list is empty, so OK must warn and leave the dialog open and
    // rejected.
    void itemPickerWithoutTypesRefusesOk() {
        test::TestDatabase db;
        ScriptedMessages boxes;
        TPub_ItemChoiceDlg dlg;
        dlg.show();
        QCOMPARE(dlg.qryDetail()->rowCount(), 0);
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QStringLiteral("请选择项目!"));
        QCOMPARE(boxes.lastTitle(), QStringLiteral("提示信息"));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void itemPickerFollowsTypeAndReturnsItem() {
        test::TestDatabase db;
        items();
        TPub_ItemChoiceDlg dlg;
        // Setting the mode and a stale code before show() checks that show() sets the header for
        // the mode and clears the old choice.
        dlg.ChoiceMode = QStringLiteral("BDZS");
        dlg.ChosenItemCode = QStringLiteral("old");
        dlg.show();
        QCOMPARE(dlg.headerPanel()->text(), QStringLiteral("参与赠送/没绑定赠送/不按计费规则"));
        QVERIFY(dlg.ChosenItemCode.isEmpty());
        QCOMPARE(dlg.qryDetail()->text("ItemCode"), QStringLiteral("D01"));

        // Row 1 of the head query is type 02.
        QVERIFY(dlg.qryHead()->moveTo(1));
        QCOMPARE(dlg.qryDetail()->rowCount(), 1); // the bound gift is left out
        QCOMPARE(dlg.qryDetail()->text("ItemCode"), QStringLiteral("S02"));

        dlg.btnOKClick();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenItemCode, QStringLiteral("S02"));
        QCOMPARE(dlg.ChosenItemName, QStringLiteral("毛巾"));
        QCOMPARE(dlg.ChosenUnitCode, QStringLiteral("02"));
        QCOMPARE(dlg.ChosenUnitName, QStringLiteral("次"));
    }

    // Waiting for exposure gives the grid real geometry for visualRect. The single click selects
    // the cell before the double click picks it.
    void itemPickerDoubleClickPicks() {
        test::TestDatabase db;
        items();
        TPub_ItemChoiceDlg dlg;
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        DataGrid* grid = dlg.itemGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenItemCode, QStringLiteral("D01"));
    }

    void keyboardMasksOnlyThePasswordPrompt_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("masked");
        QTest::newRow("password") << "请输入密码" << true;
        // Masking needs the exact prompt text; a trailing blank is enough to turn it off.
        QTest::newRow("trailing blank") << "请输入密码 " << false;
        QTest::newRow("wristband") << "请输入手牌号" << false;
    }
    void keyboardMasksOnlyThePasswordPrompt() {
        QFETCH(QString, prompt);
        QFETCH(bool, masked);
        TFrmPub_Keyboard dlg;
        dlg.Prompt = prompt;
        dlg.show();
        QCOMPARE(dlg.windowTitle(), prompt);
        QCOMPARE(dlg.cteInput()->echoMode() == QLineEdit::Password, masked);
    }

    // Return on an empty edit shows the prompt itself as the warning.
    void keyboardRefusesEmptyAndKeepsBlanks() {
        ScriptedMessages boxes;
        TFrmPub_Keyboard dlg;
        dlg.Prompt = QStringLiteral("请输入备注");
        dlg.show();
        QTest::keyClick(dlg.cteInput(), Qt::Key_Return);
        QCOMPARE(boxes.lastText(), QStringLiteral("请输入备注"));
        QCOMPARE(boxes.lastTitle(), QStringLiteral("提示信息"));
        QVERIFY(dlg.isVisible());
        QVERIFY(dlg.InputText.isEmpty());

        // Two blanks are accepted as they are, so the input is not trimmed.
        QTest::keyClicks(dlg.cteInput(), QStringLiteral("  "));
        QTest::keyClick(dlg.cteInput(), Qt::Key_Return);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.InputText, QStringLiteral("  "));
    }

    void keyboardCancelLeavesInputEmpty() {
        TFrmPub_Keyboard dlg;
        dlg.Prompt = QStringLiteral("请输入数量");
        dlg.show();
        QTest::keyClicks(dlg.cteInput(), QStringLiteral("3"));
        // Cancel discards the "3" already typed.
        dlg.btnCancel->click();
        QVERIFY(dlg.InputText.isEmpty());
    }

    // The query orders D01, S01, S02, so row 1 is S01. OK writes the second field, ItemCode, into
    // the target edit.
    void dropDownWritesSecondFieldAndFreesItself() {
        test::TestDatabase db;
        items();
        DataSet find;
        find.setSql(
            QStringLiteral("select ItemName,ItemCode from Sp_ItemDetail order by ItemCode"));
        find.open();
        QVERIFY(find.moveTo(1));
        QLineEdit target;
        // A QPointer is used because the form deletes itself after OK; QTRY_VERIFY then waits for
        // that deferred deletion to null the pointer.
        QPointer<TPub_DropDownForm> list = new TPub_DropDownForm;
        list->FindQuery = &find;
        list->TargetEdit = &target;
        list->show();
        // The list shows the item columns; the caller's query keeps its own fields.
        QCOMPARE(list->grid()->model()->columnCount(), 2);
        QCOMPARE(list->grid()->model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("项目编码"));
        list->btnOKClick();
        QCOMPARE(target.text(), QStringLiteral("S01"));
        QTRY_VERIFY(list.isNull());
        QCOMPARE(find.field(QStringLiteral("ItemCode")).displayLabel().toLower(),
                 QStringLiteral("itemcode")); // no caption of the list's own
        for (int i = 0; i < find.fieldCount(); ++i)
            QVERIFY(find.field(i).isVisible());
    }

    void venuePickerWithoutVenueRefusesOk() {
        test::TestDatabase db;
        ScriptedMessages boxes;
        TPub_ChangDiChoiceDlg dlg;
        dlg.show();
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QStringLiteral("请选择场地!"));
        QVERIFY(dlg.isVisible());
    }

    // With the clock at now, row 0 (B1) has no booking, so OK accepts without any box and the
    // booking status stays "0".
    void venuePickerFreeVenueAsksNothing() {
        test::TestDatabase db;
        const QDateTime now = QDateTime::currentDateTime();
        venues(now);
        ScriptedMessages boxes;
        FixedClock clock(now);
        TPub_ChangDiChoiceDlg dlg;
        dlg.show();
        QCOMPARE(dlg.qryDetail()->rowCount(), 2);
        dlg.btnOKClick();
        QVERIFY(boxes.shown().empty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenChangDiCode, QStringLiteral("B1"));
        QCOMPARE(dlg.ChosenChangDiName, QStringLiteral("一号场"));
        QCOMPARE(bookingStatus(), QStringLiteral("0"));
    }

    // The rows cover both answers to the booked-venue question, and a yes with the booking rows
    // deleted.
    void venuePickerBookedVenue_data() {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("withBooking");
        QTest::newRow("no: normal opening") << false << true;
        QTest::newRow("yes: the booking is to be opened") << true << true;
        QTest::newRow("yes without a matching booking") << true << false;
    }
    // The picker only asks: 是 tells the caller to open the booking with the order that takes
    // the venue; the booking itself is left as it was until then.
    void venuePickerBookedVenue() {
        QFETCH(bool, yes);
        QFETCH(bool, withBooking);
        test::TestDatabase db;
        // A fixed date keeps the booking window independent of when the test runs.
        const QDateTime now(QDate(2026, 5, 2), QTime(10, 30));
        venues(now);
        // Even with the booking rows gone, the question below is still expected for B2, so asking
        // does not hinge on a SY_ChangDiOrder row.
        if (!withBooking)
            db::execute(QStringLiteral("delete from SY_ChangDiOrder"));
        // The status is captured before the picker runs, so the final comparison works whether or
        // not the row exists.
        const QString before = bookingStatus();
        ScriptedMessages boxes;
        // The scripted box returns this answer to the confirmation question.
        boxes.answer(yes);
        FixedClock clock(now);
        TPub_ChangDiChoiceDlg dlg;
        dlg.show();
        // Row 1 is B2, the booked venue.
        QVERIFY(dlg.qryDetail()->moveTo(1));
        dlg.btnOKClick();
        QCOMPARE(boxes.lastText(), QStringLiteral("场地[B2]已预订,是->预订开场,否->正常开场?"));
        QCOMPARE(boxes.lastTitle(), QStringLiteral("操作确认"));
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.ChosenChangDiCode, QStringLiteral("B2"));
        QCOMPARE(dlg.OpenBooking, yes);
        QCOMPARE(bookingStatus(), before);
    }

    // The colours are read through the grid's delegate rather than by painting. Row 1 (B2, booked)
    // must have red text on the tooltip base colour, and row 0 must not be red.
    void bookedVenueRowIsRedOnTooltipColour() {
        test::TestDatabase db;
        venues(QDateTime::currentDateTime());
        TPub_ChangDiChoiceDlg dlg;
        dlg.show();
        DataGrid* grid = dlg.venueGrid();
        auto optionOf = [grid](int row) {
            QStyleOptionViewItem option;
            option.initFrom(grid);
            const QModelIndex index = grid->model()->index(row, 0);
            auto* delegate = qobject_cast<QStyledItemDelegate*>(grid->itemDelegate());
            // The static_cast relies on the venue grid's delegate being a BookedVenueDelegate.
            static_cast<BookedVenueDelegate*>(delegate)->initStyleOption(&option, index);
            return option;
        };
        QCOMPARE(optionOf(1).palette.color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(optionOf(1).backgroundBrush.color(),
                 QApplication::palette().color(QPalette::ToolTipBase));
        QVERIFY(optionOf(0).palette.color(QPalette::Text) != QColor(Qt::red));
    }
};

// QTEST_MAIN supplies the application object the dialogs need, and the moc include is required
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestPickerDialogs)
#include "tst_picker_dialogs.moc"
