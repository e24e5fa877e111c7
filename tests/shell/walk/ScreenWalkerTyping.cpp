// The walk's typing trials: what is typed into a box or a grid cell and saved with the
// screen's own key is what the database holds and what the reopened row shows; an impossible
// date stops the save; a box that cannot take typing does not take it silently.

#include "ModalRunner.h"
#include "ScreenWalker.h"

#include "ShownValues.h"
#include "StoredValues.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/Field.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/screens/ShowOnTabs.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QValidator>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace vadu::test::walk {

using framework::DataSet;
using framework::Field;
using framework::FieldBinding;

namespace {

// Whether Ctrl+S is a key of the window: an action of it has that key.
bool hasSaveKey(const QWidget* window) {
    // Every QAction below the window is searched, not only the window's own, and each of its
    // shortcuts is compared, so a key on a child widget's action counts too.
    const QKeySequence key(Qt::CTRL | Qt::Key_S);
    for (const QAction* a : window->findChildren<QAction*>())
        if (a->shortcuts().contains(key))
            return true;
    return false;
}

} // namespace

// Saves the window the way an operator would. Ctrl+S goes to keyTarget(window) when some action
// carries that key. Otherwise the 保存 action found by actionOf is triggered. When neither exists,
// Ctrl+S is still sent. Whatever the save shows is collected by step, so callers read the answers
// from boxes_ afterwards.
void ScreenWalker::saveByKey(QWidget* window, const QString& screen, const QString& widget,
                             int depth) {
    // A window whose 保存 has no key (a dialog's own toolbar) is saved by a click on it.
    if (!hasSaveKey(window))
        if (QAction* save = actionOf(window, QStringLiteral("保存"))) {
            // The return keeps the Ctrl+S step below from also running, so one call saves once.
            step(
                screen, widget + QStringLiteral(" 保存"), [&] { save->trigger(); }, depth, true);
            return;
        }
    // Reached when Ctrl+S is a key of the window or no 保存 action is found.
    step(
        screen, widget + QStringLiteral(" Ctrl+S"),
        [&] { QTest::keyClick(keyTarget(window), Qt::Key_S, Qt::ControlModifier); }, depth, true);
}

// Returns whether the box can take typing now. A writable box returns true at once, without
// touching the window. Otherwise the box is focused and the window's 编辑 is triggered. The result
// is false when there is no 编辑, when the box was destroyed or left the window, or when it stays
// read-only.
bool ScreenWalker::openToChange(QWidget* window, QWidget* box, const QString& screen, int depth) {
    // The guard is taken before the 编辑 step, which may delete the box, and the final check reads
    // only the guard.
    const QPointer<QWidget> guard(box);
    if (!boxIsReadOnly(box))
        return true;
    activate(window);
    box->setFocus();
    QAction* edit = actionOf(window, QStringLiteral("编辑"));
    if (!edit)
        return false;
    step(
        screen, QStringLiteral("编辑"), [&] { edit->trigger(); }, depth);
    return guard && isOwned(window, guard) && !boxIsReadOnly(guard);
}

