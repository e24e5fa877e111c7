#include "WalkTyping.h"
#include "framework/pickers/EntryDateEdit.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/Field.h"
#include "support/TextDrops.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace vadu::test::walk {

using framework::DataSet;
using framework::Field;

// A date no calendar has; typed whole it must be refused and never saved.
const QString kImpossibleDate = QStringLiteral("2023-02-29");
// A date typed whole into date boxes and cells.
const QString kDay = QStringLiteral("2024-03-05");
const QString kOtherDay = QStringLiteral("2024-03-06");

bool isOwned(const QWidget* window, const QWidget* w) {
    return w && w->window() == window && w->isVisible();
}

bool isDateBox(const QWidget* box) {
    return qobject_cast<const framework::EntryDateEdit*>(box) != nullptr;
}

// The number to type into a box or cell of a numeric field: as many decimals as its kind
// keeps (an amount with cents), never the value it holds.
Expected numberFor(const Field& field, const QVariant& before) {
    const int decimals = std::min(field.decimals(), 2);
    QString typed = decimals >= 2   ? QStringLiteral("12.34")
                    : decimals == 1 ? QStringLiteral("12.3")
                                    : QStringLiteral("12");
    if (std::abs(before.toDouble() - typed.toDouble()) < 1e-9)
        typed.replace(0, 1, u'2');
    return {Expected::Kind::Number, typed, typed.toDouble()};
}

Expected dateFor(const QVariant& before) {
    const QString day =
        before.toString().startsWith(kDay) || (before.typeId() == QMetaType::QDate &&
                                               before.toDate().toString(Qt::ISODate) == kDay)
            ? kOtherDay
            : kDay;
    return {Expected::Kind::Date, day, day};
}

// A text that differs from what the field holds and fits the box: "W2", or "W3".
std::optional<Expected> textFor(const QLineEdit* edit, const QVariant& before) {
    QString typed = QStringLiteral("W2");
    if (before.toString().trimmed() == typed)
        typed = QStringLiteral("W3");
    if (edit) {
        if (edit->maxLength() < typed.size() || !edit->inputMask().isEmpty())
            return std::nullopt;
        if (const QValidator* v = edit->validator()) {
            QString probe = typed;
            int at = 0;
            if (v->validate(probe, at) != QValidator::Acceptable)
                return std::nullopt;
        }
    }
    return Expected{Expected::Kind::Text, typed, typed};
}

// What to type into a bound box and what its column must then hold; nothing for a box the
// walk does not type into.
std::optional<Expected> trialFor(const QWidget* box, const Field& field, const QVariant& before) {
    if (isDateBox(box))
        return dateFor(before);
    if (qobject_cast<const QCheckBox*>(box) || qobject_cast<const QComboBox*>(box))
        return Expected{Expected::Kind::Changed, QString(), before};
    if (qobject_cast<const QPlainTextEdit*>(box))
        return textFor(nullptr, before);
    const auto* edit = qobject_cast<const QLineEdit*>(box);
    if (!edit)
        return std::nullopt;
    if (edit->echoMode() != QLineEdit::Normal) {
        // A password is stored in its own form: only that it changed tells.
        if (edit->maxLength() < 4)
            return std::nullopt;
        return Expected{Expected::Kind::Changed, QStringLiteral("w2x9"), before};
    }
    if (field.isNumeric())
        return numberFor(field, before);
    return textFor(edit, before);
}

// Types as the operator does: the box's text selected, then the keys.
void typeInto(QWidget* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    if (auto* check = qobject_cast<QCheckBox*>(box)) {
        QTest::keyClick(check, Qt::Key_Space);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(box)) {
        QTest::keyClick(combo,
                        combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
        return;
    }
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Types into a cell of a grid as the operator does: the cell made current with no editor
// open, then the keys where the focus is: the first opens the cell's editor, the rest go to
// it, Enter ends it. A cell that opens a drop-down gets another of its items instead, where
// it has another.
CellTyping typeIntoCell(QAbstractItemView* grid, const QModelIndex& cell, const QString& text) {
    framework::discardOpenEditors(grid->window());
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClicks(focus ? focus : grid, text.left(1));
    QWidget* editor = QApplication::focusWidget();
    const bool opened = editor && editor != grid;
    auto* choice = qobject_cast<QComboBox*>(editor);
    const int shown = choice ? choice->currentIndex() : -1;
    // Up and Down leave a grid cell for another row; Page Down and Page Up step a drop-down.
    if (choice)
        QTest::keyClick(choice, choice->currentIndex() + 1 < choice->count() ? Qt::Key_PageDown
                                                                             : Qt::Key_PageUp);
    else
        QTest::keyClicks(opened ? editor : grid, text.mid(1));
    const int picked = choice ? choice->currentIndex() : -1; // the editor goes with Enter
    if (opened && QApplication::focusWidget())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor commits once the view has closed it, and a refusal is told after that.
    for (int round = 0; round < 3; ++round)
        QApplication::processEvents();
    if (!choice) // the pointer only: the editor is gone
        return CellTyping::Typed;
    // A drop-down with no other item to choose stays as it showed, and writes nothing.
    return shown != picked ? CellTyping::Chosen : CellTyping::NothingChosen;
}

namespace {

// Another box of the window for the focus while a date is dropped onto `box`, as the clerk
// clicks into one before dragging: a text box that takes typing and is no date box. Nothing
// has the focus when the window has none.
void focusAnotherBox(QWidget* box) {
    for (QLineEdit* other : box->window()->findChildren<QLineEdit*>()) {
        if (other != box && !qobject_cast<framework::EntryDateEdit*>(other) && other->isVisible() &&
            other->isEnabled() && !other->isReadOnly() && (other->focusPolicy() & Qt::ClickFocus)) {
            other->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            return;
        }
    }
    box->clearFocus();
    QApplication::processEvents();
}

} // namespace

void dropOntoEmptied(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    focusAnotherBox(box);
    test::dropText(box, text);
    QApplication::processEvents();
}

QWidget* keyTarget(QWidget* window) {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window ? focus : window;
}

// The texts of the boxes shown from `from` on.
QStringList boxesFrom(const ScriptedMessages& boxes, size_t from) {
    QStringList texts;
    for (size_t i = from; i < boxes.shown().size(); ++i)
        texts << boxes.shown()[i].text;
    return texts;
}

bool saidSaved(const QStringList& texts) {
    for (const QString& t : texts)
        if (t.startsWith(QStringLiteral("保存成功")))
            return true;
    return false;
}

bool isKey(const DataSet* ds, const QString& field) {
    return ds->keyFields().contains(field, Qt::CaseInsensitive);
}

} // namespace vadu::test::walk
