#include "framework/pages/CellEditDelegate.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pickers/DateTimeMaskEdit.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TypedCodePick.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPointer>

namespace vadu::framework {

namespace {

// What the editor showed when it opened, kept on the editor itself.
constexpr char kShownProperty[] = "vaduShownValue";

// The date that stands for an empty cell in a date editor (shown blank).
QDate noDate() {
    return QDate(1900, 1, 1);
}

QAbstractItemView* viewOf(const QWidget* editor) {
    const QWidget* viewport = editor ? editor->parentWidget() : nullptr;
    return viewport ? qobject_cast<QAbstractItemView*>(viewport->parentWidget()) : nullptr;
}

bool isRowKey(const QKeyEvent* key) {
    return (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
           !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

bool isLeavingKey(const QKeyEvent* key) {
    switch (key->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return isRowKey(key);
    }
}

constexpr char kMomentFormat[] = "yyyy-MM-dd HH:mm";

// A stored moment: a date-time value, or text with or without seconds.
QDateTime cellMoment(const QVariant& value) {
    const QDateTime read = db::readDateTime(value);
    if (read.isValid() || value.isNull())
        return read;
    return QDateTime::fromString(value.toString().trimmed(), QLatin1String(kMomentFormat));
}

// A date-time editor's text holds nothing (blanks only): the cell is emptied.
bool isBlankMoment(const DateTimeMaskEdit* edit) {
    return typedDateIsEmpty(edit->text());
}

// The refusal of a typed date or moment the editor holds, or empty.
QString typedRefusal(const QWidget* editor) {
    if (const auto* date = qobject_cast<const EntryDateEdit*>(editor);
        date && date->hasRefusedText())
        return refusedDateText(date->text());
    if (const auto* moment = qobject_cast<const DateTimeMaskEdit*>(editor);
        moment && moment->hasRefusedText())
        return refusedMomentText(moment->text());
    return {};
}

} // namespace

CellEditDelegate::CellEditDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    if (dateColumns_.contains(index.column())) {
        auto* edit = new EntryDateEdit(parent);
        edit->setMinimumDate(noDate());
        edit->setSpecialValueText(QStringLiteral(" "));
        return edit;
    }
    if (isDateTime(index.column()))
        return new DateTimeMaskEdit(parent);
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && maxLengths_.contains(index.column()))
        line->setMaxLength(maxLengths_.value(index.column()));
    if (line && pickColumns_.contains(index.column())) {
        QAction* icon = addPickIcon(line);
        icon->setToolTip(QStringLiteral("选择"));
        const CellPick pick = pickColumns_.value(index.column()).pick;
        QObject::connect(icon, &QAction::triggered, line, [line, pick] {
            if (const std::optional<QString> code = pick())
                line->setText(*code);
        });
        // The typed code is looked up when the editor is committed (setModelData), which
        // comes before the editor loses the focus.
        keepTypedCode(line);
    }
    return editor;
}

void CellEditDelegate::setPickColumn(int column, CellPick pick, CellRefusal refusal) {
    pickColumns_.insert(column, {std::move(pick), std::move(refusal)});
}

bool CellEditDelegate::takeTypedCode(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    const auto column = pickColumns_.constFind(index.column());
    if (!line || column == pickColumns_.cend())
        return true;
    const QString typed = line->text();
    const QString code = typed.trimmed();
    if (code.isEmpty())
        return true;
    // The pick fills the row being edited: a dataset's row is put into edit first, as
    // writing the cell would.
    if (auto* own = qobject_cast<DataSetModel*>(model); own && own->dataSet()) {
        DataSet* rows = own->dataSet();
        if ((rows->currentRow() != index.row() && !rows->moveTo(index.row())) ||
            (!rows->isEditing() && !rows->edit()))
            return true; // the dataset told why it cannot be edited
    }
    std::optional<QString> picked;
    TypedCodeLookup::Outcome outcome;
    {
        const TypedCodeLookup lookup(code);
        picked = column->pick();
        outcome = lookup.outcome();
    }
    if (outcome == TypedCodeLookup::Outcome::Found) {
        model->setData(index, picked.value_or(code), Qt::EditRole);
        return true;
    }
    if (outcome == TypedCodeLookup::Outcome::NotAsked) {
        writeFromEditor(editor, model, index); // no list now: written as typed
        return true;
    }
    QString refusal;
    try {
        if (column->refusal)
            refusal = column->refusal(code);
    } catch (const db::DbError&) {
        // The box's own message: the page's action reads the cell again and shows the error.
    }
    if (refusal.isEmpty())
        refusal = QStringLiteral("[%1]不存在,请查证!").arg(code);
    if (auto* own = qobject_cast<DataSetModel*>(model)) {
        own->refuseTypedText(index, typed, refusal);
        return false;
    }
    // A plain item grid keeps the typed text in the cell, for the page's own check to refuse
    // again; the refusal is told once the editor has closed, then the cell opens again.
    model->setData(index, typed, Qt::EditRole);
    auto* view = editor->parentWidget()
                     ? qobject_cast<QAbstractItemView*>(editor->parentWidget()->parentWidget())
                     : nullptr;
    QPointer<QAbstractItemView> shown(view);
    const QPersistentModelIndex cell(index);
    QMetaObject::invokeMethod(
        view ? static_cast<QObject*>(view) : qApp,
        [shown, cell, typed, refusal] {
            ShowInfoMsg(refusal);
            if (!shown || !cell.isValid())
                return;
            shown->setCurrentIndex(cell);
            shown->edit(cell);
            if (auto* again = qobject_cast<QLineEdit*>(shown->indexWidget(cell))) {
                again->setText(typed);
                again->setFocus();
            }
        },
        Qt::QueuedConnection);
    return false;
}

QVariant CellEditDelegate::editorValue(const QWidget* editor) {
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(editor))
        return spin->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentText();
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    const QMetaProperty user = editor->metaObject()->userProperty();
    return user.isValid() ? user.read(editor) : QVariant();
}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    showInEditor(editor, index);
    editor->setProperty(kShownProperty, editorValue(editor));
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
    // A refused date or moment is never read as the value the box had before it: the grid
    // tells the refusal and opens the cell again with the text.
    if (auto* date = qobject_cast<EntryDateEdit*>(editor))
        date->readTypedText();
    if (const QString refusal = typedRefusal(editor); !refusal.isEmpty()) {
        if (auto* own = qobject_cast<DataSetModel*>(model))
            own->refuseTypedText(index, editorValue(editor).toString(), refusal);
        return;
    }
    const QVariant shown = editor->property(kShownProperty);
    if (shown.isValid() && editorValue(editor) == shown)
        return;
    if (pickColumns_.contains(index.column())) {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && !line->text().trimmed().isEmpty()) {
            takeTypedCode(editor, model, index);
            return;
        }
    }
    writeFromEditor(editor, model, index);
}