// Runs up to three trials on each bound, editable box. First it types a value of the box's kind
// and saves. Then, for date boxes, it types kImpossibleDate and saves. Last, for date boxes whose
// typed date was stored, it drops that date onto the emptied box and saves. After each trial the
// stored field is compared with what was expected, and the value as found is written back.
void ScreenWalker::typeAndSave(QWidget* window, const QString& screen, int depth) {
    // Any step may close the window. w then turns null and the method returns rather than touch
    // it.
    QPointer<QWidget> w(window);
    struct Box {
        QPointer<QWidget> box;
        QPointer<DataSet> ds;
        QString field;
    };
    // Bindings are copied into guarded entries first because steps open and close widgets while
    // the list is walked. Each entry is checked again before use.
    std::vector<Box> boxes;
    for (FieldBinding* b : bindingsOf(window))
        boxes.push_back({qobject_cast<QWidget*>(b->parent()), b->dataSet(), b->fieldName()});
    for (const Box& b : boxes) {
        if (w && b.box) {
            // The box's tab is brought forward first so the box is visible to the ownership check
            // and to typing; processEvents lets the switch take effect.
            framework::showOnTabs(b.box);
            QApplication::processEvents();
        }
        if (!w || !b.box || !b.ds || !isOwned(window, b.box))
            continue;
        DataSet* ds = b.ds;
        const Field* field = ds->findField(b.field);
        // Read-only and key fields are skipped, as are data sets that are closed or have no
        // current row.
        if (!field || field->isReadOnly() || isKey(ds, b.field) || !ds->isActive() ||
            !ds->hasCurrent())
            continue;
        // An edit left open by an earlier trial is dropped so this trial starts from the stored
        // row.
        if (ds->isEditing())
            ds->cancel();
        // A box that cannot be opened for change is skipped; if opening it closed the window, the
        // whole method ends.
        if (!openToChange(window, b.box, screen, depth)) {
            if (!w)
                return;
            continue;
        }
        // before is the field as stored for the current row and is written back at the end; a
        // field that cannot be read is skipped.
        const StoredRow row(ds);
        const std::optional<QVariant> before = row.read(b.field);
        if (!before)
            continue;
        // trialFor picks the text to type and what must then be stored; without a trial the box is
        // left alone.
        const std::optional<Expected> trial = trialFor(b.box, *field, *before);
        if (!trial)
            continue;
        const QString name = nameOf(b.box, b.field);
        // A trial typing 12.50 is quoted as "12.50" in findings; a trial with empty typed text,
        // such as a choice, reads as "a change".
        const QString typedText =
            trial->typed.isEmpty() ? QStringLiteral("a change") : u'"' + trial->typed + u'"';
        // A value of the box's kind, saved with the screen's key.
        const size_t from = boxes_.shown().size();
        activate(window);
        // Typing may open a picker: it is walked and closed like any window that opens.
        step(
            screen, name, [&] { typeInto(b.box, trial->typed); }, depth);
        // Typing may close the window or delete the box; neither is touched after that.
        if (!w || !b.box)
            return;
        saveByKey(window, screen, name, depth);
        if (!w)
            return;
        const QStringList said = boxesFrom(boxes_, from);
        const std::optional<QVariant> stored = row.read(b.field);
        // A save is refused when it showed some box and none said it saved. A refused save is not
        // compared against the trial.
        const bool refused = !said.isEmpty() && !saidSaved(said);
        // typedStored gates the drop trial below, which runs only when the typed value reached the
        // database.
        const bool typedStored = stored && !refused && holds(*stored, *trial);
        if (stored && !refused && !holds(*stored, *trial)) {
            fault(screen, name,
                  QStringLiteral("%1 typed, Ctrl+S stored %2%3")
                      .arg(typedText, shown(*stored),
                           saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                           : QStringLiteral(" without a word")));
        } else if (stored && !refused && b.box && trial->kind != Expected::Kind::Changed) {
            // Reopened, the row shows what was stored.
            ds->refresh();
            // refresh rereads the data set; if it no longer has a current row, nothing is
            // compared.
            if (ds->hasCurrent() && !holds(ds->value(b.field), *trial))
                fault(screen, name,
                      QStringLiteral("%1 typed and stored, the reopened row shows %2")
                          .arg(typedText, shown(ds->value(b.field))));
        }
        if (ds->isEditing())
            ds->cancel();
        // An impossible date typed whole stops the save.
        if (b.box && isDateBox(b.box) && ds->hasCurrent() &&
            openToChange(window, b.box, screen, depth)) {
            const std::optional<QVariant> kept = row.read(b.field);
            const size_t at = boxes_.shown().size();
            activate(window);
            step(
                screen, name, [&] { typeInto(b.box, kImpossibleDate); }, depth);
            if (!w || !b.box)
                return;
            saveByKey(window, screen, name, depth);
            if (!w)
                return;
            const std::optional<QVariant> after = row.read(b.field);
            // When either read failed, only the save's answer decides.
            if (saidSaved(boxesFrom(boxes_, at)) || (after && kept && *after != *kept))
                fault(screen, name,
                      QStringLiteral("impossible date %1 typed, Ctrl+S stored %2%3")
                          .arg(kImpossibleDate, after ? shown(*after) : QStringLiteral("?"),
                               saidSaved(boxesFrom(boxes_, at))
                                   ? QStringLiteral(" with \"保存成功\"")
                                   : QString()));
            if (ds->isEditing())
                ds->cancel();
        }
        // The row as the walk found it, for the next box and the next screens.
        row.write(b.field, *before);
        if (ds)
            ds->refresh();
        // The date the save stored as typed, dropped onto the emptied box while another box
        // has the focus, is stored the same: the save reads every date box, focused or not.
        if (typedStored && b.box && ds && isDateBox(b.box) && ds->hasCurrent() &&
            openToChange(window, b.box, screen, depth)) {
            const size_t at = boxes_.shown().size();
            activate(window);
            step(
                screen, name, [&] { dropOntoEmptied(b.box, trial->typed); }, depth);
            if (!w || !b.box)
                return;
            saveByKey(window, screen, name, depth);
            if (!w)
                return;
            // Every box the drop's save showed is quoted in the finding, joined by '/'.
            const QStringList answered = boxesFrom(boxes_, at);
            const std::optional<QVariant> dropped = row.read(b.field);
            if (!dropped || !holds(*dropped, *trial))
                fault(screen, name,
                      QStringLiteral("%1 typed is stored; dropped with the focus on another "
                                     "box, Ctrl+S stored %2%3")
                          .arg(typedText, dropped ? shown(*dropped) : QStringLiteral("?"),
                               answered.isEmpty()
                                   ? QStringLiteral(" without a word")
                                   : QStringLiteral(", said ") + answered.join(u'/')));
            if (ds && ds->isEditing())
                ds->cancel();
            // Written back again because this trial saved a second time.
            row.write(b.field, *before);
            if (ds)
                ds->refresh();
        }
    }
}

