#include "framework/pages/ListGridMenu.h"

#include "framework/pages/TBase_WorkFrm.h"

#include <QListWidget>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>

namespace vadu::framework {

std::unique_ptr<QMenu> listGridMenu(TBase_WorkFrm& page, const QListWidget* list,
                                    const QString& caption) {
    if (!list)
        return nullptr;
    // A table of the list's items that the grid menu's items read; it lives as long as the
    // menu does.
    auto* view = new QTableView;
    auto* model = new QStandardItemModel(0, 2, view);
    model->setHorizontalHeaderLabels({caption, QStringLiteral("选中")});
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        model->appendRow(
            {new QStandardItem(item->text()),
             new QStandardItem(item->checkState() == Qt::Checked ? QStringLiteral("y")
                                                                 : QStringLiteral("n"))});
    }
    view->setModel(model);
    std::unique_ptr<QMenu> menu = page.GridPopupMenu(view);
    if (!menu) {
        delete view;
        return nullptr;
    }
    // The menu is the view's child: free the view once the menu is gone, after it.
    menu->setParent(nullptr, menu->windowFlags());
    QObject::connect(menu.get(), &QObject::destroyed, view, &QObject::deleteLater);
    return menu;
}

} // namespace vadu::framework
