#pragma once

#include <QString>
#include <functional>
#include <optional>

class QAbstractButton;
class QAction;
class QLineEdit;
class QWidget;

namespace vadu::framework {

class DataSet;

// A code typed into a box is a pick from the box's list. While a typed code is looked up, the
// pick list that the box's "…" button opens is not shown: it picks the row whose code (the
// first column it gives) is the typed code, and the button's own handler then fills what a pick
// fills, so the names, prices and the arithmetic that follows them are the pick's. One lookup
// per scope: a second list the handler opens is shown as usual.
class TypedCodeLookup {
public:
    enum class Outcome {
        NotAsked, // the handler opened no list (not editing, or a picker of another kind)
        Found,
        NotFound,
    };

    explicit TypedCodeLookup(QString code);
    ~TypedCodeLookup();
    TypedCodeLookup(const TypedCodeLookup&) = delete;
    TypedCodeLookup& operator=(const TypedCodeLookup&) = delete;

    Outcome outcome() const { return outcome_; }

    // The lookup a pick list answers instead of showing itself, nullptr when none is pending.
    static TypedCodeLookup* pending();
    // The row of `rows` whose value at `column`, trimmed, is exactly the typed code (letters
    // in their case), -1 when none; the lookup is used up.
    int rowOf(DataSet& rows, int column);
    // The typed code, trimmed: for a list that looks it up by its own query (a search window)
    // before it answers by rowOf.
    QString code() const;

private:
    QString code_;
    Outcome outcome_ = Outcome::NotAsked;
    TypedCodeLookup* outer_;
    bool used_ = false;
};

// Makes a code typed into `edit` a pick by `button`: when the clerk leaves the box or presses
// Enter after typing, the button's handler runs with the typed code looked up in its list
// (TypedCodeLookup). A code the list does not offer is refused with "[code]不存在,请查证!", kept
// as typed and marked, and the focus goes back to the box; every action that reads the page
// (takeTypedInput) refuses it again until it is mended. A box that is read-only, or whose
// button is hidden or disabled, is left alone. openPickerByKeys binds every code box so.
void pickByTypedCode(QLineEdit* edit, QAbstractButton* button);
// The same for a pick icon inside the box: the icon is triggered while it is shown and enabled.
void pickByTypedCode(QLineEdit* edit, QAction* icon);

// Leaves a code typed into `edit` as typed: its button opens something else than a pick list
// of codes (a dialog of its own, a generated number), or the box takes new codes.
void keepTypedCode(QLineEdit* edit);

// The page's own message for a code the list of `edit` does not offer ("%1" is the code).
void refuseTypedCodeAs(QLineEdit* edit, const QString& refusal);

// The page's own message for a code the list of `edit` does not offer, worked out from the code
// (a wristband in use, a stopped venue); an empty answer, or a database error while it is
// worked out, leaves the box's message.
void refuseTypedCodeBy(QLineEdit* edit, std::function<QString(const QString& code)> refusal);

// How a text typed into `edit` names a code of its list (a wristband's chip number read as the
// wristband's code): the lookup is for the answer; an empty answer, or a database error while
// it is worked out, looks the text up as typed.
void readTypedCodeBy(QLineEdit* edit, std::function<QString(const QString& typed)> codeOf);

// Whether `edit` keeps what is typed into it (keepTypedCode).
bool keepsTypedCode(const QLineEdit* edit);

// Takes the typed code in the box that has the focus inside `form` as leaving it would, then
// finds a box inside `form` that keeps a refused code: it is told again and takes the focus
// (on its tab, brought to the front; a box in a closed panel is read when the panel is
// shown). False when a code was refused.
bool takeTypedCodes(QWidget* form);

} // namespace vadu::framework
