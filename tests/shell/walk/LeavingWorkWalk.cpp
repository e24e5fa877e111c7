// The walk's closing with work held where the clerk does not see it or saves another way: the
// program's 关闭 over a hidden refusal, the dialogs whose 保存 is not their 确定, 权限分配's
// ticks and the personnel document pages shown again.

#include "LeavingWorkWalk.h"

#include "ClosingWalk.h"
#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "RefusalTrips.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "admin/rights/TSys_SystemConfigfrm.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "shell/mainwindow/PageTabs.h"
#include "shell/mainwindow/TMain_frm.h"
#include "stock/items/TSp_ItemBindingDlg.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/stocktake/TSp_StorePdDlg.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;

namespace {

// Gives 取消 for no answer, 是 for true and 否 for false.
QString answerText(std::optional<bool> answer) {
    return !answer ? QStringLiteral("取消") : *answer ? QStringLiteral("是") : QStringLiteral("否");
}

// While it lives, answers the question about unsaved work as told, the question whether to
// leave the program 是 and every other 否. While the question waits the events run, as under a
// modal box: it keeps what was told meanwhile over it, and the tab it was asked on.
class QuestionWatch {
public:
    QuestionWatch(shell::TMain_frm& main, std::optional<bool> unsaved)
        : previous_(setMessageHandler([this, &main, unsaved](const MessageRequest& r) {
              said_ << r.text;
              if (asking_)
                  over_ << r.text;
              if (r.text != kUnsavedQuestion)
                  return std::optional<bool>(r.text == QStringLiteral("确定要退出本系统吗？"));
              shell::PageTabs* tabs = main.pages();
              askedOn_ << tabs->tabText(tabs->currentIndex());
              asking_ = true;
              for (int i = 0; i < 5; ++i)
                  settle();
              asking_ = false;
              return unsaved;
          })) {}
    // Puts back the handler that was in place before; overlapping watches must end in the reverse
    // order of their start, as the scopes here do.
    ~QuestionWatch() { setMessageHandler(previous_); }
    // Copies are deleted because the handler holds `this`.
    QuestionWatch(const QuestionWatch&) = delete;
    QuestionWatch& operator=(const QuestionWatch&) = delete;

