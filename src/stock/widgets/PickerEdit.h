#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace vadu::stock {

// An edit with a "…" button at its right (a button edit): the code edit of a picker, with a
// read-only name edit beside it when `withName` is set.
class PickerEdit : public QWidget {
    Q_OBJECT

public:
    explicit PickerEdit(QWidget* parent = nullptr, bool withName = true);

    QLineEdit* edit() const { return edit_; }
    QLineEdit* nameEdit() const { return name_; }
    QToolButton* button() const { return button_; }

signals:
    void buttonClicked();

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QLineEdit* name_ = nullptr;
};

} // namespace vadu::stock
