#include "db/Dialect.h"
#include "db/ProgramFolder.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/export/ExportWizardDialog.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pages/DateFilter.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/TBase_PageDetailfrm.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/report/ReportCaller.h"
#include "support/OtherPage.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu;
using namespace vadu::framework;

namespace {

// Every right on every page.
using AllRights = test::FixedRights;

// A maintenance page over the shifts with a grid, two edits and a memo, like the real ones.
class ShiftPage : public TBase_WorkFrm {
public:
    explicit ShiftPage(QWidget* parent = nullptr)
        : TBase_WorkFrm(QStringLiteral("班次资料"), parent) {
        MainData->setSql(QStringLiteral("SELECT * FROM Sys_BanCi ORDER BY BanCiCode"));
        MainData->setUpdateTable(QStringLiteral("Sys_BanCi"), {QStringLiteral("BanCiCode")});
        grid = new DataGrid(MainData, pnlMain);
        mainLayout()->addWidget(grid);
        code = new QLineEdit(pnlMain);
        name = new QLineEdit(pnlMain);
        memo = new QPlainTextEdit(pnlMain);
        bindLineEdit(code, MainData, QStringLiteral("BanCiCode"));
        bindLineEdit(name, MainData, QStringLiteral("BanCiName"));
        bindPlainTextEdit(memo, MainData, QStringLiteral("BanCiMemo"));
        mainLayout()->addWidget(code);
        mainLayout()->addWidget(name);
        mainLayout()->addWidget(memo);
        detail = new DataSet(this, QStringLiteral("detail"));
        detail->setSql(QStringLiteral("SELECT * FROM Sys_CheckoutType"));
        detail->setTag(1);
        detailGrid = new DataGrid(detail, pnlMain);
        mainLayout()->addWidget(detailGrid);
        MainData->open();
        detail->open();
    }
    DataGrid* grid;
    DataGrid* detailGrid;
    DataSet* detail;
    QLineEdit* code;
    QLineEdit* name;
    QPlainTextEdit* memo;
};

QStringList logRows() {
    QStringList rows;
    db::Sql q(QStringLiteral("SELECT SU_ID, MA_NM, DO_TH FROM SYS_LOG ORDER BY LogId"));
    q.exec();
    while (q.next())
        rows << q.value(QStringLiteral("SU_ID")).toString() + QLatin1Char('/') +
                    q.value(QStringLiteral("MA_NM")).toString() + QLatin1Char('/') +
                    q.value(QStringLiteral("DO_TH")).toString();
    return rows;
}

QString enabledActions(const TBasePage_frm& page) {
    QString s;
    for (int i = 0; i < kPageActionCount; ++i)
        s += page.action(TBasePage_frm::PageAction(i))->isEnabled() ? '1' : '0';
    return s;
}

void showAndFocus(QWidget& page, QWidget* focus) {
    page.show();
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    focus->setFocus();
    QCOMPARE(QApplication::focusWidget(), focus);
}

// A page over one dated row, its date in the program's date box, and a date criterion on its
// query panel: what a page's save and its panel's 确定 read is what was typed.
class DayPage : public TBase_WorkFrm {
public:
    DayPage() : TBase_WorkFrm(QStringLiteral("班次资料")) {
        MainData->setSql(QStringLiteral("SELECT Code, Day FROM T_Day ORDER BY Code"));
        MainData->setUpdateTable(QStringLiteral("T_Day"), {QStringLiteral("Code")});
        day = new EntryDateEdit(pnlMain);
        bindDateEdit(day, MainData, QStringLiteral("Day"));
        mainLayout()->addWidget(day);
        filter = new DateFilter(QStringLiteral("日期"), queryFields());
        filter->setTicked(true);
        MainData->open();
    }
    EntryDateEdit* day;
    DateFilter* filter;
    int queries = 0;

protected:
    void readQuery(const TakenCriteria& criteria) override {
        ++queries;
        TBase_WorkFrm::readQuery(criteria);
    }
};

// The table DayPage shows, empty.
void createDayTable() {
    db::execute(QStringLiteral("CREATE TABLE T_Day (Code VARCHAR(4) PRIMARY KEY, Day DATE)"));
}

// The table DayPage shows, with row '1' dated 2024-05-06.
void createDayTableWithARow() {
    createDayTable();
    db::execute(QStringLiteral("INSERT INTO T_Day VALUES ('1', '2024-05-06')"));
}

// A page over one dated row with an amount, both on the first of two inner tabs, and a résumé
// that no field binds and the page's save stores: what the page holds while another tab is in
// front is still its work.
class TabbedDayPage : public TBase_WorkFrm {
public:
    TabbedDayPage() : TBase_WorkFrm(QStringLiteral("班次资料")) {
        MainData->setSql(QStringLiteral("SELECT Code, Day, Amount FROM T_TabDay ORDER BY Code"));
        MainData->setUpdateTable(QStringLiteral("T_TabDay"), {QStringLiteral("Code")});
        tabs = new QTabWidget(pnlMain);
        auto* first = new QWidget;
        auto* layout = new QVBoxLayout(first);
        day = new EntryDateEdit(first);
        amount = new QLineEdit(first);
        bindDateEdit(day, MainData, QStringLiteral("Day"));
        bindTypedNumber(amount, MainData, QStringLiteral("Amount"),
                        moneyRule(QStringLiteral("金额")));
        layout->addWidget(day);
        layout->addWidget(amount);
        tabs->addTab(first, QStringLiteral("基本信息"));
        resume = new QPlainTextEdit;
        tabs->addTab(resume, QStringLiteral("详细信息"));
        mainLayout()->addWidget(tabs);
        MainData->open();
        takeAsLoaded(resume);
    }
    void actSaveExecute() override {
        ++saves;
        MainData->post();
        takeAsLoaded(resume);
    }
    QTabWidget* tabs;
    EntryDateEdit* day;
    QLineEdit* amount;
    QPlainTextEdit* resume;
    int saves = 0;
};

QString storedTabDay() {
    return db::readDate(db::scalar(QStringLiteral("SELECT Day FROM T_TabDay WHERE Code = '1'")))
        .toString(Qt::ISODate);
}

QString storedDay() {
    return db::readDate(db::scalar(QStringLiteral("SELECT Day FROM T_Day WHERE Code = '1'")))
        .toString(Qt::ISODate);
}

class TstWorkPage : public QObject {
    Q_OBJECT

private slots:
    void genericActionsWriteTheirLogRows() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        ScriptedMessages msgs;
        db::execute("DELETE FROM SYS_LOG");
        ShiftPage page;
        showAndFocus(page, page.grid);
        const int before = page.MainData->rowCount();