    const QStringList& said() const { return said_; }
    const QStringList& overQuestion() const { return over_; }
    const QStringList& askedOn() const { return askedOn_; }

private:
    QStringList said_, over_, askedOn_;
    bool asking_ = false;
    MessageHandler previous_;
};

// While it lives, answers the question about unsaved work as told (取消 for nothing) and every
// other question 否, and keeps the texts of the boxes shown: an answer the dialog did not ask
// for is never left over for the next one.
class UnsavedAnswer {
public:
    explicit UnsavedAnswer(std::optional<bool> answer)
        : previous_(setMessageHandler([this, answer](const MessageRequest& r) {
              said_ << r.text;
              return r.text == kUnsavedQuestion ? answer : std::optional<bool>(false);
          })) {}
    ~UnsavedAnswer() { setMessageHandler(previous_); }
    UnsavedAnswer(const UnsavedAnswer&) = delete;
    UnsavedAnswer& operator=(const UnsavedAnswer&) = delete;
    const QStringList& said() const { return said_; }

private:
    QStringList said_;
    MessageHandler previous_;
};

// A dialog that writes what is typed into its grid, made afresh for each answer.
struct TypedDialog {
    QString screen;
    // Builds a fresh dialog, so each answer starts with nothing typed.
    std::function<std::unique_ptr<TBaseDialog_frm>()> make;
    std::function<DataGrid*(TBaseDialog_frm&)> grid;
    QString field; // the cell typed into, on the first row
    QString key;   // the field that finds the row in its table
    // The dialog's own way of closing, which is what should raise the unsaved question.
    std::function<void(TBaseDialog_frm&)> close;
};

// The first two dialogs get twelve '1' rights. 仓库盘点 has btnGetBookStockClick called before it is
// shown so its grid has lines, and it closes by its cancel button, while the item dialogs trigger
// actClose.
std::vector<TypedDialog> typedDialogs() {
    const auto itemGrid = [](TBaseDialog_frm& d) {
        return static_cast<stock::ItemGridDialog&>(d).grid();
    };
    const auto itemClose = [](TBaseDialog_frm& d) {
        static_cast<stock::ItemGridDialog&>(d).actClose->trigger();
    };
    return {
        {QStringLiteral("特价设置"),
         [] {
             auto d = std::make_unique<stock::TSp_SpecialPriceDlg>(QStringLiteral("A001"),
                                                                   QStringLiteral("矿泉水"));
             d->setPageRights(QString(12, u'1'));
             return std::unique_ptr<TBaseDialog_frm>(std::move(d));
         },
         itemGrid, QStringLiteral("Price1"), QStringLiteral("StartTime"), itemClose},
        {QStringLiteral("绑定赠送"),
         [] {
             auto d = std::make_unique<stock::TSp_ItemBindingDlg>(QStringLiteral("A001"),
                                                                  QStringLiteral("矿泉水"));
             d->setPageRights(QString(12, u'1'));
             return std::unique_ptr<TBaseDialog_frm>(std::move(d));
         },
         itemGrid, QStringLiteral("Number"), QStringLiteral("BindItemCode"), itemClose},
        {QStringLiteral("仓库盘点"),
         [] {
             auto d = std::make_unique<stock::TSp_StorePdDlg>(
                 QDate::currentDate(), QStringLiteral("01"), QStringLiteral(""));
             d->btnGetBookStockClick();
             return std::unique_ptr<TBaseDialog_frm>(std::move(d));
         },
         [](TBaseDialog_frm& d) -> DataGrid* {
             return static_cast<stock::TSp_StorePdDlg&>(d).grid;
         },
         QStringLiteral("tkNumber"), QStringLiteral("ItemCode"),
         [](TBaseDialog_frm& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }},
    };
}

// What the table holds in `field` for the row whose `key` is `value`.
QString storedValue(const DataSet* ds, const QString& field, const QString& key,
                    const QVariant& value) {
    // The field, the data set's update table and the key are put into the SQL text, so they must
    // be column and table names; only the key's value is bound.
    return shown(db::scalar(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :k").arg(field, ds->updateTable(), key),
        {{QStringLiteral("k"), value}}));
}

// Types `typed` into the first row, closes the dialog under `answer` and compares the table before
// and after.
void answerDialog(ScreenWalker& walker, const TypedDialog& kind, std::optional<bool> answer,
                  const QString& typed) {
    const QString what = QStringLiteral("%1 typed, closed, %2").arg(typed, answerText(answer));
    std::unique_ptr<TBaseDialog_frm> dialog = kind.make();
    dialog->resize(1000, 600);
    dialog->show();
    activate(dialog.get());
    DataGrid* grid = kind.grid(*dialog);
    // A missing grid leaves no data set, and the walk reports that rather than typing.
    DataSet* ds = grid ? grid->dataSet() : nullptr;
    const int column = grid ? grid->columnOf(kind.field) : -1;
    if (!ds || ds->rowCount() == 0 || column < 0) {
        walker.fault(kind.screen, kind.field, QStringLiteral("the walk finds no row to type into"));
        return;
    }
    ds->moveTo(0);
    // The key is taken before typing so the same row is found afterwards, even if typing changes
    // the data set's current row.
    const QVariant key = ds->value(kind.key);
    const QString before = storedValue(ds, kind.field, kind.key, key);
    typeIntoCell(grid, grid->dataModel()->index(0, column), typed);
    QStringList said;
    {
        // Scoped so the previous handler is back before the checks and the cleanup.
        const UnsavedAnswer answering(answer);
        runOpeningModals([&] { kind.close(*dialog); }, [](QDialog*) {});
        settle();
        said = answering.said();
    }
    const QString after = storedValue(ds, kind.field, kind.key, key);
    const bool closed = !dialog->isVisible();
    // Only the first failed check is reported. There must be a question. 是 must store the typed
    // value, compared as a number so "7" matches "7.0", and must close. 否 and 取消 must leave the
    // stored value as it was. 否 must close, and 取消 must keep the dialog open.
    if (!said.contains(kUnsavedQuestion))
        walker.fault(kind.screen, kind.field,
                     what + QStringLiteral(": no question (%1)").arg(said.join(u'/')));
    else if (answer && *answer && (after.toDouble() != typed.toDouble() || !closed))
        walker.fault(kind.screen, kind.field,
                     what + QStringLiteral(": stores %1, the dialog %2 (%3)")
                                .arg(after,
                                     closed ? QStringLiteral("closed") : QStringLiteral("stays"),
                                     said.join(u'/')));
    else if ((!answer || !*answer) && after != before)
        walker.fault(kind.screen, kind.field,
                     what + QStringLiteral(": stores %1 over %2").arg(after, before));
    else if (answer && !*answer && !closed)
        walker.fault(kind.screen, kind.field, what + QStringLiteral(": the dialog stays"));
    else if (!answer && closed)
        walker.fault(kind.screen, kind.field, what + QStringLiteral(": the dialog closed"));
    // A dialog still open is rejected under a 否 answer, so a question raised on the way out saves
    // nothing; it is destroyed on return.
    if (dialog->isVisible()) {
        const UnsavedAnswer no(false);
        dialog->reject();
        settle();
    }
}

// Ticks a flag box of the rights grid as a click on it does.
void tickRight(admin::TSys_SystemConfigfrm& dialog, int row, int flag) {
    QAbstractItemModel* model = dialog.grdPriv->model();
    // Column flag + 1 because column 0 holds the menu name: flag 0 is column 1.
    model->setData(model->index(row, flag + 1), Qt::Checked, Qt::CheckStateRole);
}

} // namespace

