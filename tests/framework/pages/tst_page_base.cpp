#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pages/TBase_PageDetailfrm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "support/PageFixtures.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace vadu::framework;

namespace {

// Pages of these tests read their rights from a fixed string.
class FixedRights {
public:
    explicit FixedRights(const QString& rights) {
        previous_ = setRightsProvider([rights](const QString&) { return rights; });
    }
    ~FixedRights() { setRightsProvider(previous_); }

private:
    RightsProvider previous_;
};

// Pages of these tests read their rights from a string the test changes as it goes, and
// count how often they read it.
class ChangingRights {
public:
    explicit ChangingRights(const QString& rights) : rights_(rights) {
        previous_ = setRightsProvider([this](const QString&) {
            ++reads;
            return rights_;
        });
    }
    ~ChangingRights() { setRightsProvider(previous_); }
    void set(const QString& rights) { rights_ = rights; }
    int reads = 0;

private:
    QString rights_;
    RightsProvider previous_;
};

class CountingPage : public TBasePage_frm {
public:
    using TBasePage_frm::TBasePage_frm;
    int inserts = 0;
    int audits = 0;
    int shows = 0;
    void actInsetExecute() override { ++inserts; }

protected:
    PageStep stepOf(PageAction which) override {
        if (which != ShenHe)
            return {};
        return {.after = [this] { ++audits; }};
    }
    void FormShow() override { ++shows; }
};

// Shows the page active with the focus in an edit of its own: shortcuts act where the
// focus is.
bool showWithFocusedEdit(TBasePage_frm& page) {
    page.show();
    auto* edit = new QLineEdit(page.pnlMain);
    page.mainLayout()->addWidget(edit);
    page.activateWindow();
    if (!QTest::qWaitForWindowActive(&page))
        return false;
    edit->setFocus();
    return true;
}

// A page that counts the runs of its six keyed actions, with one box of each kind the pages
// use and a grid whose cell editor opens on demand.
class KeyedPage : public TBasePage_frm {
public:
    KeyedPage() : TBasePage_frm(QStringLiteral("x")) {
        line = new QLineEdit(QStringLiteral("张三丰"), pnlMain);
        text = new QTextEdit(QStringLiteral("备注文字"), pnlMain);
        number = new NumberEdit(NumberRule{}, pnlMain);
        number->setText(QStringLiteral("12"));
        spin = new QDoubleSpinBox(pnlMain);
        spin->setValue(12);
        date = new EntryDateEdit(QDate(2024, 3, 5), pnlMain);
        combo = new QComboBox(pnlMain);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("散客"), QStringLiteral("会员")});
        grid = new QTableWidget(2, 2, pnlMain);
        grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("格子")));
        for (QWidget* w : QWidgetList{line, text, number, spin, date, combo, grid})
            mainLayout()->addWidget(w);
    }
    QLineEdit* line;
    QTextEdit* text;
    NumberEdit* number;
    QDoubleSpinBox* spin;
    EntryDateEdit* date;
    QComboBox* combo;
    QTableWidget* grid;
    QMap<QString, int> runs;

protected:
    void actInsetExecute() override { ++runs[QStringLiteral("I")]; }
    void actEditExecute() override { ++runs[QStringLiteral("E")]; }
    PageStep stepOf(PageAction which) override {
        if (which != Delete)
            return TBasePage_frm::stepOf(which);
        return {.after = [this] { ++runs[QStringLiteral("D")]; }};
    }
    void actCancelExecute() override { ++runs[QStringLiteral("X")]; }
    void actSaveExecute() override { ++runs[QStringLiteral("S")]; }
    void actQueryExecute() override { ++runs[QStringLiteral("Q")]; }
};

// Puts the focus in the box `kind` names with its whole text selected, as a clerk about to
// press Ctrl+X over it; answers the widget that has the focus and the text it shows.
QWidget* focusBox(KeyedPage& page, const QString& kind) {
    QWidget* box = nullptr;
    if (kind == QLatin1String("line edit"))
        box = page.line;
    else if (kind == QLatin1String("text edit"))
        box = page.text;
    else if (kind == QLatin1String("number box"))
        box = page.number;
    else if (kind == QLatin1String("spin box"))
        box = page.spin;
    else if (kind == QLatin1String("date box"))
        box = page.date;
    else if (kind == QLatin1String("combo"))
        box = page.combo;
    if (box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier); // select all
        return box;
    }
    const QModelIndex cell = page.grid->model()->index(0, 0);
    page.grid->setCurrentIndex(cell);
    page.grid->edit(cell);
    QWidget* editor = QApplication::focusWidget();
    if (editor && page.grid->isAncestorOf(editor))
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    return editor;
}

