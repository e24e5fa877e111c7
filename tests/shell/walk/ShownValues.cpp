/*
 * Checks how a window shows money, and names boxes for the walk's findings. moneyNotShownAsMoney
 * walks the window's grids, their footers and its bound line edits, and gives each money text to
 * readsAsMoney, which judges only the last number in it. Only widgets whose own window is this one
 * and that are visible in it are checked. nameOf builds a box's name from the nearest label left
 * of it on its line, then its field or object name, else its class name.
 */
#include "ShownValues.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/Field.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pages/GridFooter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>

namespace vadu::test::walk {

using framework::DataGrid;
using framework::Field;
using framework::FieldBinding;

bool shownAsMoney(const Field& field) {
    return field.isMoney();
}

bool lacksKind(const Field& field) {
    return field.isShownFloatWithoutKind();
}

// The last match is judged, so a caption or an earlier number does not count. Capture 1 holds the
// decimals and capture 2 any exponent. For "total 1,234.50" the match 1,234.50 has two decimals
// and passes. "12.5", "12" and "1.2e3" fail. With four field decimals "3.1416" passes and
// "3.14159" fails.
bool readsAsMoney(const QString& text, const Field& field) {
    static const QRegularExpression number(
        QStringLiteral("-?[0-9][0-9,]*(?:\\.([0-9]+))?([eE][-+]?[0-9]+)?"));
    QRegularExpressionMatch last;
    for (auto it = number.globalMatch(text); it.hasNext();)
        last = it.next();
    if (!last.hasMatch())
        return false;
    if (!last.captured(2).isEmpty())
        return false;
    const qsizetype decimals = last.captured(1).size();
    return decimals >= 2 && decimals <= std::max(2, field.decimals());
}

namespace {

// A widget belongs to the window when its top-level window is that window and it would be visible
// once the window is shown; a dialog's widgets have another window.
bool ownedBy(const QWidget* w, const QWidget* window) {
    return w->window() == window && w->isVisibleTo(window);
}

QString gridName(const DataGrid* grid) {
    const QString ds = grid->dataSet() ? grid->dataSet()->objectName() : QString();
    return QStringLiteral("grid %1").arg(grid->objectName().isEmpty() ? ds : grid->objectName());
}

// Reports each visible column whose field lacksKind. For a money column, the first non-empty cell
// that does not read as money is reported, and only that one.
void checkGrid(const DataGrid* grid, std::vector<Finding>& found) {
    const framework::DataSetModel* model = grid->dataModel();
    framework::DataSet* ds = grid->dataSet();
    if (!model || !ds || !ds->isActive())
        return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int index = model->fieldIndexOfColumn(column);
        if (index < 0 || grid->isColumnHidden(column))
            continue;
        const Field& field = ds->field(index);
        if (lacksKind(field))
            found.push_back({gridName(grid) + QStringLiteral(" column ") + field.name(),
                             QStringLiteral("floating numbers shown without a kind")});
        if (!shownAsMoney(field))
            continue;
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->data(model->index(row, column)).toString();
            if (!text.isEmpty() && !readsAsMoney(text, field)) {
                found.push_back({gridName(grid) + QStringLiteral(" column ") + field.name(),
                                 QStringLiteral("money cell shows \"%1\"").arg(text)});
                break;
            }
        }
    }
}

// Each footer cell is judged by its first field. Cells without fields or text are skipped, as are
// footers whose grid is not a DataGrid or whose data set is closed.
void checkFooter(const framework::GridFooter* footer, std::vector<Finding>& found) {
    const auto* grid = qobject_cast<const DataGrid*>(footer->grid());
    if (!grid || !grid->dataSet() || !grid->dataSet()->isActive())
        return;
    for (const auto& cell : footer->cells()) {
        if (cell.fields.isEmpty() || cell.text.isEmpty())
            continue;
        const Field* field = grid->dataSet()->findField(cell.fields.first());
        if (field && shownAsMoney(*field) && !readsAsMoney(cell.text, *field))
            found.push_back({gridName(grid) + QStringLiteral(" footer ") + field->name(),
                             QStringLiteral("money total shows \"%1\"").arg(cell.text)});
    }
}

} // namespace

// A binding is kept when its parent is a widget whose window is this window and it has a data set;
// visibility is not checked.
std::vector<FieldBinding*> bindingsOf(QWidget* window) {
    std::vector<FieldBinding*> bindings;
    for (FieldBinding* b : window->findChildren<FieldBinding*>()) {
        auto* box = qobject_cast<QWidget*>(b->parent());
        if (box && box->window() == window && b->dataSet())
            bindings.push_back(b);
    }
    return bindings;
}