        page.actInset->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(enabledActions(page), QStringLiteral("00011011000"));
        page.MainData->setValue("BanCiCode", "09");
        page.MainData->setValue("BanCiName", "夜班");
        page.actSave->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(page.MainData->state(), DataSetState::Browse);
        QVERIFY(page.MainData->isReadOnly());
        QCOMPARE(enabledActions(page), QStringLiteral("11100111111"));

        page.actEdit->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        page.actCancel->trigger();
        QCOMPARE(page.MainData->state(), DataSetState::Browse);

        msgs.answer(false);
        page.actDelete->trigger();
        QCOMPARE(page.MainData->rowCount(), before + 1);
        msgs.answer(true);
        page.actDelete->trigger();
        QCOMPARE(page.MainData->rowCount(), before);
        QCOMPARE(msgs.lastText(), QStringLiteral("是否删除此数据？"));

        // Insert and edit log when they start (the edit was cancelled); No logs nothing.
        QCOMPARE(logRows(),
                 (QStringList{"admin/班次资料/3", "admin/班次资料/4", "admin/班次资料/5"}));
        QVERIFY(!db::exists("SELECT 1 FROM Sys_BanCi WHERE BanCiCode = '09'"));
        QCOMPARE(db::scalar("SELECT COUNT(*) FROM SYS_LOG WHERE Memo = ''").toInt(), 3);
    }

