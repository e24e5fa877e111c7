// The walk's dialog grids whose hooks write while the clerk types: 仓库盘点's counted lines and
// 权限分配's check boxes, worked by keys and mouse.

#include "HookDialogsWalk.h"

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "StoredValues.h"
#include "WalkTyping.h"

#include "admin/rights/TSys_SystemConfigfrm.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "stock/stocktake/TSp_StorePdDlg.h"

#include <QApplication>
#include <QDate>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

namespace vadu::test::walk {

using framework::DataGrid;

namespace {

QString nextLineText(NextLine next) {
    switch (next) {
    case NextLine::Down:
        return QStringLiteral("Down");
    case NextLine::Click:
        return QStringLiteral("a click on line 2");
    case NextLine::Enter:
        return QStringLiteral("Enter through the row");
    }
    return {};
}

// Types into the widget that holds focus, which after a cell is entered can be an editor the grid
// opened rather than the grid itself, and uses `fallback` only when nothing has focus; it settles
// before returning so the grid's hooks have run before the next step.
void keysOnFocus(QWidget* fallback, const QString& keys) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus ? focus : fallback, keys);
    settle();
}

// Does the same as keysOnFocus for a single key.
void keyOnFocus(QWidget* fallback, Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : fallback, key);
    settle();
}

// The middle of a check-box cell's box, where the clerk clicks it.
QPoint boxOf(const QAbstractItemView* view, const QModelIndex& cell) {
    // Builds the option the view would draw the cell with, marked as having a check indicator, so
    // the style can place the indicator inside the cell's visual rectangle; if the style gives no
    // valid rectangle, the click lands on the middle of the cell.
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(cell);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    return box.isValid() ? box.center() : option.rect.center();
}

// Shows the module of `dialog` whose rights hold `menu`; the row of `menu` there, or -1.
int showMenu(admin::TSys_SystemConfigfrm& dialog, const QString& menu) {
    // Each module is selected in turn so that privilegeRows reads that module's rows. The search
    // returns at the first match and leaves that module selected, which the caller needs because
    // it clicks the row in grdPriv next. When nothing matches, the last module stays selected and
    // -1 comes back.
    for (int module = 0; module < dialog.qryMKGrid->count(); ++module) {
        dialog.selectModule(module);
        const std::vector<admin::PrivilegeRow> rows = dialog.privilegeRows();
        for (int r = 0; r < int(rows.size()); ++r)
            if (rows[size_t(r)].menuName == menu)
                return r;
    }
    return -1;
}

} // namespace

