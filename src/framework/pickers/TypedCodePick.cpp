#include "framework/pickers/TypedCodePick.h"

#include "db/DbError.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/RefusedMark.h"
#include "framework/screens/ShowOnTabs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace vadu::framework {

namespace {

TypedCodeLookup* current = nullptr;

// The binding of one code box to what opens its pick list: a "…" button beside it, or a pick
// icon inside it (an action at its trailing end).
class TypedCodeBinding : public QObject {
public:
    TypedCodeBinding(QLineEdit* edit, QAbstractButton* button, QAction* icon)
        : QObject(edit), edit_(edit), button_(button), icon_(icon) {
        // A text put in by the program (a pick, a loaded row, a cancel) is no typed code. The
        // clerk's keys signal textEdited next to textChanged, with the same text.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            typed_ = true;
            edited_ = text;
        });
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            if (text == edited_)
                return;
            typed_ = false;
            setRefused(false);
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { take(); });
        edit->installEventFilter(this);
    }

    void keep() { kept_ = true; }
    bool kept() const { return kept_; }
    void setRefusal(QString refusal) { refusal_ = std::move(refusal); }
    void setRefusalOf(std::function<QString(const QString&)> refusal) {
        refusalOf_ = std::move(refusal);
    }
    void setCodeOf(std::function<QString(const QString&)> codeOf) { codeOf_ = std::move(codeOf); }
    bool refused() const { return !kept_ && refused_; }
    bool typedSinceLookup() const { return !kept_ && typed_; }

    // Looks the typed code up, if one was typed since the last lookup; false when refused.
    bool take() {
        if (kept_ || busy_ || !typed_ || !edit_ || (!button_ && !icon_))
            return !refused();
        typed_ = false;
        const QString code = edit_->text().trimmed();
        if (code.isEmpty() || edit_->isReadOnly() || !edit_->isEnabled() || !canOpen()) {
            setRefused(false);
            return true;
        }
        TypedCodeLookup::Outcome outcome;
        busy_ = true;
        {
            const TypedCodeLookup lookup(codeToLookUp(code));
            open();
            outcome = lookup.outcome();
        }
        busy_ = false;
        if (!edit_)
            return true;
        if (outcome != TypedCodeLookup::Outcome::NotFound) {
            setRefused(false);
            return true;
        }
        setRefused(true);
        tell();
        return false;
    }

    // Tells the refusal and gives the box the focus, the text kept with the caret at its end.
    void tell() {
        if (!edit_)
            return;
        const QPointer<QLineEdit> edit = edit_;
        const QString code = edit->text().trimmed();
        busy_ = true;
        QString text;
        try {
            if (refusalOf_)
                text = refusalOf_(code);
        } catch (const db::DbError&) {
            // The box's own message: the page's action reads the code again and shows the
            // database's error.
        }
        if (text.isEmpty())
            text = refusal_.arg(code);
        ShowInfoMsg(text);
        busy_ = false;
        if (!edit)
            return;
        showOnTabs(edit);
        edit->setFocus();
        edit->deselect();
        edit->end(false);
    }

protected:
    // Enter looks the code up before the page sees the key: a refused code keeps the focus
    // (the page's Enter would go on to the next box).
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == edit_ && typedSinceLookup()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !take())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool canOpen() const {
        if (button_)
            return !button_->isHidden() && button_->isEnabled();
        return icon_ && icon_->isVisible() && icon_->isEnabled();
    }
    void open() {
        if (button_)
            button_->click();
        else if (icon_)
            icon_->trigger();
    }

    QString codeToLookUp(const QString& typed) const {
        if (!codeOf_)
            return typed;
        QString code;
        try {
            code = codeOf_(typed).trimmed();
        } catch (const db::DbError&) {
            // Looked up as typed: the action that reads the box shows the database's error.
        }
        return code.isEmpty() ? typed : code;
    }

    void setRefused(bool refused) {
        refused_ = refused;
        markRefused(edit_, refused);
    }

    QPointer<QLineEdit> edit_;
    QPointer<QAbstractButton> button_;
    QPointer<QAction> icon_;
    bool typed_ = false;
    QString edited_; // the text the clerk's last key left
    bool refused_ = false;
    bool busy_ = false;
    bool kept_ = false;
    QString refusal_ = QStringLiteral("[%1]不存在,请查证!");
    std::function<QString(const QString&)> refusalOf_;
    std::function<QString(const QString&)> codeOf_;
};

