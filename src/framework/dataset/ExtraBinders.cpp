#include "framework/dataset/ExtraBinders.h"

#include "framework/MessageBox.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace vadu::framework {

namespace {

class SecretBinding : public FieldBinding {
public:
    SecretBinding(QLineEdit* edit, DataSet* ds, const QString& field)
        : FieldBinding(edit, ds, field), edit_(edit) {
        connect(edit, &QLineEdit::textEdited, this, [this] {
            DataSet* data = dataSet();
            if (!data || data->isEditing())
                return;
            // The row could not be changed after all: nothing typed is kept as if it were.
            if (!data->edit())
                edit_->clear();
        });
        connect(ds, &DataSet::currentChanged, edit, [edit] { edit->clear(); });
        refresh();
    }

protected:
    // The value (a hash) is not shown; what was typed stays until the row changes.
    void show(const QVariant&) override {}
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    QLineEdit* edit_;
};

class ComboIndexBinding : public FieldBinding {
public:
    ComboIndexBinding(QComboBox* box, DataSet* ds, const QString& field)
        : FieldBinding(box, ds, field), box_(box) {
        connect(box, &QComboBox::activated, this, [this](int index) { store(index); });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        bool ok = false;
        const int index = value.toInt(&ok);
        box_->setCurrentIndex(ok && index >= 0 && index < box_->count() ? index : -1);
    }
    void setEditable(bool editable) override { box_->setEnabled(editable); }

private:
    QComboBox* box_;
};

// Tells `whatToDo` when a character is typed into a watched box that is read-only because
// its dataset has no row being added or edited (a box read-only for good is left alone).
class ReadOnlyTyping : public QObject {
public:
    ReadOnlyTyping(QObject* parent, DataSet* dataSet, QString whatToDo)
        : QObject(parent), dataSet_(dataSet), whatToDo_(std::move(whatToDo)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* box = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!box || !box->isReadOnly() || !dataSet_ || dataSet_->isEditing() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint())
            return false;
        ShowInfoMsg(whatToDo_);
        return true;
    }

private:
    QPointer<DataSet> dataSet_;
    QString whatToDo_;
};

} // namespace

FieldBinding* bindSecretEdit(QLineEdit* edit, DataSet* dataSet, const QString& field) {
    return new SecretBinding(edit, dataSet, field);
}

void tabOnlyWhileEditable(DataSet* dataSet, const QList<QLineEdit*>& boxes,
                          const QString& whatToDo) {
    const auto follow = [boxes = QList<QPointer<QLineEdit>>(boxes.cbegin(), boxes.cend())] {
        for (const QPointer<QLineEdit>& box : boxes)
            if (box)
                box->setFocusPolicy(box->isReadOnly() ? Qt::ClickFocus : Qt::StrongFocus);
    };
    // Connected after the bindings, so each box's access is set when this looks at it.
    QObject::connect(dataSet, &DataSet::stateChanged, dataSet, follow);
    QObject::connect(dataSet, &DataSet::fieldAccessChanged, dataSet, follow);
    QObject::connect(dataSet, &DataSet::currentChanged, dataSet, follow);
    QObject::connect(dataSet, &DataSet::dataReset, dataSet, follow);
    follow();
    if (whatToDo.isEmpty())
        return;
    for (QLineEdit* box : boxes)
        box->installEventFilter(new ReadOnlyTyping(box, dataSet, whatToDo));
}

FieldBinding* bindComboIndex(QComboBox* box, DataSet* dataSet, const QString& field) {
    return new ComboIndexBinding(box, dataSet, field);
}

} // namespace vadu::framework