void leaveWithHiddenRefusal(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                            const RefusalTrip& refused, const QString& other) {
    const QString screen = QStringLiteral("关闭");
    const QString name = QStringLiteral("toolbar");
    // leaveRefused sets up the refused value first; if it reports failure there is nothing to
    // close over.
    if (!leaveRefused(walker, boxes, shell, refused))
        return;
    // Bringing another page forward hides the page that holds the refusal.
    if (!shell.open(other)) {
        walker.fault(screen, name, QStringLiteral("the walk could not open %1").arg(other));
        return;
    }
    const QString what =
        QStringLiteral("a refused value on %1, %2 in front, 关闭, 是").arg(refused.page, other);
    QAction* close = shell.main().toolbarAction(QStringLiteral("关闭"));
    {
        // The first 关闭 is answered 取消; every check in this block expects the program to stay.
        QuestionWatch stay(shell.main(), std::nullopt);
        runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
        settle();
        // A missing question is reported along with whether the program ended anyway.
        if (!stay.said().contains(kUnsavedQuestion))
            walker.fault(
                screen, name,
                what + QStringLiteral(": no question \"%1\", the program %2 (%3)")
                           .arg(kUnsavedQuestion,
                                shell.ends() > 0 ? QStringLiteral("ends") : QStringLiteral("stays"),
                                stay.said().join(u'/')));
        else if (stay.askedOn() != QStringList{refused.page})
            walker.fault(screen, name,
                         what + QStringLiteral(": asked on %1").arg(stay.askedOn().join(u'/')));
        // Any box shown while the question waited was raised over it.
        if (!stay.overQuestion().isEmpty())
            walker.fault(screen, name,
                         what + QStringLiteral(": told over the unanswered question: %1")
                                    .arg(stay.overQuestion().join(u'/')));
        // The question came, but 取消 still ended the program.
        if (stay.said().contains(kUnsavedQuestion) && shell.ends() > 0)
            walker.fault(screen, name, what + QStringLiteral(", 取消: the program ends"));
    }
    // After an end there is no program left to close a second time.
    if (shell.ends() > 0)
        return;
    // Second 关闭 answered 否, which should end the program without saving.
    QuestionWatch no(shell.main(), false);
    runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
    settle();
    if (shell.ends() == 0)
        walker.fault(screen, name,
                     what +
                         QStringLiteral(", 否: the program stays (%1)").arg(no.said().join(u'/')));
}

