/*
 * Builds a titled group box with one radio button per item in a row, then a stretch and the check
 * box. The button group gives each button its item index as id, so itemIndex and setItemIndex work
 * in those indexes.
 */
#include "reports/pages/DimensionChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QRadioButton>

namespace vadu::reports {

DimensionChoice::DimensionChoice(const QStringList& items, QWidget* parent)
    : QGroupBox(QStringLiteral("统计类型"), parent), group_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("RGQuery"));
    auto* row = new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_->addButton(button, i);
        row->addWidget(button);
    }
    row->addStretch(1);
    isSex = new QCheckBox(QStringLiteral("是否分性别"), this);
    isSex->setObjectName(QStringLiteral("isSex"));
    row->addWidget(isSex);
    // This selects the first item from the start. With an empty item list there is no button, and
    // itemIndex stays -1.
    setItemIndex(0);
}

int DimensionChoice::itemIndex() const {
    return group_->checkedId();
}

void DimensionChoice::setItemIndex(int index) {
    // An index with no button, such as -1 or items.size(), is ignored and the current choice
    // stays.
    if (auto* button = group_->button(index))
        button->setChecked(true);
}

} // namespace vadu::reports
