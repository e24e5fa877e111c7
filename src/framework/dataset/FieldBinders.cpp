#include "framework/dataset/FieldBinders.h"

#include "db/Dialect.h"
#include "framework/MessageBox.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/numbers/RefusedNumber.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>

namespace vadu::framework {

namespace {

const char* kBoundProperty = "vaduDataSet";

} // namespace

void markBound(QWidget* widget, DataSet* dataSet) {
    widget->setProperty(kBoundProperty, QVariant::fromValue<QObject*>(dataSet));
}

DataSet* boundDataSet(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kBoundProperty);
        if (v.isValid())
            return qobject_cast<DataSet*>(v.value<QObject*>());
    }
    return nullptr;
}

namespace {

// Keeps a bound line edit out of the Tab chain while it cannot take typing, whoever made it
// read-only (its binding, or the screen for a figure only its operations change): a click
// still selects its text to copy, but keys typed after Tab never land where they are dropped.
// One with a shown pick list stays in the chain and takes typing through its list.
class TabChainKeeper : public QObject {
public:
    explicit TabChainKeeper(QLineEdit* edit) : QObject(edit), edit_(edit) {
        edit->installEventFilter(this);
        apply();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == edit_ && event->type() == QEvent::ReadOnlyChange)
            apply();
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const Qt::FocusPolicy now = edit_->focusPolicy();
        if (!leftChain_)
            own_ = now;
        const bool leave = edit_->isReadOnly() && (own_ & Qt::TabFocus) && !hasPickList(edit_);
        leftChain_ = leave;
        edit_->setFocusPolicy(leave ? Qt::ClickFocus : own_);
    }

    QLineEdit* edit_;
    Qt::FocusPolicy own_ = Qt::StrongFocus;
    bool leftChain_ = false;
};

} // namespace

FieldBinding::FieldBinding(QWidget* widget, DataSet* dataSet, const QString& field)
    : QObject(widget), dataSet_(dataSet), field_(field) {
    markBound(widget, dataSet);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        new TabChainKeeper(edit);
    connect(dataSet, &DataSet::currentChanged, this, [this] { refresh(); });
    connect(dataSet, &DataSet::dataReset, this, [this] { refresh(); });
    // Entering or leaving Edit changes no value: only what the operator may do.
    connect(dataSet, &DataSet::stateChanged, this, [this] { applyAccess(); });
    connect(dataSet, &DataSet::fieldAccessChanged, this, [this] { applyAccess(); });
    connect(dataSet, &DataSet::valueChanged, this, [this](int row, int fieldIndex) {
        if (dataSet_ && row == dataSet_->currentRow() && fieldIndex == dataSet_->fieldIndex(field_))
            showValue();
    });
}

void FieldBinding::refresh() {
    showValue();
    applyAccess();
}

void FieldBinding::showValue() {
    // The widget's own value on its way into the row: the widget holds it already.
    if (!dataSet_ || storing_)
        return;
    loading_ = true;
    const bool hasField = dataSet_->isActive() && dataSet_->fieldIndex(field_) >= 0;
    show(hasField ? dataSet_->value(field_) : QVariant());
    loading_ = false;
}

void FieldBinding::applyAccess() {
    if (!dataSet_)
        return;
    const bool hasField = dataSet_->isActive() && dataSet_->fieldIndex(field_) >= 0;
    const Field* f = hasField ? dataSet_->findField(field_) : nullptr;
    loading_ = true;
    setEditable(hasField && dataSet_->canModify() && f && !f->isReadOnly());
    loading_ = false;
}

QString FieldBinding::kindText(const QVariant& value) const {
    const Field* f = dataSet_ ? dataSet_->findField(field_) : nullptr;
    if (!f || !f->kind() || value.isNull())
        return {};
    bool ok = false;
    value.toDouble(&ok);
    return ok ? f->displayText(value) : QString();
}

