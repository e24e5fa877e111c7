/*
 * Grid page over Sys_BanCi, keyed by BanCiCode. Before each post, the row is checked by
 * checkShiftSave; a refusal is shown, its field is put back into editing, and DataSetAbort stops
 * the post. A row that passes has its code and times stored trimmed. Deleting with no current row
 * is refused the same way.
 */
#include "admin/setup/TSys_BanCiZLfrm.h"

#include "admin/setup/ShiftRules.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/pages/GridDecorations.h"

namespace vadu::admin {

using framework::DataSet;

TSys_BanCiZLfrm::TSys_BanCiZLfrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("班次资料"), parent) {
    MainData->setSql(
        QStringLiteral("SELECT BanCiCode, BanCiName, StartTime, EndTime, BanCiMemo FROM Sys_BanCi "
                       "ORDER BY BanCiCode"));
    MainData->setUpdateTable(QStringLiteral("Sys_BanCi"), {QStringLiteral("BanCiCode")});
    MainData->setReportName(QStringLiteral("班次资料"));
    MainData->setDisplayLabels({{QStringLiteral("BanCiCode"), QStringLiteral("班次编码")},
                                {QStringLiteral("BanCiName"), QStringLiteral("班次名称")},
                                {QStringLiteral("StartTime"), QStringLiteral("起始时间")},
                                {QStringLiteral("EndTime"), QStringLiteral("结束时间")},
                                {QStringLiteral("BanCiMemo"), QStringLiteral("备注")}});
    MainData->on(DataSet::Event::BeforePost, [this](DataSet& ds) { MainDataBeforePost(ds); });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) { MainDataBeforeDelete(ds); });
    createGrid();
    // Limits follow the column order of the SELECT: code 2, name 20, start and end 5 (the length
    // of "HH:mm"), memo 300.
    delegate()->setMaxLength(0, 2);
    delegate()->setMaxLength(1, 20);
    delegate()->setMaxLength(2, 5);
    delegate()->setMaxLength(3, 5);
    delegate()->setMaxLength(4, 300);
}

void TSys_BanCiZLfrm::MainDataBeforePost(DataSet& ds) {
    ShiftSaveInput in;
    // The insert state and the code as first read let the duplicate test tell a new row from an
    // edited one.
    in.inserting = ds.state() == framework::DataSetState::Insert;
    in.previousCode = ds.originalValue(QStringLiteral("BanCiCode")).toString();
    in.code = ds.text(QStringLiteral("BanCiCode"));
    in.name = ds.text(QStringLiteral("BanCiName"));
    in.startTime = ds.text(QStringLiteral("StartTime"));
    in.endTime = ds.text(QStringLiteral("EndTime"));
    if (const framework::Check refused = checkShiftSave(in)) {
        framework::showRefusal(*refused);
        editCell(refused->field);
        // Throwing aborts the post and leaves the row in editing, with the refused cell open.
        throw framework::DataSetAbort();
    }
    // Codes and times are stored without surrounding blanks.
    for (const char* field : {"BanCiCode", "StartTime", "EndTime"}) {
        const QString name = QString::fromLatin1(field);
        const QString trimmed = ds.text(name).trimmed();
        // A value is written back only when trimming changes it, for example " 08:00" becomes
        // "08:00".
        if (trimmed != ds.text(name))
            ds.setValue(name, trimmed);
    }
}

void TSys_BanCiZLfrm::MainDataBeforeDelete(DataSet& ds) {
    // With no current row the delete is refused with a warning and aborted.
    if (!ds.hasCurrent()) {
        ShowWarningMsg(nothingToDeleteText());
        throw framework::DataSetAbort();
    }
}

} // namespace vadu::admin
