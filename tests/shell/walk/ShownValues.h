#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace vadu::framework {
class Field;
class FieldBinding;
} // namespace vadu::framework

namespace vadu::test::walk {

// Something a screen shows wrongly: the widget (a grid column, a footer cell, a box) and what.
struct Finding {
    QString widget;
    QString what;
};

// Whether a field holds money, whose every cell, box and footer must show two decimals.
bool shownAsMoney(const framework::Field& field);
// Whether a shown field holds floating numbers that nothing says how to show (money, a price,
// a quantity...): each such column of a grid is a finding. No field is told so yet.
bool lacksKind(const framework::Field& field);
// Whether the number a text shows (its last number, after any caption such as "合计：")
// reads as money of `field`: two decimals, up to the field's own where it keeps more (a
// price kept to four); never an exponent.
bool readsAsMoney(const QString& text, const framework::Field& field);

// Every money value shown in `window` (its grids' cells, their footers, its bound boxes) that
// does not read as money; widgets of other windows (dialogs owned by it) are left to them.
std::vector<Finding> moneyNotShownAsMoney(QWidget* window);

// The bindings of the boxes of `window` (not those of windows it owns).
std::vector<framework::FieldBinding*> bindingsOf(QWidget* window);
// The bindings of the boxes inside `page`, a page shown in a tab of the main window.
std::vector<framework::FieldBinding*> bindingsIn(QWidget* page);
// Whether the operator can change a box: not read-only, enabled.
bool boxIsReadOnly(const QWidget* box);
// A name for a box in the walk's findings: its caption beside it, its field and its object
// name where it has one.
QString nameOf(const QWidget* box, const QString& field = {});

} // namespace vadu::test::walk
