/*
 * Grid delegate that edits a cell with a combo box of (stored value, shown text) pairs. The
 * choices come from setChoices, or from a source function that readChoices calls on
 * setChoiceSource and again before each editor opens. displayText shows a value's text,
 * showInEditor selects it, and writeFromEditor turns the chosen or typed text back into a value.
 */
#include "admin/reminders/ChoiceDelegate.h"

#include <QComboBox>
#include <QLineEdit>

namespace vadu::admin {

ChoiceDelegate::ChoiceDelegate(bool editable, QObject* parent)
    : CellEditDelegate(parent), editable_(editable) {}

void ChoiceDelegate::setChoiceSource(framework::ReloadingComboBox::Source source) {
    source_ = std::move(source);
    readChoices();
}

// A missing source, or a source that returns nothing, keeps the last choices instead of clearing
// them.
void ChoiceDelegate::readChoices() const {
    if (!source_)
        return;
    const auto fresh = source_();
    if (!fresh)
        return;
    choices_.clear();
    for (const auto& [value, text] : *fresh)
        choices_.append({value, text});
}

QString ChoiceDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    const QString stored = value.toString();
    for (const auto& c : choices_)
        if (c.first == stored)
            return c.second;
    // A value without a choice, such as a stopped item's, shows as stored.
    return CellEditDelegate::displayText(value, locale);
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    readChoices();
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable_);
    for (const auto& c : choices_)
        combo->addItem(c.second, c.first);
    if (editable_)
        combo->lineEdit()->setMaxLength(10);
    return combo;
}

void ChoiceDelegate::showInEditor(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QString stored = index.data(Qt::EditRole).toString();
    const int at = combo->findData(stored);
    if (at >= 0)
        combo->setCurrentIndex(at);
    else if (editable_)
        combo->setEditText(stored);
    else
        combo->setCurrentIndex(-1);
}

void ChoiceDelegate::writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    QString value;
    if (editable_) {
        const QString typed = combo->currentText().trimmed();
        // findText matches the shown text exactly: with a choice ("01", "早班"), typing " 早班 "
        // stores "01", while "夜班" is stored as typed.
        const int at = combo->findText(typed);
        value = at >= 0 ? combo->itemData(at).toString() : typed;
    } else if (combo->currentIndex() >= 0) {
        value = combo->currentData().toString();
    }
    model->setData(index, value, Qt::EditRole);
}

} // namespace vadu::admin