    // The toolbar follows the control the operator moves to: a box typed into after working
    // in another list is saved by Ctrl+S; a row being changed stays current while the focus
    // passes over a list with nothing to save.
    void saveFollowsTheFocus() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        ScriptedMessages msgs;
        ShiftPage page;
        page.detail->setTag(0);
        page.detail->setUpdateTable(QStringLiteral("Sys_CheckoutType"),
                                    {QStringLiteral("CheckoutTypeCode")});
        page.MainData->setReadOnly(false);
        showAndFocus(page, page.detailGrid);
        QCOMPARE(page.CurrentDataSet(), page.detail);
        const QString code = page.MainData->text("BanCiCode");
        const auto stored = [&] {
            return db::scalar(QStringLiteral("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = "
                                             ":c"),
                              {{"c", code}})
                .toString();
        };
        page.name->setFocus();
        QTest::keyClick(page.name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page.name, "N1");
        QVERIFY(page.actSave->isEnabled());
        QTest::keyClick(page.name, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCOMPARE(stored(), QStringLiteral("N1"));

        page.MainData->setReadOnly(false);
        page.name->setFocus();
        QTest::keyClick(page.name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(page.name, "N2");
        page.detailGrid->setFocus();
        QCOMPARE(page.CurrentDataSet(), page.MainData);
        QTest::keyClick(page.detailGrid, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(stored(), QStringLiteral("N2"));
    }

    // A date no calendar has, typed into a page's date box, stops every way of saving with its
    // message: the text stays as typed, the box has the focus and the row keeps its date. A
    // possible date typed the same way is saved.
    void impossibleTypedDateStopsTheSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        QTest::newRow("29 February by Ctrl+S") << "2023-02-29"
                                               << "Ctrl+S"
                                               << "2024-05-06";
        QTest::newRow("29 February by 保存") << "2023-02-29"
                                             << "保存"
                                             << "2024-05-06";
        QTest::newRow("month 13 by Ctrl+S") << "2024-13-01"
                                            << "Ctrl+S"
                                            << "2024-05-06";
        QTest::newRow("month 13 by 保存") << "2024-13-01"
                                          << "保存"
                                          << "2024-05-06";
        QTest::newRow("a leap day saves") << "2024-02-29"
                                          << "Ctrl+S"
                                          << "2024-02-29";
    }
    void impossibleTypedDateStopsTheSave() {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(QString, stored);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        createDayTableWithARow();
        ScriptedMessages msgs;
        DayPage page;
        showAndFocus(page, page.day);
        page.actEdit->trigger();
        page.day->setFocus();
        page.day->setSelection(0, 4); // the year
        QTest::keyClicks(page.day, typed);
        if (how == "Ctrl+S")
            QTest::keyClick(page.day, Qt::Key_S, Qt::ControlModifier);
        else
            page.actSave->trigger();
        QCOMPARE(storedDay(), stored);
        if (stored != "2024-05-06") {
            QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
            return;
        }
        const QString refusal = QStringLiteral("[%1]不是有效的日期,请重新输入!").arg(typed);
        QCOMPARE(msgs.lastText(), refusal);
        QVERIFY(!msgs.texts().contains(QStringLiteral("保存成功!")));
        QCOMPARE(page.MainData->state(), DataSetState::Edit);
        QCOMPARE(page.day->text(), typed);
        QVERIFY(page.day->hasFocus());
        QVERIFY(!page.day->enteredDate());
        // Asked again, it is refused again: the box never gives the date it had before.
        msgs.clear();
        page.actSave->trigger();
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QCOMPARE(storedDay(), stored);
    }

    // A refused date in a page's box lasts while another page is in front and after: back on
    // the page the box still shows the text and has the keyboard, so Ctrl+S refuses, digits
    // mend it and Esc reaches the page; the row keeps its date until then.
    void aRefusedDateOutlastsAnotherPage() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        createDayTableWithARow();
        ScriptedMessages msgs;
        QTabWidget tabs;
        auto* page = new DayPage;
        tabs.addTab(page, QStringLiteral("日期"));
        QLineEdit* otherBox = test::addOtherPage(tabs);
        tabs.resize(900, 600);
        showAndFocus(tabs, page->day);
        page->actEdit->trigger();
        page->day->setFocus();
        page->day->setSelection(0, 4); // the year
        QTest::keyClicks(page->day, "2023-02-29");
        const QString refusal = QStringLiteral("[2023-02-29]不是有效的日期,请重新输入!");
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QLineEdit* text = page->day;

        // Another page in front, then back by a click on the tab (which takes no focus).
        // Nothing is said while the page is out of sight; back in sight the refusal is said
        // again, once.
        msgs.clear();
        tabs.setCurrentIndex(1);
        otherBox->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(msgs.texts().isEmpty());
        tabs.setCurrentIndex(0);
        otherBox->setFocus(); // the focus stays where it was, outside the page
        QTRY_VERIFY(page->day->hasFocus());
        QTRY_COMPARE(msgs.texts(), QStringList{refusal});
        QCOMPARE(text->text(), QStringLiteral("2023-02-29"));
        QVERIFY(page->day->hasRefusedText());

        msgs.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QCOMPARE(storedDay(), QStringLiteral("2024-05-06"));
        QCOMPARE(page->MainData->state(), DataSetState::Edit);

        // Mended by the keyboard, the date saves.
        text->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "2023-02-28");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(storedDay(), QStringLiteral("2023-02-28"));
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        // Esc reaches the page: it closes.
        QPointer<DayPage> alive(page);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!alive);
    }

    // The query panel's 确定 reads its criteria as typed: a refused date stops it.
    void queryPanelRefusesAnImpossibleDate() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        createDayTable();
        ScriptedMessages msgs;
        DayPage page;
        showAndFocus(page, page.day);
        page.actQuery->trigger();
        EntryDateEdit* box = page.filter->dateEdit();
        box->setFocus();
        box->setSelection(0, 4); // the year
        QTest::keyClicks(box, "2023-02-29");
        QTest::mouseClick(page.btnOK, Qt::LeftButton);
        QCOMPARE(page.queries, 0);
        QCOMPARE(msgs.lastText(), QStringLiteral("[2023-02-29]不是有效的日期,请重新输入!"));
        QVERIFY(box->hasFocus());
        box->selectAll(); // the refused text, typed over whole
        QTest::keyClicks(box, "2024-02-29");
        QTest::mouseClick(page.btnOK, Qt::LeftButton);
        QCOMPARE(page.queries, 1);
        QVERIFY(page.filter->value() == std::optional<QDate>(QDate(2024, 2, 29)));
    }

    // A refused date or number stays the page's work when its inner tab is not the one shown:
    // 保存 refuses it on its own tab, and the close asks; so does a typed résumé.
    void workOnAHiddenTabStaysThePages_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("date") << "day"
                              << "20290230"
                              << "[20290230]不是有效的日期,请重新输入!";
        QTest::newRow("number pasted") << "amount"
                                       << "1,000"
                                       << "";
        QTest::newRow("number with unit") << "amount"
                                          << "3元"
                                          << "";
        QTest::newRow("résumé") << "resume"
                                << "CV"
                                << "";
    }
    void workOnAHiddenTabStaysThePages() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        db::execute(QStringLiteral(
            "CREATE TABLE T_TabDay (Code VARCHAR(4) PRIMARY KEY, Day DATE, Amount REAL)"));
        db::execute(QStringLiteral("INSERT INTO T_TabDay VALUES ('1', '2028-12-31', 5)"));
        ScriptedMessages msgs;
        QPointer<TabbedDayPage> page = new TabbedDayPage;
        showAndFocus(*page, page->day);
        page->actEdit->trigger();
        if (box == "day") {
            page->day->setFocus();
            page->day->selectAll();
            QTest::keyClicks(page->day, typed);
            QTest::keyClick(page->day, Qt::Key_Return);
        } else if (box == "amount") {
            page->amount->setFocus();
            page->amount->selectAll();
            for (const QChar c : typed) // keys of any script, as an input method gives them
                QTest::sendKeyEvent(QTest::Click, page->amount, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        } else {
            page->tabs->setCurrentIndex(1);
            page->resume->setFocus();
            QTest::keyClicks(page->resume, typed);
        }
        page->tabs->setCurrentIndex(1);
        QVERIFY(page->hasUnsavedWork());

        if (box != "resume") {
            // 保存 from the other tab: refused on the box's own tab, nothing stored.
            msgs.clear();
            page->actSave->trigger();
            QCOMPARE(page->saves, 0);
            QCOMPARE(msgs.texts().size(), 1);
            if (!refusal.isEmpty())
                QCOMPARE(msgs.lastText(), refusal);
            QVERIFY(!msgs.texts().contains(QStringLiteral("保存成功!")));
            QCOMPARE(page->tabs->currentIndex(), 0);
            QWidget* focus = box == "day" ? static_cast<QWidget*>(page->day) : page->amount;
            QTRY_VERIFY(focus->hasFocus() || focus->isAncestorOf(QApplication::focusWidget()));
            QCOMPARE(storedTabDay(), QStringLiteral("2028-12-31"));
            page->tabs->setCurrentIndex(1);
        }

        // The close meets it: a refusal is told on the box's tab, a typed text is asked about
        // (取消); the page stays with its work.
        const QString question = QStringLiteral("数据未保存,是否保存?");
        msgs.clear();
        if (box == "resume")
            msgs.answerStay();
        page->actClose->trigger();
        QCOMPARE(msgs.texts().value(0) == question, box == "resume");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page && page->hasUnsavedWork());
        if (box != "resume")
            QCOMPARE(page->tabs->currentIndex(), 0);
        // Leaving the program asks about it: 取消 stays, 否 drops it.
        page->tabs->setCurrentIndex(1);
        msgs.clear();
        msgs.answerStay();
        QVERIFY(!page->settleBeforeLeaving());
        QCOMPARE(msgs.texts(), QStringList{question});
        msgs.answer(false);
        QVERIFY(page->settleBeforeLeaving());
        QVERIFY(!page->hasUnsavedWork());
        delete page;
        QCOMPARE(storedTabDay(), QStringLiteral("2028-12-31"));
        QCOMPARE(db::scalar(QStringLiteral("SELECT Amount FROM T_TabDay")).toDouble(), 5.0);
    }

    // A refused criterion stays the query's after 取消 closed the panel: every run of the
    // query (a tree click, 刷新, a timer, the list read after an action) tells it with the panel
    // shown, and never runs with the date the box held before the typing; the page's own save
    // is not the query's and goes on.
    void everyRunOfTheQueryMeetsARefusedCriterion() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        createDayTableWithARow();
        ScriptedMessages msgs;
        DayPage page;
        showAndFocus(page, page.day);
        page.filter->setDate(QDate(2024, 1, 1));
        page.actQuery->trigger();
        EntryDateEdit* box = page.filter->dateEdit();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "20260230");
        QTest::mouseClick(page.btnOK, Qt::LeftButton);
        QCOMPARE(page.queries, 0);
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        QVERIFY(page.pnlGongYChaX->isHidden());
        QVERIFY(!page.hasUnsavedWork()); // the closed panel's criteria are no work of the page

        msgs.clear();
        QVERIFY(!page.runQuery());
        QCOMPARE(page.queries, 0);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("[20260230]不是有效的日期,请重新输入!")});
        QVERIFY(!page.pnlGongYChaX->isHidden());
        QVERIFY(box->hasFocus());
        // A reader that went past the run gets no date, never 2024-01-01.
        QVERIFY(page.filter->value().has_value());
        QVERIFY(!page.filter->value()->isValid());

        // The page's own save is not stopped by the query's criterion.
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        page.actEdit->trigger();
        page.day->setDate(QDate(2024, 5, 7));
        msgs.clear();
        page.actSave->trigger();
        QCOMPARE(storedDay(), QStringLiteral("2024-05-07"));

        // Mended, the query runs.
        page.actQuery->trigger();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "20260228");
        QTest::mouseClick(page.btnCanCel, Qt::LeftButton);
        QVERIFY(page.runQuery());
        QCOMPARE(page.queries, 1);
        QVERIFY(page.filter->value() == std::optional<QDate>(QDate(2026, 2, 28)));
    }

    void emptyListAndBrowseSave() {
        test::TestDatabase fixture;
        AllRights rights;
        ScriptedMessages msgs;
        db::execute("DELETE FROM Sys_BanCi");
        ShiftPage page;
        showAndFocus(page, page.grid);
        page.actEdit->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可编辑数据!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("提示信息"));
        page.actDelete->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("没有可删除数据!"));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作提示"));
        msgs.clear();
        page.actSave->setEnabled(true); // the shortcut path: saving while browsing
        page.actSaveExecute();
        QVERIFY(msgs.shown().empty());
        QVERIFY(!db::exists("SELECT 1 FROM SYS_LOG"));
    }

    void datasetWithTagIsLeftAlone() {
        test::TestDatabase fixture;
        AllRights rights;
        ScriptedMessages msgs;
        ShiftPage page;
        showAndFocus(page, page.detailGrid);
        const int rows = page.detail->rowCount();
        page.actInset->trigger();
        page.actEdit->trigger();
        page.actDelete->trigger();
        QCOMPARE(page.CurrentDataSet(), page.detail);
        QCOMPARE(page.detail->state(), DataSetState::Browse);
        QCOMPARE(page.detail->rowCount(), rows);
        QVERIFY(msgs.shown().empty());
        // Moving to the main grid makes it current again.
        page.grid->setFocus();
        page.actInset->trigger();
        QCOMPARE(page.CurrentDataSet(), page.MainData);
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
    }

    void failedSaveShowsWhyAndKeepsTheRow() {
        test::TestDatabase fixture;
        AllRights rights;
        ScriptedMessages msgs;
        ShiftPage page;
        showAndFocus(page, page.grid);
        const QString existing = page.MainData->text("BanCiCode");
        page.actInset->trigger();
        page.MainData->setValue("BanCiCode", existing); // breaks the key
        page.MainData->setValue("BanCiName", "重复");
        page.actSave->trigger();
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QVERIFY(!msgs.lastText().isEmpty());
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
        QCOMPARE(page.MainData->text("BanCiName"), QStringLiteral("重复"));
        QVERIFY(page.actSave->isEnabled());
        // A refusal by the page's own check: its message only, the row stays.
        page.MainData->on(DataSet::Event::BeforePost, [](DataSet&) {
            ShowInfoMsg(QStringLiteral("请输入班次编码!"));
            throw DataSetAbort();
        });
        msgs.clear();
        page.actSave->trigger();
        QCOMPARE(msgs.shown().size(), size_t(1));
        QCOMPARE(msgs.lastText(), QStringLiteral("请输入班次编码!"));
        QCOMPARE(page.MainData->state(), DataSetState::Insert);
    }

    void exportOffersTheGridWithThePageName() {
        test::TestDatabase fixture;
        AllRights rights;
        ShiftPage page;
        page.grid->setColumnHidden(1, true);
        QString fileName;
        QStringList columns;
        QTimer::singleShot(0, [&] {
            auto* wizard =
                qobject_cast<exporting::ExportWizardDialog*>(QApplication::activeModalWidget());
            QVERIFY(wizard);
            fileName = wizard->fileName();
            for (int c : wizard->chosenColumns())
                columns << page.grid->model()->headerData(c, Qt::Horizontal).toString();
            wizard->reject();
        });
        page.actExport->trigger();
        QCOMPARE(fileName, programPath(QStringLiteral("班次资料.xlsx")));
        QVERIFY(!columns.contains(QStringLiteral("BanCiName")));
        QCOMPARE(columns.size(), page.grid->model()->columnCount() - 1);
    }

    void printWithoutDefaultTemplate() {
        test::TestDatabase fixture;
        AllRights rights;
        ScriptedMessages msgs;
        ShiftPage page;
        page.actPrint->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("请先设置缺省报表!"));
    }

    void reportsReadTheNamedDatasets() {
        test::TestDatabase fixture;
        AllRights rights;
        ShiftPage page;
        page.MainData->setReportName(QStringLiteral("班次资料"));
        page.MainData->field(QStringLiteral("BanCiName"))
            .setDisplayLabel(QStringLiteral("班次名称"));
        page.MainData->field(QStringLiteral("BanCiMemo")).setVisible(false);
        const report::ReportDataSets sets = report::collectReportDataSets(&page);
        QCOMPARE(int(sets.size()), 1); // the detail dataset has no report name
        QCOMPARE(sets[0]->userName(), QStringLiteral("班次资料"));
        QCOMPARE(sets[0]->rowCount(), page.MainData->rowCount());
        const int name = sets[0]->fieldIndex(QStringLiteral("班次名称"));
        QVERIFY(name >= 0);
        QVERIFY(sets[0]->fieldIndex(QStringLiteral("BanCiMemo")) < 0);
        QCOMPARE(sets[0]->value(0, name).toString(),
                 page.MainData->valueAt(0, page.MainData->fieldIndex("BanCiName")).toString());
    }

    void enterMovesOnExceptInMemo() {
        test::TestDatabase fixture;
        AllRights rights;
        ShiftPage page;
        page.actInset->trigger();
        showAndFocus(page, page.code);
        QTest::keyClick(page.code, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), page.name);
        page.memo->setFocus();
        QTest::keyClicks(page.memo, "a");
        QTest::keyClick(page.memo, Qt::Key_Return);
        QTest::keyClicks(page.memo, "b");
        QCOMPARE(QApplication::focusWidget(), page.memo);
        QCOMPARE(page.memo->toPlainText(), QStringLiteral("a\nb"));
    }

    void gridMenuExportsTheGrid() {
        test::TestDatabase fixture;
        AllRights rights;
        ScriptedMessages msgs;
        QTemporaryDir dir;
        QString proposed;
        const SaveFileChooser previous =
            setSaveFileChooser([&](QWidget*, const QString&, const QString& path, const QString&) {
                proposed = path;
                return dir.filePath(QStringLiteral("shifts"));
            });
        ShiftPage page;
        page.grid->setColumnHidden(4, true);
        page.ExporttoHtml1Click(page.grid);
        setSaveFileChooser(previous);
        QVERIFY(proposed.endsWith(QStringLiteral("班次资料.html")));
        QFile file(dir.filePath(QStringLiteral("shifts.html")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(file.readAll());
        QVERIFY(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
        QVERIFY(html.contains(QStringLiteral("<title>班次资料</title>")));
        QCOMPARE(html.count(QStringLiteral("<tr>")), page.MainData->rowCount() + 1);
        QVERIFY(msgs.shown().empty());
    }

    // Closing a page (Esc or 关闭) with a row being inserted or edited asks first: Yes saves
    // and the page stays, No drops the row and the page goes. Esc in an open drop-down only
    // closes the drop-down.
    void closingAPageAsksAboutItsRow() {
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        AllRights rights;
        ScriptedMessages msgs;
        QPointer<ShiftPage> page = new ShiftPage;
        auto* choice = new QComboBox(page->pnlMain);
        choice->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
        page->mainLayout()->addWidget(choice);
        showAndFocus(*page, page->grid);
        page->actInset->trigger();
        page->MainData->setValue("BanCiCode", "08");
        page->MainData->setValue("BanCiName", "早班");

        choice->setFocus();
        choice->showPopup();
        QTest::keyClick(choice->view(), Qt::Key_Escape);
        QVERIFY(!choice->view()->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page && page->isVisible());
        QVERIFY(msgs.shown().empty());
        QCOMPARE(page->MainData->state(), DataSetState::Insert);

        // Esc on the question (取消) stays on the page with the row as typed.
        page->name->setFocus();
        msgs.answerStay();
        QTest::keyClick(page->name, Qt::Key_Escape);
        QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
        QVERIFY(msgs.shown().back().canStay);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page && page->isVisible());
        QCOMPARE(page->MainData->state(), DataSetState::Insert);
        QCOMPARE(page->MainData->text("BanCiName"), QStringLiteral("早班"));
        msgs.clear();

        msgs.answer(true);
        QTest::keyClick(page->name, Qt::Key_Escape);
        QCOMPARE(msgs.shown().front().text, QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(msgs.lastText(), QStringLiteral("保存成功!"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(page && page->isVisible());
        QCOMPARE(db::scalar("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = '08'").toString(),
                 QStringLiteral("早班"));

        page->actEdit->trigger();
        page->MainData->setValue("BanCiName", "晚班");
        msgs.answer(false);
        page->actClose->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
        QTRY_VERIFY(page.isNull());
        QCOMPARE(db::scalar("SELECT BanCiName FROM Sys_BanCi WHERE BanCiCode = '08'").toString(),
                 QStringLiteral("早班"));

        // Nothing being edited: Esc closes the page without a question.
        msgs.clear();
        page = new ShiftPage;
        showAndFocus(*page, page->grid);
        QTest::keyClick(page->grid, Qt::Key_Escape);
        QTRY_VERIFY(page.isNull());
        QVERIFY(msgs.shown().empty());
    }

    // The grid menu offers what the page's export and print rights allow, nothing without
    // either; the items refuse again when called past the menu.
    void gridMenuFollowsTheRights_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QStringList>("items");
        const QStringList exports = {
            QStringLiteral("导出到 Html..."), QStringLiteral("导出到 Excle..."),
            QStringLiteral("导出到 Xml..."), QStringLiteral("导出到 Txt...")};
        const QStringList prints = {QStringLiteral("打印表格.."), QStringLiteral("预览表格...")};
        QTest::newRow("both") << "111111111111" << exports + prints;
        QTest::newRow("export only") << "111111111110" << exports;
        QTest::newRow("print only") << "111111111101" << prints;
        QTest::newRow("neither") << "111111111100" << QStringList();
        QTest::newRow("short rights string") << "11111111111" << exports;
    }
    void gridMenuFollowsTheRights() {
        QFETCH(QString, rights);
        QFETCH(QStringList, items);
        test::TestDatabase fixture;
        const RightsProvider previous =
            setRightsProvider([rights](const QString&) { return rights; });
        ScriptedMessages msgs;
        QTemporaryDir dir;
        int chosen = 0;
        const SaveFileChooser previousChooser =
            setSaveFileChooser([&](QWidget*, const QString&, const QString&, const QString&) {
                ++chosen;
                return dir.filePath(QStringLiteral("shifts"));
            });
        {
            ShiftPage page;
            page.show();
            QStringList offered;
            if (const std::unique_ptr<QMenu> menu = page.GridPopupMenu(page.grid)) {
                for (QAction* a : menu->actions()) {
                    if (a->menu()) {
                        for (QAction* sub : a->menu()->actions())
                            offered << sub->text();
                    } else {
                        offered << a->text();
                    }
                }
            } else {
                QVERIFY(items.isEmpty());
            }
            QCOMPARE(offered, items);
            page.ExporttoExcle1Click(page.grid);
            QCOMPARE(chosen, items.contains(QStringLiteral("导出到 Excle...")) ? 1 : 0);
        }
        setSaveFileChooser(previousChooser);
        setRightsProvider(previous);
    }

    void detailDialogCloseQuestion() {
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        DataSet ds(nullptr, QStringLiteral("MainData"));
        ds.setSql(QStringLiteral("SELECT * FROM Sys_BanCi"));
        ds.setUpdateTable(QStringLiteral("Sys_BanCi"), {QStringLiteral("BanCiCode")});
        ds.open();
        struct Dialog : TBase_PageDetailfrm {
            using TBase_PageDetailfrm::TBase_PageDetailfrm;
            int saves = 0;
            void actSaveExecute() override { ++saves; }
        } dialog(QStringLiteral("班次"));
        dialog.EditQuery = &ds;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        ds.edit();
        ds.setValue("BanCiName", "改");
        msgs.answer(true); // Yes: the dialog's save runs and it stays open
        dialog.actClose->trigger();
        QCOMPARE(msgs.lastText(), QStringLiteral("数据未保存,是否保存?"));
        QCOMPARE(dialog.saves, 1);
        QVERIFY(dialog.isVisible());
        msgs.answerStay(); // 取消 (Esc): nothing saved, nothing dropped, it stays open
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(dialog.saves, 1);
        QVERIFY(dialog.isVisible());
        QCOMPARE(ds.text("BanCiName"), QStringLiteral("改"));
        msgs.answer(false); // No: the change is dropped and it closes
        dialog.close();     // the window frame asks the same question
        QCOMPARE(dialog.saves, 1);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(ds.state(), DataSetState::Browse);
        QVERIFY(ds.text("BanCiName") != QStringLiteral("改"));

        // Nothing posted, but a text its save stores typed, on a tab not shown: the frame's
        // close and Esc ask as 关闭 does; 否 puts the text back and closes.
        auto* tabs = new QTabWidget(dialog.rzPnl);
        dialog.contentLayout()->addWidget(tabs);
        auto* notes = new QPlainTextEdit;
        tabs->addTab(notes, QStringLiteral("说明"));
        tabs->addTab(new QWidget, QStringLiteral("其他"));
        takeAsLoaded(notes);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        notes->setPlainText(QStringLiteral("新说明"));
        tabs->setCurrentIndex(1);
        msgs.clear();
        msgs.answerStay();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("数据未保存,是否保存?")});
        QVERIFY(dialog.isVisible());
        msgs.answer(false);
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(notes->toPlainText(), QString());
    }
};

} // namespace

QTEST_MAIN(TstWorkPage)
#include "tst_work_page.moc"