// Each dialog kind is answered four ways, each time on a fresh dialog. The typed values differ (7,
// 8, 9) so that after 是 stores 7, a stored 8 or 9 from a later round shows up as a change.
void answerDialogQuestions(ScreenWalker& walker, ScriptedMessages&) {
    // A stock-take of store 01 not counted yet, for 仓库盘点.
    db::execute(QStringLiteral("DELETE FROM Sp_TakeStockDetail"));
    db::execute(QStringLiteral("DELETE FROM Sp_TakeStock"));
    db::execute(QStringLiteral("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) "
                               "VALUES (:d, '01', '')"),
                {{QStringLiteral("d"), db::toDbDate(QDate::currentDate())}});
    for (const TypedDialog& kind : typedDialogs()) {
        answerDialog(walker, kind, true, QStringLiteral("7"));
        answerDialog(walker, kind, false, QStringLiteral("8"));
        answerDialog(walker, kind, std::nullopt, QStringLiteral("9"));
        // A value the cell refuses is work as well: 否 drops it and closes.
        answerDialog(walker, kind, false, QStringLiteral("2o"));
    }
}

// Three ways of closing, each with three answers, make nine rounds, each on a fresh dialog.
void closeRightsWithTicks(ScreenWalker& walker, ScriptedMessages&, const QString& role) {
    const QString screen = QStringLiteral("权限分配");
    const QString menu = QStringLiteral("班次资料");
    // `||` joins Pri_Open and Pri_Add as text, so "11" means both are stored; a missing row gives
    // empty text.
    const QString stored =
        QStringLiteral("SELECT Pri_Open || Pri_Add FROM SYS_PRIVILEGES p JOIN Sys_Menu m ON "
                       "m.MN_ID = p.MN_ID WHERE SR_ID = :r AND MN_Name = :m");
    using Close = std::pair<QString, std::function<void(admin::TSys_SystemConfigfrm&)>>;
    const std::vector<Close> closes = {
        {QStringLiteral("关闭"),
         [](admin::TSys_SystemConfigfrm& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }},
        {QStringLiteral("Esc"),
         [](admin::TSys_SystemConfigfrm& d) { QTest::keyClick(keyTarget(&d), Qt::Key_Escape); }},
        {QStringLiteral("the frame's close"), [](admin::TSys_SystemConfigfrm& d) { d.close(); }},
    };
    for (const auto& [how, close] : closes) {
        for (const std::optional<bool> answer :
             {std::optional<bool>(), std::optional<bool>(false), std::optional<bool>(true)}) {
            // The role's rights are deleted each round so the row starts unticked and only this
            // round's answer can make "11".
            db::execute(QStringLiteral("DELETE FROM SYS_PRIVILEGES WHERE SR_ID = :r"),
                        {{QStringLiteral("r"), role}});
            admin::TSys_SystemConfigfrm dialog;
            dialog.RoleID = role;
            dialog.RoleName = role;
            dialog.resize(1000, 700);
            dialog.show();
            activate(&dialog);
            int row = -1;
            // Stops at the first match and leaves that module selected for tickRight.
            for (int module = 0; module < dialog.qryMKGrid->count() && row < 0; ++module) {
                dialog.selectModule(module);
                const std::vector<admin::PrivilegeRow> rows = dialog.privilegeRows();
                for (int r = 0; r < int(rows.size()) && row < 0; ++r)
                    if (rows[size_t(r)].menuName == menu)
                        row = r;
            }
            if (row < 0) {
                walker.fault(screen, menu, QStringLiteral("no module holds the row"));
                return;
            }
            // Flags 0 and 1 land in columns 1 and 2.
            tickRight(dialog, row, 0);
            tickRight(dialog, row, 1);
            const QString what =
                QStringLiteral("进入界面 and 新增 ticked, %1, %2").arg(how, answerText(answer));
            QStringList said;
            {
                const UnsavedAnswer answering(answer);
                runOpeningModals([&] { close(dialog); }, [](QDialog*) {});
                settle();
                said = answering.said();
            }
            const QString now =
                db::scalar(stored, {{QStringLiteral("r"), role}, {QStringLiteral("m"), menu}})
                    .toString();
            const bool closed = !dialog.isVisible();
            const bool saved = answer && *answer;
            // The question must come, "11" must be stored exactly when the answer was 是, and the
            // dialog must close for 是 or 否 and stay for 取消.
            if (!said.contains(kUnsavedQuestion))
                walker.fault(
                    screen, menu,
                    what + QStringLiteral(": no question, the dialog %1 (%2)")
                               .arg(closed ? QStringLiteral("closed") : QStringLiteral("stays"),
                                    said.join(u'/')));
            else if ((now == QStringLiteral("11")) != saved)
                walker.fault(screen, menu, what + QStringLiteral(": stored \"%1\"").arg(now));
            else if (closed != answer.has_value())
                walker.fault(
                    screen, menu,
                    what + QStringLiteral(": the dialog %1")
                               .arg(closed ? QStringLiteral("closed") : QStringLiteral("stays")));
            // Closes a dialog that stayed under a 否 answer, so the next round starts with none
            // open.
            if (dialog.isVisible()) {
                const UnsavedAnswer no(false);
                dialog.reject();
                settle();
            }
        }
    }
}

