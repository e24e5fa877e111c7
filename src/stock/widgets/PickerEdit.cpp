/*
 * Builds a code edit with a "…" button and, when asked, a read-only name edit beside it, in a row
 * without margins. The code edit and the name edit stretch 1:2. A click on the button is
 * re-emitted as buttonClicked. The code edit is the focus proxy, so giving the widget focus puts
 * the cursor in the code edit.
 */
#include "stock/widgets/PickerEdit.h"

#include "framework/pickers/PickerKeys.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vadu::stock {

PickerEdit::PickerEdit(QWidget* parent, bool withName)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    button_->setText(QStringLiteral("…"));
    layout->addWidget(edit_, 1);
    layout->addWidget(button_);
    if (withName) {
        name_ = new QLineEdit(this);
        name_->setReadOnly(true);
        // The name edit takes no focus, so Tab moves from the code edit straight past it.
        name_->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(name_, 2);
    }
    framework::openPickerByKeys(edit_, button_);
    connect(button_, &QToolButton::clicked, this, &PickerEdit::buttonClicked);
    setFocusProxy(edit_);
}

} // namespace vadu::stock
