#include "framework/dataset/ExtraBinders.h"

#include <QComboBox>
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

} // namespace

FieldBinding* bindSecretEdit(QLineEdit* edit, DataSet* dataSet, const QString& field) {
    return new SecretBinding(edit, dataSet, field);
}

void tabOnlyWhileEditable(DataSet* dataSet, const QList<QLineEdit*>& boxes) {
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
}

FieldBinding* bindComboIndex(QComboBox* box, DataSet* dataSet, const QString& field) {
    return new ComboIndexBinding(box, dataSet, field);
}

} // namespace vadu::framework
