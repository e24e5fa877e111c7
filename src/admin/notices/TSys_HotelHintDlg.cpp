#include "admin/notices/TSys_HotelHintDlg.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/RequiredFields.h"
#include "framework/pages/GridDecorations.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataSetState;

TSys_HotelHintDlg::TSys_HotelHintDlg(QWidget* parent)
    : TBase_PageDetailfrm(QStringLiteral("通用信息设置"), parent) {
    setObjectName(QStringLiteral("TSys_HotelHintDlg"));
    resize(460, 360);
}

void TSys_HotelHintDlg::FormShow() {
    TBase_PageDetailfrm::FormShow();
    if (!EditQuery)
        return;
    EditQuery->setDisplayLabels({{QStringLiteral("Hint_ID"), QStringLiteral("序号")},
                                 {QStringLiteral("Hint_Nm"), QStringLiteral("通用信息名称")}});
    EditQuery->showOnlyFields({QStringLiteral("Hint_ID"), QStringLiteral("Hint_Nm")});
    // The page's key: a row without it is refused before it reaches the database.
    framework::setRequiredFields(*EditQuery, {QStringLiteral("Hint_ID")});
    if (!grid) {
        // The pages are added and renamed by typing into the grid's cells.
        grid = framework::makeEditableGrid(EditQuery, rzPnl);
        grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setStretchLastSection(true);
        contentLayout()->addWidget(grid);
    }
    grid->setFieldWidth(QStringLiteral("Hint_ID"), 80);
    // The names are edited in place while the dialog is open.
    EditQuery->setReadOnly(false);
    // A table without pages opens on a new row ready to be typed.
    if (mayInsert() && EditQuery->isActive() && EditQuery->isEmpty() && !EditQuery->isEditing())
        actInsetExecute();
}

void TSys_HotelHintDlg::actInsetExecute() {
    if (!EditQuery || !EditQuery->isActive())
        return;
    if (EditQuery->isEditing()) {
        ShowInfoMsg(QStringLiteral("请先保存!"));
        return;
    }
    if (!appendRow())
        return;
    if (grid) {
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(EditQuery->currentRow(), 0));
    }
}

void TSys_HotelHintDlg::actSaveExecute() {
    if (!EditQuery || !EditQuery->isEditing()) {
        ShowInfoMsg(QStringLiteral("请新增或编辑!"));
        return;
    }
    if (!saveRightGranted() || !postRow())
        return;
    ShowInfoMsg(savedText());
}

framework::PageStep TSys_HotelHintDlg::deleteStep() {
    return {.check = [this]() -> framework::Check {
                if (!EditQuery || !EditQuery->hasCurrent() ||
                    EditQuery->state() == DataSetState::Insert)
                    return framework::Refusal::warning(nothingToDeleteText());
                return std::nullopt;
            },
            .question = askDeleteText(),
            .row = EditQuery};
}

} // namespace vadu::admin