// Finds enabled, read-only line edits that Tab can reach while their data set is editing, and
// types "01" into each. A box is reported when the step opened nothing and its text is unchanged.
// Each screen and box pair is tried only once across the walk, remembered in triedReadOnly_.
void ScreenWalker::typeIntoReadOnly(QWidget* window, const QString& screen, int depth) {
    static const QString typed = QStringLiteral("01");
    std::vector<std::pair<QPointer<QLineEdit>, QString>> boxes;
    for (FieldBinding* b : bindingsOf(window)) {
        auto* edit = qobject_cast<QLineEdit*>(b->parent());
        DataSet* ds = b->dataSet();
        // A focus policy with the TabFocus bit (TabFocus or StrongFocus) lets Tab reach the box.
        // ds is not null because bindingsOf keeps only bindings with a data set.
        if (edit && isOwned(window, edit) && edit->isEnabled() && edit->isReadOnly() &&
            (edit->focusPolicy() & Qt::TabFocus) && ds->isEditing())
            boxes.emplace_back(edit, b->fieldName());
    }
    for (const auto& tried : boxes) {
        const QPointer<QLineEdit> edit = tried.first;
        const QString field = tried.second;
        if (!edit || !isOwned(window, edit))
            continue;
        const QString name = nameOf(edit, field);
        // Keyed as "screen|name", so the same box on another screen is tried again.
        if (triedReadOnly_.contains(screen + u'|' + name))
            continue;
        triedReadOnly_.insert(screen + u'|' + name);
        const QString before = edit->text();
        activate(window);
        edit->setFocus();
        // A code box may take what is typed through its picker; else the keys are lost.
        const StepResult r = step(
            screen, name, [&] { QTest::keyClicks(edit, typed); }, depth);
        // A picker that opened is taken to have received the keys, so only an unchanged text with
        // nothing opened is reported.
        if (r.opened == 0 && edit && edit->text() == before)
            fault(screen, name,
                  QStringLiteral("read-only box takes the focus by Tab and drops \"%1\" typed")
                      .arg(typed));
    }
}