const char* const kBindingProperty = "vaduTypedCode";

TypedCodeBinding* bindingOf(const QLineEdit* edit) {
    return edit ? static_cast<TypedCodeBinding*>(edit->property(kBindingProperty).value<QObject*>())
                : nullptr;
}

} // namespace

TypedCodeLookup::TypedCodeLookup(QString code) : code_(std::move(code)), outer_(current) {
    current = this;
}

TypedCodeLookup::~TypedCodeLookup() {
    if (current == this)
        current = outer_;
}

TypedCodeLookup* TypedCodeLookup::pending() {
    return current && !current->used_ ? current : nullptr;
}

int TypedCodeLookup::rowOf(DataSet& rows, int column) {
    used_ = true;
    outcome_ = Outcome::NotFound;
    rows.fetchAll();
    // Codes are compared exactly: "e1" is not the code E1, whatever else the list offers.
    const QString code = code_.trimmed();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rows.valueAt(row, column).toString().trimmed() == code) {
            outcome_ = Outcome::Found;
            return row;
        }
    }
    return -1;
}

namespace {

void bind(QLineEdit* edit, QAbstractButton* button, QAction* icon) {
    if (!bindingOf(edit))
        edit->setProperty(kBindingProperty,
                          QVariant::fromValue<QObject*>(new TypedCodeBinding(edit, button, icon)));
}

} // namespace

void pickByTypedCode(QLineEdit* edit, QAbstractButton* button) {
    bind(edit, button, nullptr);
}

void pickByTypedCode(QLineEdit* edit, QAction* icon) {
    bind(edit, nullptr, icon);
}

QString TypedCodeLookup::code() const {
    return code_.trimmed();
}

void keepTypedCode(QLineEdit* edit) {
    if (TypedCodeBinding* binding = bindingOf(edit))
        binding->keep();
}

void refuseTypedCodeAs(QLineEdit* edit, const QString& refusal) {
    if (TypedCodeBinding* binding = bindingOf(edit))
        binding->setRefusal(refusal);
}

void refuseTypedCodeBy(QLineEdit* edit, std::function<QString(const QString& code)> refusal) {
    if (TypedCodeBinding* binding = bindingOf(edit))
        binding->setRefusalOf(std::move(refusal));
}

void readTypedCodeBy(QLineEdit* edit, std::function<QString(const QString& typed)> codeOf) {
    if (TypedCodeBinding* binding = bindingOf(edit))
        binding->setCodeOf(std::move(codeOf));
}

bool keepsTypedCode(const QLineEdit* edit) {
    const TypedCodeBinding* binding = bindingOf(edit);
    return binding && binding->kept();
}

bool takeTypedCodes(QWidget* form) {
    if (!form)
        return true;
    auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (focus && (focus == form || form->isAncestorOf(focus)))
        if (TypedCodeBinding* binding = bindingOf(focus);
            binding && binding->typedSinceLookup() && !binding->take())
            return false; // told by the lookup
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        TypedCodeBinding* binding = bindingOf(edit);
        if (!binding || !binding->refused())
            continue;
        // A box on a tab not in front is brought forward; one in a closed panel (a query
        // panel's criteria) is read again when the panel is.
        showOnTabs(edit);
        if (edit != form && !edit->isVisibleTo(form))
            continue;
        binding->tell();
        return false;
    }
    return true;
}

} // namespace vadu::framework
