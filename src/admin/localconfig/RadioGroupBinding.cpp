/*
 * Binds a group box of radio buttons to one field of a DataSet. Button ids must equal indexes into
 * values. A click stores that value, and show checks the button whose id matches the field's
 * value. A refused store re-shows the stored value.
 */
#include "admin/localconfig/RadioGroupBinding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>

namespace vadu::admin {

namespace {

class RadioGroupBinding : public framework::FieldBinding {
public:
    RadioGroupBinding(QGroupBox* box, QButtonGroup* buttons, framework::DataSet* dataSet,
                      const QString& field, const QStringList& values)
        : FieldBinding(box, dataSet, field), buttons_(buttons), values_(values) {
        connect(buttons, &QButtonGroup::idClicked, this, [this](int id) {
            // An id outside values stores an empty string; if store fails, refresh rechecks the
            // stored value's button.
            if (!store(values_.value(id)))
                refresh();
        });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        const int id = int(values_.indexOf(value.toString().trimmed()));
        // An exclusive QButtonGroup keeps one button checked, so exclusivity is lifted while every
        // button is set, letting an unknown value leave all unchecked.
        buttons_->setExclusive(false);
        for (QAbstractButton* b : buttons_->buttons())
            b->setChecked(buttons_->id(b) == id);
        buttons_->setExclusive(true);
    }
    void setEditable(bool editable) override {
        for (QAbstractButton* b : buttons_->buttons())
            b->setEnabled(editable);
    }

private:
    QButtonGroup* buttons_;
    QStringList values_;
};

} // namespace

framework::FieldBinding* bindRadioGroup(QGroupBox* box, QButtonGroup* buttons,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& values) {
    return new RadioGroupBinding(box, buttons, dataSet, field, values);
}

} // namespace vadu::admin
