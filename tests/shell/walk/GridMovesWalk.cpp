// The walk's grid moves: every in-place grid is worked as a clerk works it, through each
// move that can lose what was typed: a new row and its first key, Enter in an open editor,
// two rows changed under one save, each way the list reloads while a row is pending, a Tab
// through a saved row, a date cell's arrows and impossible dates, an emptied number, and keys
// typed right after a click.

#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "StoredValues.h"
#include "WalkTyping.h"

#include "db/DateForms.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/Field.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/screens/ShowOnTabs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>
#include <cmath>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::DataSet;
using framework::Field;

// Each editable grid is walked at most once per screen. Each trial below cancels its edits and
// writes back the values it touched, so the next trial starts from the original data.
void ScreenWalker::walkGridMoves(QWidget* window, const QString& screen, int depth) {
    QPointer<QWidget> w(window);
    for (const QPointer<DataGrid>& grid : editableGrids(window)) {
        if (!w)
            return;
        // The key joins the screen and the grid name with '|', so a grid of the same name on
        // another screen is still walked.
        if (!grid || walkedGrids_.contains(screen + u'|' + movedGridName(grid)))
            continue;
        walkedGrids_.insert(screen + u'|' + movedGridName(grid));
        // A grid on a tab behind another is brought to the front, as the clerk would.
        framework::showOnTabs(grid);
        QApplication::processEvents();
        // Showing the tab runs events that may delete the grid or move it out of the window, so
        // ownership is checked again.
        if (!grid || !isOwned(window, grid))
            continue;
        const QString name = movedGridName(grid);
        DataSet* ds = grid->dataSet();
        // Presses a toolbar action with the focus on the grid; false if the window or the grid is
        // gone or the page has no such action.
        const auto act = [&](const QString& text) {
            return w && grid && pressOnGrid(window, grid, text, screen, depth);
        };
        // What the walk left unsaved goes by the screen's 取消.
        const auto putBack = [&] {
            if (!w || !grid)
                return;
            // Open cell editors are discarded first, then 取消 is pressed. ds->cancel is the
            // fallback, run only when the action is missing or fails and the dataset is still
            // editing.
            framework::discardOpenEditors(window);
            if (ds->isEditing() && !act(QStringLiteral("取消")) && ds->isEditing())
                ds->cancel();
            // A second cancel catches a dataset still editing after 取消 was pressed.
            if (grid && ds->isEditing())
                ds->cancel();
        };
        // Opens the current row for typing as the page asks: by 编辑 where it has one.
        const auto openRow = [&] {
            if (!ds->hasCurrent())
                return false;
            if (actionOf(window, QStringLiteral("编辑")))
                act(QStringLiteral("编辑"));
            // Success also needs a typable column in the current row, so a row where no cell opens
            // counts as not opened.
            return w && grid && ds->hasCurrent() && firstTypable(grid, ds->currentRow()) >= 0;
        };
        // Types `text` into a cell of the current row and saves by key: what the save said,
        // or nothing once the window or the grid is gone.
        const auto typeThenSave = [&](const QString& what, int column,
                                      const QString& text) -> std::optional<QStringList> {
            // Message count before typing, so only what this type-and-save said is returned.
            const size_t from = boxes_.shown().size();
            step(
                screen, what,
                [&] {
                    typeIntoCell(grid, grid->dataModel()->index(ds->currentRow(), column), text);
                },
                depth);
            if (w && grid)
                saveByKey(window, screen, what, depth);
            if (!w || !grid)
                return std::nullopt;
            // May be empty, meaning the save said nothing.
            return boxesFrom(boxes_, from);
        };
        // Sends the key to the focused widget (an open editor, or the grid when none is open),
        // then settles events.
        const auto pressOnFocus = [&](Qt::Key key, Qt::KeyboardModifiers mods = {}) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : grid.data(), key, mods);
            settle();
        };

        // 新增 and a typed key: the new row starts in its first typable column, and the key
        // opens that cell.
        if (actionOf(window, QStringLiteral("新增")) && act(QStringLiteral("新增")) && grid &&
            ds->state() == framework::DataSetState::Insert) {
            const int row = ds->currentRow();
            const int first = firstTypable(grid, row);
            // The column the cursor landed in after 新增, compared with the first typable column of
            // the new row.
            const int at = grid->currentIndex().column();
            if (first >= 0 && at != first)
                fault(screen, name,
                      QStringLiteral("新增: the new row starts in column %1, its first typable "
                                     "column is %2")
                          .arg(grid->dataModel()->headerData(at, Qt::Horizontal).toString(),
                               grid->dataModel()->headerData(first, Qt::Horizontal).toString()));
            if (first >= 0) {
                grid->setFocus();
                // A digit typed at rest is expected to open an editor in the current cell.
                pressOnFocus(Qt::Key_1);
                if (!editorOpen(grid) || grid->currentIndex().column() != first)
                    fault(screen, name,
                          QStringLiteral("新增, a key typed: it opens no editor in the first "
                                         "typable column"));
            }
            // The new row is dropped by 取消 before the next trial.
            putBack();
        }
        if (!w || !grid)
            return;

        // 新增, an impossible date typed into a date cell of the new row (a dated key too),
        // Ctrl+S: refused, never saved as another day.
        for (int column = 0; column < grid->dataModel()->columnCount() && w && grid; ++column) {
            // Only visible date or time columns are tried, and only on pages that have 新增.
            const int index = grid->dataModel()->fieldIndexOfColumn(column);
            if (index < 0 || grid->isColumnHidden(column) ||
                !isTemporal(ds, ds->field(index).name()) ||
                !actionOf(window, QStringLiteral("新增")))
                continue;
            // When the new row is not in insert state or its date cell will not open, the row is
            // cancelled and the next column is tried.
            if (!act(QStringLiteral("新增")) || !grid ||
                ds->state() != framework::DataSetState::Insert ||
                !cellOpen(grid, ds->currentRow(), column)) {
                putBack();
                continue;
            }
            const QString cellName = name + QStringLiteral(" new row ") + ds->field(index).name();
            // The update table's row count, read straight from the database; any change after
            // Ctrl+S means a row went in despite the impossible date.
            const int rowsBefore =
                db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ds->updateTable()))
                    .toInt();
            const std::optional<QStringList> said = typeThenSave(cellName, column, kImpossibleDate);
            // nullopt means the window or grid went away during the save, and the walk of this
            // window ends.
            if (!said)
                return;
            const int rowsAfter =
                db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ds->updateTable()))
                    .toInt();
            // A success message or a changed row count is each taken as a saved row.
            if (saidSaved(*said) || rowsAfter != rowsBefore)
                fault(screen, cellName,
                      QStringLiteral("新增, impossible date %1 typed into the cell, Ctrl+S saved a "
                                     "row%2")
                          .arg(kImpossibleDate, saidSaved(*said)
                                                    ? QStringLiteral(" with \"保存成功\"")
                                                    : QString()));
            putBack();
            // Reloads from storage so the next column starts from what is stored.
            if (grid)
                ds->refresh();
        }
        if (!w || !grid)
            return;

        // Enter in an open editor moves on.
        if (openRow()) {
            const int row = ds->currentRow();
            const int first = firstTypable(grid, row);
            grid->setFocus();
            grid->setCurrentIndex(grid->dataModel()->index(row, first));
            pressOnFocus(Qt::Key_F2);
            if (editorOpen(grid)) {
                const QModelIndex before = grid->currentIndex();
                pressOnFocus(Qt::Key_Return);
                // An unchanged current index after Return means the cursor stayed in the cell it
                // edited.
                if (grid && grid->currentIndex() == before)
                    fault(screen, name,
                          QStringLiteral("Return in an open editor leaves the cursor in its "
                                         "cell"));
            }
            putBack();
        }
        if (!w || !grid)
            return;

        // 编辑, a change, Down, a change in the next row, Ctrl+S: both stored under one save;
        // at rest afterwards a typed key opens no editor.
        if (ds->rowCount() >= 2 && ds->hasCurrent()) {
            // A row below is needed, so the walk starts one row up when it is on the last row:
            // with 5 rows and row 4 current, r0 becomes 3 and the second row is 4.
            if (ds->currentRow() + 1 >= ds->rowCount())
                ds->moveTo(ds->currentRow() - 1);
            const int r0 = ds->currentRow();
            ds->moveTo(r0 + 1);
            // Both rows are read as stored before any typing, and r0 is left current.
            const StoredRow second(ds);
            ds->moveTo(r0);
            const StoredRow first(ds);
            const bool opened = first.isValid() && second.isValid() && openRow() && w && grid &&
                                ds->currentRow() == r0;
            // When the row did not open, a default TypedCell is used and the column checks below
            // skip the typing.
            const TypedCell cell = opened ? plainCell(grid, first, r0) : TypedCell{};
            const std::optional<QVariant> secondBefore =
                cell.column >= 0 ? second.read(cell.field) : std::nullopt;
            // What to type into the two rows: the cell's own trial first; a number that
            // the cell's rule refuses (a whole number, a rate) gives way to a plainer one.
            std::vector<std::pair<Expected, Expected>> trials;
            // Each trial pairs the text typed into r0 with the text for r0+1.
            if (cell.column >= 0 && secondBefore) {
                const Field* field = ds->findField(cell.field);
                if (field->isNumeric()) {
                    // Adds 1 to a typed number that equals the cell's present value, so the save
                    // has to store a visible change: "2" typed over a stored 2 becomes "3".
                    const auto plain = [](const QString& typed, const QVariant& before) {
                        const QString t = std::abs(before.toDouble() - typed.toDouble()) < 1e-9
                                              ? QString::number(typed.toDouble() + 1)
                                              : typed;
                        return Expected{Expected::Kind::Number, t, t.toDouble()};
                    };
                    // The cell's own trial comes first, then "2" and "0.5", each adjusted for its
                    // row.
                    trials.emplace_back(cell.trial, numberFor(*field, *secondBefore));
                    for (const char* typed : {"2", "0.5"})
                        trials.emplace_back(plain(QLatin1String(typed), cell.before),
                                            plain(QLatin1String(typed), *secondBefore));
                } else {
                    // A text field gets one trial; the second row's text comes from textFor, or
                    // repeats the first trial when textFor gives none.
                    trials.emplace_back(cell.trial,
                                        textFor(nullptr, *secondBefore).value_or(cell.trial));
                }
            }
            // The first key is sent on its own so that it can open the editor; the rest go to
            // whatever holds the focus after it.
            const auto typeHere = [&](const QString& text) {
                grid->setFocus();
                grid->setCurrentIndex(grid->dataModel()->index(ds->currentRow(), cell.column));
                settle();
                QWidget* focus = QApplication::focusWidget();
                QTest::keyClicks(focus ? focus : grid.data(), text.left(1));
                focus = QApplication::focusWidget();
                QTest::keyClicks(focus ? focus : grid.data(), text.mid(1));
            };
            for (size_t t = 0; t < trials.size(); ++t) {
                const Expected& firstTrial = trials[t].first;
                const Expected& secondTrial = trials[t].second;
                // A later trial runs only if r0 can be made current again and reopened; otherwise
                // the trials end.
                if (t > 0 &&
                    (!w || !grid || (ds->currentRow() != r0 && !ds->moveTo(r0)) || !openRow()))
                    break;
                const size_t from = boxes_.shown().size();
                step(
                    screen, name, [&] { typeHere(firstTrial.typed); }, depth);
                if (w && grid)
                    step(
                        screen, name + QStringLiteral(" Down"), [&] { pressOnFocus(Qt::Key_Down); },
                        depth);
                if (!w || !grid)
                    return;
                // Down must have moved the cursor to r0+1.
                const bool moved = ds->currentRow() == r0 + 1;
                // The first value refused, told, and the row kept: right; a plainer one next.
                if (!moved && !boxesFrom(boxes_, from).isEmpty()) {
                    putBack();
                    continue;
                }
                // The second value is typed only when Down moved to the next row.
                if (moved)
                    step(
                        screen, name, [&] { typeHere(secondTrial.typed); }, depth);
                if (w && grid)
                    saveByKey(window, screen, name, depth);
                if (!w || !grid)
                    return;
                const QStringList said = boxesFrom(boxes_, from);
                // Any message other than a success counts as a refusal, and a refused save is not
                // checked against the typed values.
                const bool refused = !said.isEmpty() && !saidSaved(said);
                const std::optional<QVariant> a = first.read(cell.field);
                const std::optional<QVariant> b = second.read(cell.field);
                // After an unrefused save both rows must hold their typed values; an unreadable
                // row also counts as a mismatch.
                if (!refused && moved &&
                    (!a || !b || !holds(*a, firstTrial) || !holds(*b, secondTrial)))
                    fault(screen, name + u' ' + cell.field,
                          QStringLiteral("\"%1\", Down, \"%2\", Ctrl+S stored %3 and %4%5")
                              .arg(firstTrial.typed, secondTrial.typed,
                                   a ? shown(*a) : QStringLiteral("?"),
                                   b ? shown(*b) : QStringLiteral("?"),
                                   saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                                   : QStringLiteral(" without a word")));
                if (!moved)
                    fault(screen, name,
                          QStringLiteral("Down in an open editor does not move to the next row"));
                // More than one 保存成功! for a single Ctrl+S is reported with its count.
                if (said.count(QStringLiteral("保存成功!")) > 1)
                    fault(
                        screen, name,
                        QStringLiteral("two rows changed, one Ctrl+S: \"保存成功!\" told %1 times")
                            .arg(said.count(QStringLiteral("保存成功!"))));
                // At rest, after the save, a key opens nothing where the page has 编辑.
                if (actionOf(window, QStringLiteral("编辑")) && !ds->isEditing()) {
                    framework::discardOpenEditors(window);
                    grid->setFocus();
                    grid->setCurrentIndex(grid->dataModel()->index(ds->currentRow(), cell.column));
                    settle();
                    pressOnFocus(Qt::Key_7);
                    if (grid && editorOpen(grid))
                        fault(screen, name,
                              QStringLiteral("at rest after 保存 a typed key opens an editor"));
                    framework::discardOpenEditors(window);
                }
                // The checks run for a single trial; the later trials exist only to follow a
                // refused value.
                break;
            }
            // Both rows get their original values back and the dataset is reloaded, whichever
            // trial ran.
            putBack();
            if (cell.column >= 0 && secondBefore) {
                first.write(cell.field, cell.before);
                second.write(cell.field, *secondBefore);
                if (grid)
                    ds->refresh();
            }
        }
        if (!w || !grid)
            return;

        // A row pending, then each way its list reloads: stored or refused with a message,
        // never gone.
        const auto pendingThen = [&](const QString& how, const std::function<void()>& reload,
                                     const std::function<void()>& back) {
            // Opens the current row, types the cell's trial value, then runs `reload`. It checks
            // that the value survived, then runs `back` to undo the move and writes the stored
            // value back.
            if (!w || !grid || !ds->hasCurrent())
                return;
            const StoredRow stored(ds);
            if (!stored.isValid() || !openRow())
                return;
            const TypedCell cell = plainCell(grid, stored, ds->currentRow());
            if (cell.column < 0) {
                putBack();
                return;
            }
            const size_t from = boxes_.shown().size();
            step(
                screen, name,
                [&] {
                    typeIntoCell(grid, grid->dataModel()->index(ds->currentRow(), cell.column),
                                 cell.trial.typed);
                },
                depth);
            if (!w || !grid)
                return;
            // The reload is tried only while the row is still pending or the typed value is not
            // yet stored; a value the typing already saved cannot be lost.
            if (ds->isEditing() || !stored.read(cell.field) ||
                !holds(*stored.read(cell.field), cell.trial)) {
                step(screen, name + u' ' + how, reload, depth, true);
                if (!w)
                    return;
                const QStringList said = boxesFrom(boxes_, from);
                const std::optional<QVariant> after = stored.read(cell.field);
                // Still editing, with the typed value held in the dataset.
                const bool kept = grid && ds->isEditing() && ds->hasCurrent() &&
                                  holds(ds->value(cell.field), cell.trial);
                // Reported only when nothing was said, the value is not pending, and storage does
                // not hold it.
                if (said.isEmpty() && !kept && (!after || !holds(*after, cell.trial)))
                    fault(screen, name + u' ' + cell.field,
                          QStringLiteral("\"%1\" typed, the row pending, %2: the value is gone "
                                         "without a word")
                              .arg(cell.trial.typed, how));
            }
            putBack();
            if (back)
                back();
            stored.write(cell.field, cell.before);
            if (grid)
                ds->refresh();
        };
        // A tree beside the grid (provinces, departments, groups).
        for (QTreeView* tree : window->findChildren<QTreeView*>()) {
            if (!isOwned(window, tree) || !tree->model() || !grid)
                continue;
            // The node below the current one, or below the first node when none is current; a tree
            // with no node below is skipped.
            const QModelIndex was = tree->currentIndex();
            const QModelIndex other =
                tree->indexBelow(was.isValid() ? was : tree->model()->index(0, 0));
            if (!other.isValid())
                continue;
            pendingThen(
                QStringLiteral("another tree node"), [&] { tree->setCurrentIndex(other); },
                [&] {
                    if (tree && was.isValid())
                        tree->setCurrentIndex(was);
                });
            // Only the first owned tree with a node below is tried.
            break;
        }
        // Tabs of the window: another tab and back.
        for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
            if (!isOwned(window, tabs) || tabs->count() < 2 || !grid)
                continue;
            const int was = tabs->currentIndex();
            pendingThen(QStringLiteral("another tab and back"),
                        [&] {
                            // The next tab, wrapping round: with 3 tabs and index 2 current, it
                            // goes to 0 and then back to 2.
                            tabs->setCurrentIndex((was + 1) % tabs->count());
                            settle();
                            tabs->setCurrentIndex(was);
                        },
                        {});
            // Only the first owned tab widget with two or more tabs is tried; the reload already
            // returns to the first tab, so no `back` is needed.
            break;
        }
        // The master row the grid follows.
        if (grid && ds->master() && ds->master()->rowCount() >= 2) {
            DataSet* master = ds->master();
            const int was = master->currentRow();
            pendingThen(
                QStringLiteral("another master row"),
                [&] {
                    // A grid showing the master is clicked, moving to row 1 from row 0 and to row
                    // 0 otherwise; the master dataset is moved directly only when no owned grid
                    // shows it.
                    for (DataGrid* g : window->findChildren<DataGrid*>())
                        if (g->dataSet() == master && isOwned(window, g)) {
                            g->setFocus();
                            g->setCurrentIndex(g->dataModel()->index(was == 0 ? 1 : 0, 0));
                            return;
                        }
                    master->moveTo(was == 0 ? 1 : 0);
                },
                [&] {
                    // Moves the master back only when it is not already on its first row.
                    if (master->currentRow() != was)
                        master->moveTo(was);
                });
        }
        if (!w || !grid)
            return;

        // Tab through every cell of a saved row without typing, then Ctrl+S: nothing stored
        // changes.
        if (openRow()) {
            const StoredRow stored(ds);
            // The stored value of every field shown in a column, taken before tabbing.
            std::vector<std::pair<QString, QVariant>> before;
            for (int column = 0; column < grid->dataModel()->columnCount(); ++column) {
                const int index = grid->dataModel()->fieldIndexOfColumn(column);
                if (index < 0)
                    continue;
                const QString field = ds->field(index).name();
                if (const std::optional<QVariant> v = stored.read(field))
                    before.emplace_back(field, *v);
            }
            const int row = ds->currentRow();
            // Counts the visible cells that open for typing; Tab is pressed one time fewer than
            // that, so each of them is visited.
            int typable = 0;
            for (int column = 0; column < grid->dataModel()->columnCount(); ++column)
                if (!grid->isColumnHidden(column) && cellOpen(grid, row, column))
                    ++typable;
            grid->setFocus();
            grid->setCurrentIndex(grid->dataModel()->index(row, firstTypable(grid, row)));
            pressOnFocus(Qt::Key_F2);
            // With 4 typable cells, F2 opens the first and 3 Tabs reach the fourth; the loop stops
            // early if a Tab leaves the row.
            for (int i = 1; i < typable && w && grid && ds->currentRow() == row; ++i)
                step(
                    screen, name + QStringLiteral(" Tab"), [&] { pressOnFocus(Qt::Key_Tab); },
                    depth);
            if (w && grid && stored.isValid()) {
                const size_t from = boxes_.shown().size();
                saveByKey(window, screen, name, depth);
                const QStringList said = boxesFrom(boxes_, from);
                for (const auto& [field, value] : before) {
                    const std::optional<QVariant> after = stored.read(field);
                    // A change counts only if the values differ, are not both null, and holds does
                    // not accept the stored value as the old text, which lets a value of another
                    // type but the same text pass.
                    if (after && *after != value && !(after->isNull() && value.isNull()) &&
                        !holds(*after, Expected{Expected::Kind::Text, value.toString(), value}))
                        fault(screen, name + u' ' + field,
                              QStringLiteral("Tab through the row without typing, Ctrl+S "
                                             "changed %1 to %2%3")
                                  .arg(shown(value), shown(*after),
                                       saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                                       : QString()));
                }
                // Every value read before is written back, changed or not.
                for (const auto& [field, value] : before)
                    stored.write(field, value);
            }
            putBack();
            if (grid)
                ds->refresh();
        }
        if (!w || !grid)
            return;

        // Date cells: an impossible date is refused; Down moves the row and leaves the date.
        for (int column = 0; column < grid->dataModel()->columnCount() && w && grid; ++column) {
            const int index = grid->dataModel()->fieldIndexOfColumn(column);
            if (index < 0 || grid->isColumnHidden(column) || !ds->hasCurrent())
                continue;
            const Field& field = ds->field(index);
            const StoredRow stored(ds);
            const std::optional<QVariant> before = stored.read(field.name());
            // Only writable, non-key date or time fields whose stored value can be read are tried.
            if (!before || !isTemporal(ds, field.name()) || field.isReadOnly() ||
                isKey(ds, field.name()))
                continue;
            // The cell holds a day other than today, so that a refused date stored as
            // today's shows.
            const QVariant held = QDate::fromString(kDay, Qt::ISODate);
            // The fixed day is written to storage and reloaded into the grid before the cell is
            // typed into.
            stored.write(field.name(), held);
            ds->refresh();
            // The held day in its stored form, which the stored value must still equal after the
            // refused save.
            const std::optional<QVariant> kept = stored.read(field.name());
            if (!kept || !openRow() || !cellOpen(grid, ds->currentRow(), column)) {
                putBack();
                stored.write(field.name(), *before);
                ds->refresh();
                continue;
            }
            const QString cellName = name + u' ' + field.name();
            const std::optional<QStringList> said = typeThenSave(cellName, column, kImpossibleDate);
            if (!said)
                return;
            const std::optional<QVariant> after = stored.read(field.name());
            // A success message, or any stored value other than the held day, is reported.
            if (saidSaved(*said) || (after && *after != *kept))
                fault(
                    screen, cellName,
                    QStringLiteral("impossible date %1 typed into the cell, Ctrl+S stored "
                                   "%2%3")
                        .arg(kImpossibleDate, after ? shown(*after) : QStringLiteral("?"),
                             saidSaved(*said) ? QStringLiteral(" with \"保存成功\"") : QString()));
            putBack();
            stored.write(field.name(), *before);
            ds->refresh();
            // The Down check needs a second row and a current row.
            if (!grid || ds->rowCount() < 2 || !ds->hasCurrent())
                continue;
            // The same step up from the last row as in the two-row trial.
            if (ds->currentRow() + 1 >= ds->rowCount())
                ds->moveTo(ds->currentRow() - 1);
            const int row = ds->currentRow();
            const StoredRow here(ds);
            const std::optional<QVariant> dayHeld = here.read(field.name());
            if (!openRow() || !cellOpen(grid, row, column))
                continue;
            grid->setFocus();
            grid->setCurrentIndex(grid->dataModel()->index(row, column));
            pressOnFocus(Qt::Key_F2);
            const size_t downFrom = boxes_.shown().size();
            step(
                screen, cellName + QStringLiteral(" Down"), [&] { pressOnFocus(Qt::Key_Down); },
                depth);
            if (w && grid)
                saveByKey(window, screen, cellName, depth);
            if (!w || !grid)
                return;
            const std::optional<QVariant> now = here.read(field.name());
            // A row whose post is refused (told) rightly stays.
            if (ds->currentRow() == row && boxes_.shown().size() == downFrom)
                fault(screen, cellName,
                      QStringLiteral("Down in a date cell does not move to the next row"));
            // The date in the row that was left must still equal what it held before F2 and Down.
            if (dayHeld && now && *dayHeld != *now)
                fault(screen, cellName,
                      QStringLiteral("Down in a date cell changed the date from %1 to %2")
                          .arg(shown(*dayHeld), shown(*now)));
            putBack();
            // Writes back the date that row held, then reloads.
            if (dayHeld)
                here.write(field.name(), *dayHeld);
            ds->refresh();
        }
        if (!w || !grid)
            return;

        // An emptied number is refused or stored empty, never read as 0; keys typed right
        // after a click on a cell of the current row reach that cell.
        if (openRow()) {
            const StoredRow stored(ds);
            const TypedCell cell = plainCell(grid, stored, ds->currentRow());
            if (cell.column >= 0 && stored.isValid()) {
                const Field* field = ds->findField(cell.field);
                const QModelIndex at = grid->dataModel()->index(ds->currentRow(), cell.column);
                // Only a numeric cell holding a non-zero value is tried, so a stored 0 can only
                // come from the emptying.
                if (field->isNumeric() && cell.before.toDouble() != 0) {
                    const size_t from = boxes_.shown().size();
                    grid->setFocus();
                    grid->setCurrentIndex(at);
                    pressOnFocus(Qt::Key_F2);
                    // Ctrl+A, Delete and Return empty the editor and commit the empty text.
                    if (QWidget* editor = QApplication::focusWidget(); editor && editorOpen(grid)) {
                        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(editor, Qt::Key_Delete);
                        QTest::keyClick(editor, Qt::Key_Return);
                        settle();
                    }
                    if (w && grid)
                        saveByKey(window, screen, name + u' ' + cell.field, depth);
                    if (!w || !grid)
                        return;
                    const QStringList said = boxesFrom(boxes_, from);
                    const std::optional<QVariant> after = stored.read(cell.field);
                    // Reported only when a non-null 0 was stored and the save said it succeeded; a
                    // stored null or a refusal passes.
                    if (after && !after->isNull() && after->toDouble() == 0 && saidSaved(said))
                        fault(screen, name + u' ' + cell.field,
                              QStringLiteral("an emptied number is stored as 0 with "
                                             "\"保存成功\""));
                    putBack();
                    stored.write(cell.field, cell.before);
                    ds->refresh();
                }
                // Reopens the row for the click-then-type check on the same cell.
                if (grid && openRow()) {
                    const QModelIndex cellAt =
                        grid->dataModel()->index(ds->currentRow(), cell.column);
                    const size_t from = boxes_.shown().size();
                    grid->setFocus();
                    grid->setCurrentIndex(cellAt);
                    settle();
                    step(
                        screen, name + u' ' + cell.field,
                        [&] {
                            // A click at the centre of the cell, then keys at once, the first sent
                            // alone so that it can start the editor.
                            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                              grid->visualRect(cellAt).center());
                            QWidget* focus = QApplication::focusWidget();
                            QTest::keyClicks(focus ? focus : grid.data(), cell.trial.typed.left(1));
                            focus = QApplication::focusWidget();
                            QTest::keyClicks(focus ? focus : grid.data(), cell.trial.typed.mid(1));
                        },
                        depth);
                    if (w && grid)
                        saveByKey(window, screen, name + u' ' + cell.field, depth);
                    if (!w || !grid)
                        return;
                    const QStringList said = boxesFrom(boxes_, from);
                    const bool refused = !said.isEmpty() && !saidSaved(said);
                    const std::optional<QVariant> after = stored.read(cell.field);
                    // A refusal passes; otherwise the stored value must hold the typed trial.
                    if (!refused && after && !holds(*after, cell.trial))
                        fault(screen, name + u' ' + cell.field,
                              QStringLiteral("a click on the cell and \"%1\" typed at once, "
                                             "Ctrl+S stored %2%3")
                                  .arg(cell.trial.typed, shown(*after),
                                       saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                                       : QStringLiteral(" without a word")));
                    putBack();
                    stored.write(cell.field, cell.before);
                    ds->refresh();
                }
            } else {
                // The row opened but no plain cell was found, so only the edit is undone.
                putBack();
            }
        }
        // Leaves each grid with nothing pending before the next grid is walked.
        if (w && grid)
            putBack();
    }
}

} // namespace vadu::test::walk
