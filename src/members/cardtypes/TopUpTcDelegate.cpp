/*
 * Gives the recharge-commission cell its shown names and a three-way drop-down editor. The
 * kChoices table drives both display and editing, and the cell stores the code rather than the
 * shown name.
 */
#include "members/cardtypes/TopUpTcDelegate.h"

#include <QComboBox>

namespace vadu::members {

namespace {

const std::pair<const char*, const char*> kChoices[] = {
    {"n", "不启用"}, {"y", "首充"}, {"x", "续充"}};

} // namespace

// Unknown or empty codes fall through to the base delegate's text, so they are shown as stored.
QString TopUpTcDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    for (const auto& [code, name] : kChoices)
        if (value.toString() == QLatin1String(code))
            return QString::fromUtf8(name);
    return CellEditDelegate::displayText(value, locale);
}

QWidget* TopUpTcDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                       const QModelIndex&) const {
    auto* box = new QComboBox(parent);
    for (const auto& [code, name] : kChoices)
        box->addItem(QString::fromUtf8(name), QString::fromLatin1(code));
    return box;
}

void TopUpTcDelegate::showInEditor(QWidget* editor, const QModelIndex& index) const {
    auto* box = static_cast<QComboBox*>(editor);
    // Any value not in kChoices, empty included, opens on the first choice ('n').
    const int at = box->findData(index.data(Qt::EditRole).toString());
    box->setCurrentIndex(at < 0 ? 0 : at);
}

void TopUpTcDelegate::writeFromEditor(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    // Writes the item's data, which is the Latin-1 code.
    model->setData(index, static_cast<QComboBox*>(editor)->currentData(), Qt::EditRole);
}

} // namespace vadu::members
