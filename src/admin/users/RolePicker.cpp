#include "admin/users/RolePicker.h"

#include "db/DbError.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vadu::admin {

namespace {

RolePickerFn& override() {
    static RolePickerFn fn;
    return fn;
}

std::optional<QString> showPicker(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("选取"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* table = new QTableWidget(0, 2, &dialog);
    table->setHorizontalHeaderLabels({QStringLiteral("角色编号"), QStringLiteral("角色名称")});
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setStretchLastSection(true);
    try {
        db::Sql q(QStringLiteral("SELECT SR_ID, SR_NM FROM Sys_Roles ORDER BY SR_ID"));
        q.exec();
        while (q.next()) {
            const int row = table->rowCount();
            table->insertRow(row);
            table->setItem(row, 0,
                           new QTableWidgetItem(q.value(QStringLiteral("SR_ID")).toString()));
            table->setItem(row, 1,
                           new QTableWidgetItem(q.value(QStringLiteral("SR_NM")).toString()));
        }
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
        return std::nullopt;
    }
    if (table->rowCount() > 0)
        table->selectRow(0);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, &QDialog::accept);
    dialog.resize(360, 320);
    if (dialog.exec() != QDialog::Accepted || table->currentRow() < 0)
        return std::nullopt;
    return table->item(table->currentRow(), 0)->text();
}

} // namespace

std::optional<QString> pickRole(QWidget* parent) {
    if (override())
        return override()(parent);
    return showPicker(parent);
}

RolePickerFn setRolePicker(RolePickerFn picker) {
    RolePickerFn previous = std::move(override());
    override() = std::move(picker);
    return previous;
}

} // namespace vadu::admin