bool FieldBinding::store(const QVariant& value) {
    if (loading_ || !dataSet_)
        return true;
    storing_ = true;
    const bool ok = dataSet_->isActive() && dataSet_->fieldIndex(field_) >= 0 &&
                    dataSet_->setValue(field_, value);
    storing_ = false;
    if (!ok)
        refresh();
    return ok;
}

namespace {

class LineEditBinding : public FieldBinding {
public:
    LineEditBinding(QLineEdit* edit, DataSet* ds, const QString& field)
        : FieldBinding(edit, ds, field), edit_(edit) {
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& t) { store(t); });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        const QString shaped = kindText(value);
        if (!shaped.isEmpty() && edit_->hasFocus()) {
            // The number being typed ("1", "0.5") stays as typed while it is the value.
            bool ok = false;
            const double typed = edit_->text().toDouble(&ok);
            if (ok && typed == value.toDouble())
                return;
        }
        // An empty value shows an empty box: a NULL number of PostgreSQL would read "0".
        const QString text =
            shaped.isEmpty() ? (value.isNull() ? QString() : value.toString()) : shaped;
        if (edit_->text() != text)
            edit_->setText(text);
    }
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    QLineEdit* edit_;
};

class PlainTextBinding : public FieldBinding {
public:
    PlainTextBinding(QPlainTextEdit* edit, DataSet* ds, const QString& field)
        : FieldBinding(edit, ds, field), edit_(edit) {
        connect(edit, &QPlainTextEdit::textChanged, this, [this] { store(edit_->toPlainText()); });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        const QString text = value.toString();
        if (edit_->toPlainText() != text)
            edit_->setPlainText(text);
    }
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    QPlainTextEdit* edit_;
};

class CheckBoxBinding : public FieldBinding {
public:
    CheckBoxBinding(QCheckBox* box, DataSet* ds, const QString& field, QString on, QString off)
        : FieldBinding(box, ds, field), box_(box), on_(std::move(on)), off_(std::move(off)) {
        connect(box, &QCheckBox::clicked, this,
                [this](bool checked) { store(checked ? on_ : off_); });
        refresh();
    }

protected:
    void show(const QVariant& value) override { box_->setChecked(value.toString() == on_); }
    void setEditable(bool editable) override { box_->setEnabled(editable); }

private:
    QCheckBox* box_;
    QString on_;
    QString off_;
};

class ComboBoxBinding : public FieldBinding {
public:
    ComboBoxBinding(QComboBox* box, DataSet* ds, const QString& field,
                    const std::vector<std::pair<QString, QString>>& items)
        : FieldBinding(box, ds, field), box_(box) {
        box->clear();
        for (const auto& [code, caption] : items)
            box->addItem(caption, code);
        connect(box, &QComboBox::activated, this,
                [this](int index) { store(box_->itemData(index).toString()); });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        box_->setCurrentIndex(value.isNull() ? -1 : box_->findData(value.toString()));
    }
    void setEditable(bool editable) override { box_->setEnabled(editable); }

private:
    QComboBox* box_;
};

