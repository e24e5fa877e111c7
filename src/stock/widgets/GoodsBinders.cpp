/*
 * Binds a QButtonGroup to a code field through a FieldBinding. A click on button id stores
 * codes[id]. show() checks the button whose position holds the trimmed value, or clears every
 * button. bindRadioGroup only constructs the binding.
 */
#include "stock/widgets/GoodsBinders.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace vadu::stock {

namespace {

class RadioGroupBinding : public framework::FieldBinding {
public:
    RadioGroupBinding(QWidget* holder, QButtonGroup* group, framework::DataSet* ds,
                      const QString& field, const QStringList& codes)
        : FieldBinding(holder, ds, field), group_(group), codes_(codes) {
        group->setExclusive(true);
        // An id outside codes_ is ignored. The buttons must carry the ids 0…n−1 in code order,
        // since show() also fetches button(index) by position.
        QObject::connect(group, &QButtonGroup::idClicked, this, [this](int id) {
            if (id >= 0 && id < codes_.size())
                store(codes_.at(id));
        });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        // The trimmed value is compared exactly with the codes, so " 2" finds the code "2".
        const int index = codes_.indexOf(value.toString().trimmed());
        if (index >= 0) {
            group_->button(index)->setChecked(true);
            return;
        }
        // No choice: every button clear.
        group_->setExclusive(false);
        for (QAbstractButton* b : group_->buttons())
            b->setChecked(false);
        group_->setExclusive(true);
    }
    // Enabling and disabling reaches each button of the group; the holder widget is left as it is.
    void setEditable(bool editable) override {
        for (QAbstractButton* b : group_->buttons())
            b->setEnabled(editable);
    }

private:
    QButtonGroup* group_;
    QStringList codes_;
};

} // namespace

framework::FieldBinding* bindRadioGroup(QWidget* holder, QButtonGroup* group,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& codes) {
    return new RadioGroupBinding(holder, group, dataSet, field, codes);
}

} // namespace vadu::stock