void returnToDocumentPages(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                           const QString& other) {
    const QString staff =
        db::scalar(QStringLiteral("SELECT MIN(pnl) FROM HR_Personnel")).toString();
    for (const QString& caption : {QStringLiteral("员工请假"), QStringLiteral("人事异动"),
                                   QStringLiteral("员工离职"), QStringLiteral("员工奖惩")}) {
        // Each page is walked with a staff number set and with nothing set.
        for (const bool typed : {true, false}) {
            const QString name = QStringLiteral("tab");
            // A page of another kind, or none, casts to null and is reported as 新增 not being
            // pressable.
            auto* page = qobject_cast<framework::TBase_WorkFrm*>(shell.open(caption));
            QAction* add = page ? pageActionOf(page, QStringLiteral("新增")) : nullptr;
            if (!add) {
                walker.fault(caption, name, QStringLiteral("the walk could not press 新增"));
                shell.closeTab(caption);
                continue;
            }
            DataSet* ds = page->MainData;
            // Counts the page's whole update table, so any document stored in between shows up as
            // a difference.
            const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(ds->updateTable());
            const int before = db::scalar(count).toInt();
            runOpeningModals([&] { add->trigger(); }, [](QDialog*) {});
            settle();
            if (typed)
                ds->setValue(QStringLiteral("pnl"), staff);
            const QString what =
                QStringLiteral("新增%1, %2 and back by the tab, twice")
                    .arg(typed ? QStringLiteral(", 工号 %1").arg(staff) : QString(), other);
            const size_t from = boxes.shown().size();
            for (int round = 0; round < 2; ++round) {
                shell.open(other);
                shell.clickTab(caption);
                // Settles five times after each switch back so events queued by the tab change run
                // before the next round.
                for (int i = 0; i < 5; ++i)
                    settle();
            }
            const QStringList said = boxesFrom(boxes, from);
            const int after = db::scalar(count).toInt();
            if (!said.isEmpty())
                walker.fault(caption, name,
                             what + QStringLiteral(": told %1").arg(said.join(u'/')));
            if (after != before)
                walker.fault(caption, name,
                             what + QStringLiteral(": %1 documents stored").arg(after - before));
            if (ds->state() != framework::DataSetState::Insert)
                walker.fault(caption, name, what + QStringLiteral(": no longer being entered"));
            // With no 取消 action nothing is triggered, but the count is still checked.
            if (QAction* cancel = pageActionOf(page, QStringLiteral("取消")))
                runOpeningModals([&] { cancel->trigger(); }, [](QDialog*) {});
            settle();
            if (db::scalar(count).toInt() != before)
                walker.fault(caption, name, what + QStringLiteral(", 取消: the document stays"));
            shell.closeTab(caption);
        }
    }
    // `other` stays open across all the pages and is closed once at the end.
    shell.closeTab(other);
}

} // namespace vadu::test::walk
