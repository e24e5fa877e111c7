#pragma once

// What the walk types into boxes and cells, and how it reads what a save answered: shared by
// the typing trials and the grid moves.

#include "StoredValues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QWidget;

namespace vadu {
class ScriptedMessages;
}

namespace vadu::framework {
class DataSet;
class Field;
} // namespace vadu::framework

namespace vadu::test::walk {

// A date no calendar has; typed whole it must be refused and never saved.
extern const QString kImpossibleDate;
// A date typed whole into date boxes and cells, and another for a box that holds it.
extern const QString kDay;
extern const QString kOtherDay;

bool isOwned(const QWidget* window, const QWidget* w);
bool isDateBox(const QWidget* box);
// The number to type into a box or cell of a numeric field: as many decimals as its kind
// keeps (an amount with cents), never the value it holds.
Expected numberFor(const framework::Field& field, const QVariant& before);
Expected dateFor(const QVariant& before);
// A text that differs from what the field holds and fits the box: "W2", or "W3".
std::optional<Expected> textFor(const QLineEdit* edit, const QVariant& before);
// What to type into a bound box and what its column must then hold; nothing for a box the
// walk does not type into.
std::optional<Expected> trialFor(const QWidget* box, const framework::Field& field,
                                 const QVariant& before);
// Types as the operator does: the box's text selected, then the keys.
void typeInto(QWidget* box, const QString& text);
// Types into a cell of a grid as the operator does: the cell made current with no editor
// open, then the keys where the focus is: the first opens the cell's editor, the rest go to
// it, Enter ends it. A cell that opens a drop-down gets another of its items instead, where
// it has another: Chosen then, or NothingChosen where it has no other.
enum class CellTyping { Typed, Chosen, NothingChosen };
CellTyping typeIntoCell(QAbstractItemView* grid, const QModelIndex& cell, const QString& text);
// Empties the date box `box` by its keys, puts the focus on another text box of its window
// (as the clerk clicks into one) and drops `text` onto the middle of `box`, as a drag from
// another window ends there.
void dropOntoEmptied(QWidget* box, const QString& text);
// Where keys typed into `window` go: its focus widget, or the window.
QWidget* keyTarget(QWidget* window);
// The texts of the boxes shown from `from` on.
QStringList boxesFrom(const ScriptedMessages& boxes, size_t from);
bool saidSaved(const QStringList& texts);
bool isKey(const framework::DataSet* ds, const QString& field);

} // namespace vadu::test::walk