// Tries each owned DataGrid whose data set no box shows, has an update table and has a current
// row. For every visible column it opens the current row's cell, by 编辑 if needed, types a value of
// the field's kind, saves and compares the stored value. The edit is then put back and the value
// as found rewritten. Numeric cells also get "2o" and a save, reported when one answer is told
// more than twice.
void ScreenWalker::typeIntoGrids(QWidget* window, const QString& screen, int depth) {
    // Grids that are the only way to change their rows: no box of the window shows them.
    QSet<DataSet*> shownInBoxes;
    // Data sets bound to a box are skipped below; typeAndSave tries their fields through the
    // boxes.
    for (FieldBinding* b : bindingsOf(window))
        if (isOwned(window, qobject_cast<QWidget*>(b->parent())))
            shownInBoxes.insert(b->dataSet());
    QPointer<QWidget> w(window);
    for (framework::DataGrid* found : window->findChildren<framework::DataGrid*>()) {
        QPointer<framework::DataGrid> grid(found);
        DataSet* ds = grid->dataSet();
        if (!isOwned(window, grid) || !ds || shownInBoxes.contains(ds) || !ds->isActive() ||
            !ds->hasCurrent() || ds->updateTable().isEmpty())
            continue;
        if (ds->isEditing())
            ds->cancel();
        framework::DataSetModel* model = grid->dataModel();
        // The row tried stays the same row: a value typed and put back may have moved it.
        const QString keyField = ds->keyFields().value(0);
        const QVariant keyValue = keyField.isEmpty() ? QVariant() : ds->value(keyField);
        for (int column = 0; model && column < model->columnCount(); ++column) {
            if (!w || !grid)
                return;
            // Before each column the data set is put back on the tried row; if locate cannot find
            // it, this grid is left.
            if (!keyField.isEmpty() && ds->value(keyField) != keyValue &&
                !ds->locate(keyField, keyValue))
                break;
            // Read after relocation so the model index below points at the tried row.
            const int row = ds->currentRow();
            const int index = model->fieldIndexOfColumn(column);
            if (index < 0 || grid->isColumnHidden(column))
                continue;
            // A saved row is opened for change by 编辑 where the page asks for it; a cell the
            // grid still does not open takes no typing (its keys search the rows).
            const auto cellOpen = [&] {
                // The cell counts as open when the model's flags for it include ItemIsEditable.
                return bool(model->flags(model->index(row, column)) & Qt::ItemIsEditable);
            };
            const auto openCell = [&] {
                if (cellOpen())
                    return true;
                grid->setFocus();
                if (QAction* edit = actionOf(window, QStringLiteral("编辑")))
                    step(
                        screen, QStringLiteral("编辑"), [&] { edit->trigger(); }, depth);
                // After 编辑 the window or grid may be gone; false is returned then, and the caller
                // tells that from a closed cell by checking w and grid.
                return w && grid && cellOpen();
            };
            // What the operator left unsaved is put back by the screen's 取消.
            const auto putBack = [&] {
                // Open cell editors are discarded first. If the data set still edits, the screen's
                // 取消 runs, and ds->cancel() follows if that was not enough.
                framework::discardOpenEditors(window);
                if (!ds->isEditing())
                    return;
                grid->setFocus();
                if (QAction* cancel = actionOf(window, QStringLiteral("取消")))
                    step(
                        screen, QStringLiteral("取消"), [&] { cancel->trigger(); }, depth);
                if (w && ds->isEditing())
                    ds->cancel();
            };
            if (!openCell()) {
                if (!w || !grid)
                    return;
                continue;
            }
            const Field& field = ds->field(index);
            // Flag and invisible fields are skipped along with read-only and key ones.
            if (field.isReadOnly() || isKey(ds, field.name()) || field.isFlag() ||
                !field.isVisible())
                continue;
            const StoredRow stored(ds);
            const std::optional<QVariant> before = stored.read(field.name());
            if (!before)
                continue;
            const int type = before->typeId();
            // A value counts as a date by its type, or when its first ten characters parse as an
            // ISO yyyy-MM-dd date, as a date kept in text does.
            const bool isDate =
                type == QMetaType::QDate || type == QMetaType::QDateTime ||
                QDate::fromString(before->toString().left(10), Qt::ISODate).isValid();
            // Dates get dateFor, numeric fields numberFor, and the rest textFor with no box.
            std::optional<Expected> trial = isDate ? std::optional<Expected>(dateFor(*before))
                                            : field.isNumeric()
                                                ? std::optional<Expected>(numberFor(field, *before))
                                                : textFor(nullptr, *before);
            if (!trial)
                continue;
            CellTyping typing = CellTyping::Typed;
            const QString name =
                QStringLiteral("grid %1 column %2")
                    .arg(grid->objectName().isEmpty() ? ds->objectName() : grid->objectName(),
                         field.name());
            const size_t from = boxes_.shown().size();
            activate(window);
            step(
                screen, name,
                [&] { typing = typeIntoCell(grid, model->index(row, column), trial->typed); },
                depth);
            // typeIntoCell may choose from a list instead of typing. Chosen turns the trial into a
            // Changed one against the old value; NothingChosen expects the old text trimmed.
            // Either way the finding says another item was chosen.
            const bool chosen = typing != CellTyping::Typed;
            if (typing == CellTyping::Chosen)
                trial = Expected{Expected::Kind::Changed, QString(), *before};
            else if (typing == CellTyping::NothingChosen) // the stored value stays
                trial = Expected{Expected::Kind::Text, QString(), before->toString().trimmed()};
            if (!w || !grid)
                return;
            saveByKey(window, screen, name, depth);
            if (!w || !grid)
                return;
            const QStringList said = boxesFrom(boxes_, from);
            const std::optional<QVariant> after = stored.read(field.name());
            const bool refused = !said.isEmpty() && !saidSaved(said);
            if (after && !refused && !holds(*after, *trial))
                fault(screen, name,
                      QStringLiteral("%1 into the cell, Ctrl+S stored %2%3")
                          .arg(chosen ? QStringLiteral("another item chosen")
                                      : u'"' + trial->typed + QStringLiteral("\" typed"),
                               shown(*after),
                               saidSaved(said) ? QStringLiteral(" with \"保存成功\"")
                                               : QStringLiteral(" without a word")));
            // Put back before the numeric trial so it starts from an unedited row.
            putBack();
            if (!w || !grid)
                return;
            // A number the cell refuses is told once by each action that meets it (the Enter
            // that closed the cell, then the save), never more.
            if (field.isNumeric() && !chosen && openCell()) {
                const size_t at = boxes_.shown().size();
                step(
                    screen, name,
                    [&] { typeIntoCell(grid, model->index(row, column), QStringLiteral("2o")); },
                    depth);
                if (!w || !grid)
                    return;
                saveByKey(window, screen, name, depth);
                if (!w || !grid)
                    return;
                const QStringList told = boxesFrom(boxes_, at);
                // Counts how many answers repeat the first one. Enter and then the save answering
                // with the same text gives 2, which is allowed; a third makes a finding.
                if (!told.isEmpty() && told.count(told.at(0)) > 2)
                    fault(screen, name,
                          QStringLiteral("\"2o\" refused, then Ctrl+S: the refusal is told %1 "
                                         "times")
                              .arg(told.count(told.at(0))));
                putBack();
            }
            if (!w || !grid)
                return;
            // The value as found is rewritten after both trials, and refresh rereads it.
            stored.write(field.name(), *before);
            ds->refresh();
        }
    }
}