void CellEditDelegate::showInEditor(QWidget* editor, const QModelIndex& index) const {
    if (auto* edit = qobject_cast<EntryDateEdit*>(editor);
        edit && dateColumns_.contains(index.column())) {
        const QDate date = db::readDate(index.data(Qt::EditRole));
        edit->setDate(date.isValid() ? date : noDate());
        return;
    }
    if (auto* edit = qobject_cast<DateTimeMaskEdit*>(editor); edit && isDateTime(index.column())) {
        const QDateTime moment = cellMoment(index.data(Qt::EditRole));
        edit->setText(moment.isValid() ? moment.toString(QLatin1String(kMomentFormat)) : QString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellEditDelegate::writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const {
    if (auto* edit = qobject_cast<EntryDateEdit*>(editor);
        edit && dateColumns_.contains(index.column())) {
        const QDate date = edit->date();
        model->setData(index, date == noDate() ? QVariant() : QVariant(date), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<DateTimeMaskEdit*>(editor); edit && isDateTime(index.column())) {
        // The cell keeps its kind of value: a date-time stays one, text stays text.
        const bool asDateTime = index.data(Qt::EditRole).metaType().id() == QMetaType::QDateTime;
        const QVariant moment =
            isBlankMoment(edit) ? QVariant()
            : asDateTime        ? QVariant(edit->moment())
                                : QVariant(edit->moment().toString(QLatin1String(kMomentFormat)));
        model->setData(index, moment, Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool CellEditDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor)
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::FocusOut) {
        // A message box (the editor's own refusal of a typed date, say) takes the focus for
        // a moment: the editor stays open with what it holds. The box is not always known
        // as the modal window yet when its activation takes the focus, so the focus going
        // to another window is enough: committing then would tell a refused date twice.
        QWidget* modal = QApplication::activeModalWidget();
        const bool toAnotherWindow =
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if ((modal && !editor->isAncestorOf(modal)) || toAnotherWindow)
            return false;
    }
    if (event->type() == QEvent::Wheel &&
        (qobject_cast<QComboBox*>(editor) || qobject_cast<QAbstractSpinBox*>(editor))) {
        // A drop-down or date box would step its value under the pointer: the wheel scrolls
        // the grid instead, and the cell keeps what the clerk chose or typed.
        if (QAbstractItemView* view = viewOf(editor))
            QCoreApplication::sendEvent(view->viewport(), event);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (isLeavingKey(key)) {
        // A refused date is said again; the key goes nowhere (a Tab or Enter would otherwise
        // close the cell, Up or Down leave the row).
        if (auto* date = qobject_cast<EntryDateEdit*>(editor); date && date->hasRefusedText()) {
            date->refuseKeptText();
            return true;
        }
    }
    if (isRowKey(key)) {
        // Up and Down are the grid's: the view commits the editor and moves the row.
        if (QAbstractItemView* view = viewOf(editor)) {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(view, &copy);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace vadu::framework
