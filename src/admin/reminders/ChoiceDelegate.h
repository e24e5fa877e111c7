#pragma once

#include "framework/pickers/ReloadingComboBox.h"

#include "framework/pages/CellEditDelegate.h"
#include <QList>
#include <QPair>

namespace vadu::admin {

// A grid column edited with a drop-down: each choice stores its value and shows its text.
// An editable delegate also takes typed text that is not among the choices. A stored value
// that is no longer among the choices (an item since stopped) stays as it is unless another
// is picked.
class ChoiceDelegate : public framework::CellEditDelegate {
public:
    using Choices = QList<QPair<QString, QString>>; // (stored value, shown text)
    ChoiceDelegate(bool editable, QObject* parent);

    void setChoices(const Choices& choices) { choices_ = choices; }
    const Choices& choices() const { return choices_; }
    // Choices kept on another page: read now and again each time a cell editor opens.
    void setChoiceSource(framework::ReloadingComboBox::Source source);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void showInEditor(QWidget* editor, const QModelIndex& index) const override;
    void writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                         const QModelIndex& index) const override;

private:
    void readChoices() const;

    bool editable_;
    mutable Choices choices_;
    framework::ReloadingComboBox::Source source_;
};

} // namespace vadu::admin