// Runs for dialogs only. A trial is typed into every writable box of one data set in Edit state,
// and the dialog's enabled 确定 or 保存 button is clicked. When no answer box appeared, or one said it
// saved, each stored value is compared with its trial. The values as found are written back
// whatever happened.
void ScreenWalker::typeAndConfirm(QWidget* window, const QString& screen, int depth) {
    if (!qobject_cast<QDialog*>(window))
        return;
    QPointer<QWidget> w(window);
    // The boxes of a saved row the dialog changes (a new row has no key to read it back by).
    struct Typed {
        QPointer<QWidget> box;
        QString field;
        QVariant before;
        Expected trial;
    };
    std::vector<Typed> typed;
    // changed is the first data set that yields a trial. Boxes of any other data set are skipped
    // after that, so one StoredRow reads all of them.
    DataSet* changed = nullptr;
    for (FieldBinding* b : bindingsOf(window)) {
        auto* box = qobject_cast<QWidget*>(b->parent());
        DataSet* ds = b->dataSet();
        const Field* field = ds->findField(b->fieldName());
        // ds is not null because bindingsOf keeps only bindings with a data set.
        if (!isOwned(window, box) || boxIsReadOnly(box) || !field || field->isReadOnly() ||
            isKey(ds, b->fieldName()) || ds->state() != framework::DataSetState::Edit ||
            (changed && ds != changed))
            continue;
        const std::optional<QVariant> before = StoredRow(ds).read(b->fieldName());
        if (!before)
            continue;
        if (const std::optional<Expected> trial = trialFor(box, *field, *before)) {
            changed = ds;
            typed.push_back({box, b->fieldName(), *before, *trial});
        }
    }
    if (!changed)
        return;
    const StoredRow row(changed);
    QPointer<QPushButton> ok;
    // When several buttons match, the last one found is clicked.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const QString text = button->text().remove(u'&').trimmed();
        if (isOwned(window, button) && button->isEnabled() &&
            (text == QStringLiteral("确定") || text == QStringLiteral("保存")))
            ok = button;
    }
    // With no button or no valid row the dialog is left before anything is typed.
    if (!ok || !row.isValid())
        return;
    // Taken before typing, so answers to the typing count with those to the click.
    const size_t from = boxes_.shown().size();
    for (const Typed& t : typed) {
        if (!w || !t.box)
            return;
        activate(window);
        step(
            screen, nameOf(t.box, t.field), [&] { typeInto(t.box, t.trial.typed); }, depth);
    }
    if (!w || !ok)
        return;
    const QString okText = ok->text().remove(u'&').trimmed();
    step(
        screen, okText, [&] { ok->click(); }, depth, true);
    const QStringList said = boxesFrom(boxes_, from);
    // An answer that does not say it saved is a refusal; then nothing is compared.
    if (said.isEmpty() || saidSaved(said)) {
        for (const Typed& t : typed) {
            const std::optional<QVariant> stored = row.read(t.field);
            if (stored && !holds(*stored, t.trial))
                fault(screen, t.box ? nameOf(t.box, t.field) : t.field,
                      QStringLiteral("%1 typed, %2 stored %3")
                          .arg(t.trial.typed.isEmpty() ? QStringLiteral("a change")
                                                       : u'"' + t.trial.typed + u'"',
                               okText, shown(*stored)));
        }
    }
    // Written back for every box, also after a refusal, since some values may already be stored.
    for (const Typed& t : typed)
        row.write(t.field, t.before);
}

} // namespace vadu::test::walk