void walkStockTakeLines(ScreenWalker& walker, ScriptedMessages& boxes, NextLine next) {
    const QString screen = QStringLiteral("盘点作业 > 仓库盘点");
    const QString what =
        QStringLiteral("8 in line 1, %1, 9 in line 2, 开始盘点").arg(nextLineText(next));
    // The store's space is empty, not missing.
    stock::TSp_StorePdDlg dialog(QDate::currentDate(), QStringLiteral("01"), QStringLiteral(""));
    dialog.resize(1000, 600);
    dialog.show();
    activate(&dialog);
    // The count of boxes so far, so that boxesFrom reads only those shown from here on.
    const size_t from = boxes.shown().size();
    runOpeningModals([&] { QTest::mouseClick(dialog.btnGetBookStock, Qt::LeftButton); },
                     [](QDialog*) {});
    settle();
    DataGrid* grid = dialog.grid;
    // With fewer than two lines there is no second line to move to, so the walk stops; the
    // stack-held dialog goes away on return.
    if (dialog.qryDetail->rowCount() < 2) {
        walker.fault(screen, QStringLiteral("lines"),
                     QStringLiteral("转帐面库存 shows %1 lines, the walk needs two")
                         .arg(dialog.qryDetail->rowCount()));
        return;
    }
    const int column = grid->dataModel()->columnOfField(QStringLiteral("tkNumber"));
    const QModelIndex first = grid->dataModel()->index(0, column);
    const QModelIndex second = grid->dataModel()->index(1, column);
    // The lines' items, as 转帐面库存 ordered them.
    QStringList items;
    // Moving the data set over both lines reads the item codes before anything is typed, so the
    // stored counts can later be looked up per item whatever order the table keeps them in.
    for (int row = 0; row < 2; ++row) {
        dialog.qryDetail->moveTo(row);
        items << dialog.qryDetail->text(QStringLiteral("ItemCode"));
    }
    // Back to row 0 so the data set's current row and the grid's current cell agree before the
    // first key.
    dialog.qryDetail->moveTo(0);
    grid->setFocus();
    grid->setCurrentIndex(first);
    settle();
    runOpeningModals(
        [&] {
            keysOnFocus(grid, QStringLiteral("8"));
            switch (next) {
            case NextLine::Down:
                keyOnFocus(grid, Qt::Key_Down);
                break;
            case NextLine::Click:
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                  grid->visualRect(second).center());
                settle();
                break;
            case NextLine::Enter:
                for (int i = 0;
                     i < grid->dataModel()->columnCount() + 2 && grid->currentIndex().row() == 0;
                     ++i)
                    keyOnFocus(grid, Qt::Key_Return);
                break;
            }
            if (grid->currentIndex() != second) {
                grid->setFocus();
                grid->setCurrentIndex(second);
                settle();
            }
            keysOnFocus(grid, QStringLiteral("9"));
            QTest::mouseClick(dialog.btnPD, Qt::LeftButton);
            settle();
        },
        [](QDialog*) {});
    const QStringList said = boxesFrom(boxes, from);
    QStringList stored;
    for (const QString& item : items)
        stored << shown(db::scalar(QStringLiteral("SELECT tkNumber FROM Sp_TakeStockDetail WHERE "
                                                  "ItemCode = :i"),
                                   {{QStringLiteral("i"), item}}));
    // Compared as numbers so "8" and "8.00" both pass; a missing row reads as empty text, gives 0
    // and fails.
    const bool counted =
        stored.size() == 2 && stored[0].toDouble() == 8 && stored[1].toDouble() == 9;
    QStringList errors;
    // Only the first line of each box that speaks of 失败 or 错误 goes into the fault.
    for (const QString& t : said)
        if (t.contains(QStringLiteral("失败")) || t.contains(QStringLiteral("错误")))
            errors << t.section(u'\n', 0, 0);
    if (!counted || !errors.isEmpty())
        walker.fault(screen, QStringLiteral("lines"),
                     what + QStringLiteral(": lines hold %1 and %2%3")
                                .arg(stored.value(0), stored.value(1),
                                     errors.isEmpty()
                                         ? QString()
                                         : QStringLiteral(", told \"%1\"").arg(errors.join(u'/'))));
    // Hides the dialog before it is destroyed if 开始盘点 left it open.
    if (dialog.isVisible())
        dialog.hide();
}

void walkRightsByMouse(ScreenWalker& walker, ScriptedMessages& boxes, const QString& role) {
    const QString screen = QStringLiteral("权限分配");
    const QString menu = QStringLiteral("储值卡会员");
    int row = -1;
    {
        // Scoped so this dialog is gone before the reopened one reads what was stored.
        admin::TSys_SystemConfigfrm dialog;
        dialog.RoleID = role;
        dialog.RoleName = role;
        dialog.resize(1000, 700);
        dialog.show();
        activate(&dialog);
        row = showMenu(dialog, menu);
        if (row < 0) {
            walker.fault(screen, menu, QStringLiteral("no module holds the row"));
            return;
        }
        QAbstractItemView* grid = dialog.grdPriv;
        const size_t from = boxes.shown().size();
        // 进入界面 and 新增: the first two boxes, right of 菜单名称.
        for (int flag = 1; flag <= 2; ++flag) {
            const QModelIndex cell = grid->model()->index(row, flag);
            grid->scrollTo(cell);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, boxOf(grid, cell));
            settle();
        }
        // Read after the clicks and before 保存. "110000000000" is twelve flags with only the first
        // two set.
        const QString ticked = dialog.privilegeRows()[size_t(row)].flags;
        runOpeningModals([&] { QTest::mouseClick(dialog.btnOK, Qt::LeftButton); }, [](QDialog*) {});
        settle();
        if (ticked != QStringLiteral("110000000000"))
            walker.fault(screen, menu,
                         QStringLiteral("进入界面 and 新增 clicked: the row reads %1 (%2)")
                             .arg(ticked, boxesFrom(boxes, from).join(u'/')));
    }
    // A new dialog builds its rows from what 保存 stored, not from the first dialog's memory.
    admin::TSys_SystemConfigfrm reopened;
    reopened.RoleID = role;
    reopened.RoleName = role;
    reopened.show();
    settle();
    const int again = showMenu(reopened, menu);
    // "nothing" stands in the fault text when the reopened dialog has no row for the menu.
    const QString stored =
        again < 0 ? QStringLiteral("nothing") : reopened.privilegeRows()[size_t(again)].flags;
    if (stored != QStringLiteral("110000000000"))
        walker.fault(screen, menu,
                     QStringLiteral("进入界面 and 新增 clicked, 保存 clicked: reopened, the row "
                                    "reads %1")
                         .arg(stored));
}

} // namespace vadu::test::walk
