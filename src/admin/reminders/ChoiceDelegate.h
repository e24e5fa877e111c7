#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

namespace vadu::admin {

// A grid column edited with a drop-down: each choice stores its value and shows its text.
// An editable delegate also takes typed text that is not among the choices.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    using Choices = QList<QPair<QString, QString>>; // (stored value, shown text)
    ChoiceDelegate(bool editable, QObject* parent);

    void setChoices(const Choices& choices) { choices_ = choices; }
    const Choices& choices() const { return choices_; }

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    bool editable_;
    Choices choices_;
};

} // namespace vadu::admin