class TypedNumberBinding : public FieldBinding {
public:
    TypedNumberBinding(QLineEdit* edit, DataSet* ds, const QString& field, NumberRule rule)
        : FieldBinding(edit, ds, field), edit_(edit), rule_(std::move(rule)) {
        ds->field(field).setNumberRule(rule_);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            const TypedNumber typed = parseTypedNumber(text, rule_);
            // A refused text stays the box's until it is mended: the value before it is not
            // what the clerk meant, and the page holds it as work.
            keepNumberRefusal(edit_, typed.isRefused() ? typed.refusal : QString());
            if (typed.isEmpty())
                store(QVariant());
            else if (typed.isNumber())
                store(rule_.decimals == 0 ? QVariant(qlonglong(typed.value))
                                          : QVariant(typed.value));
        });
        // The text in the edit is what the operator means: a post with a refused text is
        // refused (the handler outlives no widget: it looks at the edit through a guard).
        QPointer<QLineEdit> guard(edit);
        ds->on(DataSet::Event::BeforePost, [guard, rule = rule_](DataSet&) {
            if (!guard)
                return;
            const TypedNumber typed = parseTypedNumber(guard->text(), rule);
            if (!typed.isRefused())
                return;
            ShowInfoMsg(typed.refusal);
            guard->setFocus();
            guard->selectAll();
            throw DataSetAbort();
        });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        // A value shown by the program (another row, a cancel, a value set by code) ends what
        // was typed before.
        forgetNumberRefusal(edit_);
        if (value.isNull() || value.toString().isEmpty()) {
            if (!edit_->text().isEmpty())
                edit_->clear();
            return;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) {
            edit_->setText(value.toString());
            return;
        }
        // What the operator is typing stays as typed ("7." or "0.50"); a value read, or one
        // left in a box the focus has left, shows as its column's kind shows it ("85.00"), or
        // without trailing zeros and without exponent.
        if (edit_->hasFocus()) {
            const TypedNumber shown = parseTypedNumber(edit_->text(), rule_);
            if (shown.isNumber() && shown.value == number)
                return;
        }
        const QString shaped = kindText(value);
        edit_->setText(shaped.isEmpty() ? typedNumberText(number, rule_) : shaped);
    }
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    QLineEdit* edit_;
    NumberRule rule_;
};

class DateEditBinding : public FieldBinding {
public:
    DateEditBinding(EntryDateEdit* edit, DataSet* ds, const QString& field)
        : FieldBinding(edit, ds, field), edit_(edit) {
        edit->setMinimumDate(nullDate());
        edit->setSpecialValueText(QStringLiteral(" "));
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        connect(edit, &EntryDateEdit::dateChanged, this, [this](const QDate& d) {
            if (loading())
                return;
            store(d == nullDate() ? QVariant(QMetaType::fromType<QString>()) : db::toDbDate(d));
        });
        // A typed date the box refused is kept in it for mending: the row is not posted with
        // the date the box had before.
        if (auto* entry = qobject_cast<EntryDateEdit*>(edit)) {
            QPointer<EntryDateEdit> guard(entry);
            ds->on(DataSet::Event::BeforePost, [guard](DataSet&) {
                if (guard && guard->refuseKeptText())
                    throw DataSetAbort();
            });
        }
        refresh();
    }

protected:
    static QDate nullDate() { return QDate(1900, 1, 1); }
    void show(const QVariant& value) override {
        const QDate d = db::readDate(value);
        edit_->setDate(d.isValid() ? d : nullDate());
    }
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    EntryDateEdit* edit_;
};

} // namespace

FieldBinding* bindLineEdit(QLineEdit* edit, DataSet* dataSet, const QString& field) {
    return new LineEditBinding(edit, dataSet, field);
}

FieldBinding* bindPlainTextEdit(QPlainTextEdit* edit, DataSet* dataSet, const QString& field) {
    return new PlainTextBinding(edit, dataSet, field);
}

FieldBinding* bindCheckBox(QCheckBox* box, DataSet* dataSet, const QString& field,
                           const QString& on, const QString& off) {
    return new CheckBoxBinding(box, dataSet, field, on, off);
}

FieldBinding* bindComboBox(QComboBox* box, DataSet* dataSet, const QString& field,
                           const std::vector<std::pair<QString, QString>>& items) {
    return new ComboBoxBinding(box, dataSet, field, items);
}

FieldBinding* bindTypedNumber(QLineEdit* edit, DataSet* dataSet, const QString& field,
                              const NumberRule& rule) {
    return new TypedNumberBinding(edit, dataSet, field, rule);
}

FieldBinding* bindDateEdit(EntryDateEdit* edit, DataSet* dataSet, const QString& field) {
    return new DateEditBinding(edit, dataSet, field);
}

void captionBoundFields(QWidget* box, const QString& caption) {
    if (!box || caption.isEmpty())
        return;
    for (FieldBinding* binding : box->findChildren<FieldBinding*>())
        if (DataSet* ds = binding->dataSet())
            ds->field(binding->fieldName()).setBoxCaption(caption);
}

} // namespace vadu::framework
