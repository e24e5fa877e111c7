#include "stock/widgets/GoodsBinders.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QLineEdit>
#include <QLocale>

namespace vadu::stock {

namespace {

class NumberTextBinding : public framework::FieldBinding {
public:
    NumberTextBinding(QLineEdit* edit, framework::DataSet* ds, const QString& field, int decimals)
        : FieldBinding(edit, ds, field), edit_(edit), decimals_(decimals) {
        if (decimals == 0) {
            edit->setValidator(new QIntValidator(edit));
        } else {
            auto* v = new QDoubleValidator(edit);
            v->setDecimals(decimals);
            v->setNotation(QDoubleValidator::StandardNotation);
            v->setLocale(QLocale::c());
            edit->setValidator(v);
        }
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QObject::connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            const QString t = text.trimmed();
            bool ok = false;
            const double number = t.toDouble(&ok);
            if (t.isEmpty())
                store(QVariant());
            else if (ok)
                store(decimals_ == 0 ? QVariant(int(number)) : QVariant(number));
        });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
        if (value.isNull() || value.toString().isEmpty()) {
            edit_->clear();
            return;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        // What the operator typed stays as typed; a value read shows without trailing zeros.
        const QString text = ok ? QString::number(number, 'g', 15) : value.toString();
        bool same = false;
        const double shown = edit_->text().toDouble(&same);
        if (!(same && ok && shown == number))
            edit_->setText(text);
    }
    void setEditable(bool editable) override { edit_->setReadOnly(!editable); }

private:
    QLineEdit* edit_;
    int decimals_;
};

class RadioGroupBinding : public framework::FieldBinding {
public:
    RadioGroupBinding(QWidget* holder, QButtonGroup* group, framework::DataSet* ds,
                      const QString& field, const QStringList& codes)
        : FieldBinding(holder, ds, field), group_(group), codes_(codes) {
        group->setExclusive(true);
        QObject::connect(group, &QButtonGroup::idClicked, this, [this](int id) {
            if (id >= 0 && id < codes_.size())
                store(codes_.at(id));
        });
        refresh();
    }

protected:
    void show(const QVariant& value) override {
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
    void setEditable(bool editable) override {
        for (QAbstractButton* b : group_->buttons())
            b->setEnabled(editable);
    }

private:
    QButtonGroup* group_;
    QStringList codes_;
};

} // namespace

framework::FieldBinding* bindNumberText(QLineEdit* edit, framework::DataSet* dataSet,
                                        const QString& field, int decimals) {
    return new NumberTextBinding(edit, dataSet, field, decimals);
}

framework::FieldBinding* bindRadioGroup(QWidget* holder, QButtonGroup* group,
                                        framework::DataSet* dataSet, const QString& field,
                                        const QStringList& codes) {
    return new RadioGroupBinding(holder, group, dataSet, field, codes);
}

} // namespace vadu::stock