// Unlike bindingsOf, the box's window is not compared, so every widget-parented binding with a
// data set below the page is kept.
std::vector<FieldBinding*> bindingsIn(QWidget* page) {
    std::vector<FieldBinding*> bindings;
    for (FieldBinding* b : page->findChildren<FieldBinding*>())
        if (qobject_cast<QWidget*>(b->parent()) && b->dataSet())
            bindings.push_back(b);
    return bindings;
}

std::vector<Finding> moneyNotShownAsMoney(QWidget* window) {
    std::vector<Finding> found;
    for (const DataGrid* grid : window->findChildren<DataGrid*>())
        if (ownedBy(grid, window))
            checkGrid(grid, found);
    for (const framework::GridFooter* footer : window->findChildren<framework::GridFooter*>())
        if (ownedBy(footer, window))
            checkFooter(footer, found);
    // Empty boxes and the box with the focus are skipped.
    for (FieldBinding* b : bindingsOf(window)) {
        auto* edit = qobject_cast<QLineEdit*>(b->parent());
        const Field* field = b->dataSet()->findField(b->fieldName());
        if (!edit || !field || !ownedBy(edit, window) || !shownAsMoney(*field) ||
            edit->text().isEmpty() || edit->hasFocus())
            continue;
        if (!readsAsMoney(edit->text(), *field))
            found.push_back({nameOf(edit, field->name()),
                             QStringLiteral("money box shows \"%1\"").arg(edit->text())});
    }
    return found;
}

namespace {

// A label's text without its markup (the red mark of a required box), '&' and colon.
QString plainCaption(QString text) {
    // Example: "<font color=red>*</font>&Amount：" loses its tags, then '&' and '*', giving
    // "Amount：", and the trailing full-width colon is chopped to "Amount".
    static const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    text.remove(markup).remove(u'&').remove(u'*');
    text = text.trimmed();
    while (text.endsWith(u':') || text.endsWith(u'：'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

// A disabled widget of any kind counts as read-only; other kinds, such as combo boxes and check
// boxes, are judged by enabled state alone.
bool boxIsReadOnly(const QWidget* box) {
    if (!box->isEnabled())
        return true;
    if (const auto* e = qobject_cast<const QLineEdit*>(box))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QPlainTextEdit*>(box))
        return e->isReadOnly();
    if (const auto* e = qobject_cast<const QAbstractSpinBox*>(box))
        return e->isReadOnly();
    return false;
}

QString nameOf(const QWidget* box, const QString& field) {
    // The caption is the label that ends nearest to the box's left on its line.
    const QWidget* window = box->window();
    // A "…" button sits at the end of its box: the caption is left of the pair.
    const QWidget* pair = box;
    // A button inside a parent narrower than 500 pixels is named by its parent's position, so the
    // label left of the pair is found.
    if (qobject_cast<const QAbstractButton*>(box) && box->parentWidget() &&
        box->parentWidget() != window && box->parentWidget()->width() < 500)
        pair = box->parentWidget();
    const QRect at(pair->mapTo(window, QPoint(0, 0)), pair->size());
    const QLabel* caption = nullptr;
    int captionRight = -1;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->window() != window || !label->isVisibleTo(window) || label->text().isEmpty())
            continue;
        const QRect l(label->mapTo(window, QPoint(0, 0)), label->size());
        // Same line means the label and the box overlap vertically. The chosen label ends at most
        // 2 pixels past the box's left edge and less than 120 pixels before it, and it is the one
        // ending furthest right.
        const bool sameLine = l.top() < at.bottom() && l.bottom() > at.top();
        if (sameLine && l.right() <= at.left() + 2 && l.right() > captionRight &&
            at.left() - l.right() < 120) {
            caption = label;
            captionRight = l.right();
        }
    }
    QStringList parts;
    if (caption)
        parts << plainCaption(caption->text());
    if (!field.isEmpty())
        parts << QStringLiteral("[%1]").arg(field);
    else if (!box->objectName().isEmpty())
        parts << QStringLiteral("(%1)").arg(box->objectName());
    // Without a caption, a field or an object name, the class name alone is used, such as
    // "QLineEdit".
    if (parts.isEmpty())
        parts << QString::fromLatin1(box->metaObject()->className());
    return parts.join(u' ');
}

} // namespace vadu::test::walk