QString shownText(QWidget* box) {
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* text = qobject_cast<QTextEdit*>(box))
        return text->toPlainText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        return spin->text();
    if (auto* combo = qobject_cast<QComboBox*>(box))
        return combo->currentText();
    return {};
}

QString shownActions(const TBasePage_frm& page) {
    QString s;
    for (int i = 0; i < kPageActionCount; ++i) {
        QAction* a = page.action(TBasePage_frm::PageAction(i));
        // Hidden means disabled; shown actions start enabled.
        s += a->isVisible() != a->isEnabled() ? QLatin1Char('?')
             : a->isVisible()                 ? QLatin1Char('1')
                                              : QLatin1Char('0');
    }
    return s;
}

} // namespace

class TstPageBase : public QObject {
    Q_OBJECT

private slots:
    // A date no calendar has, typed into a page's date box, stops the page's save by its key
    // and by its button: the message again, the text kept, the focus in the box; the save
    // never runs on the date the box had before. A possible date is saved as typed.
    void typedDateReachesThePageSave_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QDate>("saved"); // invalid: no save ran
        QTest::newRow("29 February, Ctrl+S") << "2023-02-29" << true << QDate();
        QTest::newRow("29 February, 保存") << "2023-02-29" << false << QDate();
        QTest::newRow("month 13, Ctrl+S") << "2024-13-01" << true << QDate();
        QTest::newRow("month 13, 保存") << "2024-13-01" << false << QDate();
        QTest::newRow("a leap day") << "2024-02-29" << true << QDate(2024, 2, 29);
    }
    void typedDateReachesThePageSave() {
        QFETCH(QString, typed);
        QFETCH(bool, byKey);
        QFETCH(QDate, saved);
        vadu::test::FixedRights rights;
        struct DatedPage : TBasePage_frm {
            DatedPage() : TBasePage_frm(QStringLiteral("会员请假")) {
                day = new EntryDateEdit(pnlMain);
                day->setDate(QDate(2024, 5, 6));
                mainLayout()->addWidget(day);
            }
            void actSaveExecute() override { saves << day->date(); }
            EntryDateEdit* day;
            QList<QDate> saves;
        } page;
        page.show();
        QApplication::setActiveWindow(&page);
        QVERIFY(QTest::qWaitForWindowActive(&page));
        vadu::ScriptedMessages msgs;
        page.day->setFocus();
        page.day->setSelection(0, 4); // the year
        QTest::keyClicks(page.day, typed);
        if (byKey)
            QTest::keyClick(page.day, Qt::Key_S, Qt::ControlModifier);
        else
            page.actSave->trigger();
        if (saved.isValid()) {
            QCOMPARE(page.saves, QList<QDate>{saved});
            return;
        }
        QVERIFY(page.saves.isEmpty());
        const QString refusal = QStringLiteral("[%1]不是有效的日期,请重新输入!").arg(typed);
        QCOMPARE(msgs.texts(), (QStringList{refusal, refusal}));
        QCOMPARE(page.day->text(), typed);
        QVERIFY(page.day->hasFocus());
        QVERIFY(!page.day->enteredDate());
    }

    void rightsDecideShownActions_data() {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("ten ones: export and print hidden") << "1111111111" << "11111111100";
        QTest::newRow("open only") << "100000000000" << "00000000000";
        QTest::newRow("first character ignored") << "011111111111" << "11111111111";
        QTest::newRow("fail closed") << "000000000000" << "00000000000";
        QTest::newRow("empty") << "" << "00000000000";
        QTest::newRow("other characters refuse") << "1y1Y11 11111" << "01011011111";
        QTest::newRow("mixed") << "101011000011" << "01011000011";
        // clang-format on
    }
    void rightsDecideShownActions() {
        QFETCH(QString, rights);
        QFETCH(QString, shown);
        FixedRights fixed(rights);
        TBasePage_frm page(QStringLiteral("班次资料"));
        QCOMPARE(shownActions(page), shown);
        QVERIFY(page.actClose->isVisible()); // the close button always stays
        QVERIFY(page.actClose->isEnabled());
    }

    // The rights are read again, once, whenever an action is used: an action whose right was
    // taken away since the page was built is refused with the rights message and does not
    // run, and the toolbar follows the rights from then on (keeping what the page hid
    // itself), also when they come back. A detail dialog over the page asks through it.
    void rightsAreAskedAtEachAction() {
        const QString all(12, QLatin1Char('1'));
        ChangingRights rights(all);
        vadu::ScriptedMessages msgs;
        CountingPage page(QStringLiteral("x"));
        page.setActionVisible(TBasePage_frm::ShenHe, false);
        rights.reads = 0;
        page.actInset->trigger();
        QCOMPARE(page.inserts, 1);
        QCOMPARE(rights.reads, 1);
        QVERIFY(msgs.texts().isEmpty());

        rights.set(QStringLiteral("101111111111")); // 新增 taken away
        page.actInset->trigger();
        QCOMPARE(page.inserts, 1);
        QCOMPARE(msgs.texts(), QStringList{vadu::noRightText()});
        QCOMPARE(shownActions(page), QStringLiteral("01111101111"));

        struct Detail : TBase_PageDetailfrm {
            using TBase_PageDetailfrm::TBase_PageDetailfrm;
            int deletes = 0;
            PageStep deleteStep() override {
                return {.after = [this] { ++deletes; }};
            }
        } detail(QStringLiteral("明细"), &page);
        rights.set(QStringLiteral("101011111111")); // 删除 too
        msgs.clear();
        detail.actDelete->trigger();
        QCOMPARE(detail.deletes, 0);
        QCOMPARE(msgs.texts(), QStringList{vadu::noRightText()});
        QCOMPARE(shownActions(page), QStringLiteral("01011101111"));

        rights.set(all);
        page.actQuery->trigger();
        QCOMPARE(shownActions(page), QStringLiteral("11111101111"));
        page.actInset->trigger();
        QCOMPARE(page.inserts, 2);
        detail.actDelete->trigger();
        QCOMPARE(detail.deletes, 1);
    }

    void hiddenActionsShortcutDoesNothing() {
        FixedRights fixed(QStringLiteral("100000000000"));
        CountingPage page(QStringLiteral("x"));
        QVERIFY(showWithFocusedEdit(page));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        page.actInset->trigger();
        QCOMPARE(page.inserts, 0);
        // No later enabling brings a refused action back.
        page.setActionEnabled(TBasePage_frm::Inset, true);
        page.setActionVisible(TBasePage_frm::Inset, true);
        QVERIFY(!page.actInset->isVisible());
        QVERIFY(!page.actInset->isEnabled());
    }

    void allowedShortcutRunsTheHandler() {
        FixedRights fixed(QStringLiteral("111111111111"));
        CountingPage page(QStringLiteral("x"));
        QVERIFY(showWithFocusedEdit(page));
        QCOMPARE(page.shows, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.inserts, 1);
        page.setActionVisible(TBasePage_frm::Inset, false); // a page may hide more
        QVERIFY(!page.actInset->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(page.inserts, 1);
        page.hide();
        page.show();
        QCOMPARE(page.shows, 1); // the show handler runs once
    }

    // Every keyed action of the page runs from every kind of box, and the box keeps its text:
    // Ctrl+X is 取消, never a cut; Ctrl+E is 编辑, never the line's end.
    void pageKeysActFromEveryBox() {
        FixedRights fixed(QStringLiteral("111111111111"));
        KeyedPage page;
        QVERIFY(vadu::test::showActive(page));
        const QStringList kinds{QStringLiteral("line edit"),       QStringLiteral("text edit"),
                                QStringLiteral("number box"),      QStringLiteral("spin box"),
                                QStringLiteral("date box"),        QStringLiteral("combo"),
                                QStringLiteral("grid cell editor")};
        const QList<std::pair<Qt::Key, QString>> keys{
            {Qt::Key_I, QStringLiteral("I")}, {Qt::Key_E, QStringLiteral("E")},
            {Qt::Key_D, QStringLiteral("D")}, {Qt::Key_X, QStringLiteral("X")},
            {Qt::Key_S, QStringLiteral("S")}, {Qt::Key_Q, QStringLiteral("Q")}};
        for (const QString& kind : kinds) {
            for (const auto& [key, name] : keys) {
                QWidget* box = focusBox(page, kind);
                QVERIFY2(box && box->hasFocus(), qPrintable(kind + " takes the focus"));
                const QString before = shownText(box);
                const int runs = page.runs.value(name);
                QTest::keyClick(box, key, Qt::ControlModifier);
                const QString where = kind + " Ctrl+" + name;
                QVERIFY2(page.runs.value(name) == runs + 1, qPrintable(where + ": the action ran"));
                if (kind != QLatin1String("grid cell editor") || name != QLatin1String("X"))
                    QVERIFY2(shownText(box) == before,
                             qPrintable(where + ": the box kept \"" + before + "\", shows \"" +
                                        shownText(box) + "\""));
                discardOpenEditors(page.grid);
            }
        }
    }

    // A page key whose action cannot run now (disabled or hidden) does nothing in a box either;
    // cut stays on Shift+Delete.
    void pageKeyOfAnIdleActionLeavesTheBoxAlone() {
        FixedRights fixed(QStringLiteral("111111111111"));
        KeyedPage page;
        QVERIFY(vadu::test::showActive(page));
        page.setActionEnabled(TBasePage_frm::Cancel, false);
        page.setActionVisible(TBasePage_frm::Edit, false);
        focusBox(page, QStringLiteral("line edit"));
        QTest::keyClick(page.line, Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(page.line, Qt::Key_Home);
        QTest::keyClick(page.line, Qt::Key_E, Qt::ControlModifier);
        QTest::keyClick(page.line, Qt::Key_Z);
        QCOMPARE(page.line->text(), QStringLiteral("z张三丰"));
        QVERIFY(page.runs.isEmpty());
        page.line->selectAll();
        QTest::keyClick(page.line, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(page.line->text(), QString());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("z张三丰"));
    }

    // 审核 has a key, kept when a page renames the action for what it does there, and the
    // hint names the key beside the page's caption.
    void auditKeyFollowsTheRenamedAction() {
        FixedRights fixed(QStringLiteral("111111111111"));
        CountingPage page(QStringLiteral("x"));
        page.actShenHe->setText(QStringLiteral("充值"));
        QVERIFY(showWithFocusedEdit(page));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        QCOMPARE(page.audits, 1);
        QCOMPARE(page.actShenHe->toolTip(), QStringLiteral("充值 (F9)"));
        QCOMPARE(page.actSave->toolTip(), QStringLiteral("保存 (Ctrl+S)"));
    }

    void queryPanelCentresOnceAndHides_data() {
        QTest::addColumn<QSize>("page");
        QTest::addColumn<QSize>("panel");
        QTest::newRow("larger page") << QSize(800, 600) << QSize(301, 201);
        QTest::newRow("smaller page") << QSize(200, 150) << QSize(401, 301);
    }
    void queryPanelCentresOnceAndHides() {
        QFETCH(QSize, page);
        QFETCH(QSize, panel);
        FixedRights fixed(QStringLiteral("111111111111"));
        TBasePage_frm p(QStringLiteral("x"));
        p.resize(page);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.pnlGongYChaX->resize(panel);
        p.actQuery->trigger();
        QVERIFY(p.pnlGongYChaX->isVisible());
        const QPoint expected((p.pnlMain->width() - panel.width()) / 2,
                              (p.pnlMain->height() - panel.height()) / 2);
        QCOMPARE(p.pnlGongYChaX->pos(), expected);
        p.pnlGongYChaX->move(3, 4);
        p.actQuery->trigger(); // a second press leaves it where it is
        QCOMPARE(p.pnlGongYChaX->pos(), QPoint(3, 4));
        p.btnOK->click();
        QVERIFY(p.pnlGongYChaX->isHidden());
        p.actQuery->trigger();
        p.btnCanCel->click();
        QVERIFY(p.pnlGongYChaX->isHidden());
        p.actQuery->trigger();
        p.actDesign->trigger();
        QVERIFY(p.pnlGongYChaX->isHidden());
    }

    // A panel set smaller than its criteria need grows to show them all at their size.
    void queryPanelGrowsToItsCriteria() {
        FixedRights fixed(QStringLiteral("111111111111"));
        TBasePage_frm p(QStringLiteral("x"));
        p.resize(1400, 900);
        auto* criteria = new QGridLayout(p.queryFields());
        for (int i = 0; i < 60; ++i)
            criteria->addWidget(new QLineEdit(p.queryFields()), i / 3, i % 3);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        p.actQuery->trigger();
        const QSize needed = p.pnlGongYChaX->sizeHint();
        QVERIFY(needed.height() > 240); // more than the panel's first size
        QCOMPARE(p.pnlGongYChaX->height(), needed.height());
        QVERIFY(p.pnlGongYChaX->width() >= needed.width());
        for (auto* edit : p.queryFields()->findChildren<QLineEdit*>())
            QVERIFY(edit->height() >= edit->sizeHint().height());
    }

    void closeFreesThePage() {
        FixedRights fixed(QStringLiteral("111111111111"));
        QWidget host;
        QPointer<TBasePage_frm> page = new TBasePage_frm(QStringLiteral("x"), &host);
        QSignalSpy spy(page.data(), &TBasePage_frm::closeRequested);
        page->actClose->trigger();
        QCOMPARE(spy.count(), 1);
        QTRY_VERIFY(page.isNull());
    }
};

QTEST_MAIN(TstPageBase)
#include "tst_page_base.moc"
