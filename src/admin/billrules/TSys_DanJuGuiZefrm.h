#pragma once

#include "framework/pages/TBase_WorkFrm.h"

namespace vadu::framework {
class DataGrid;
}

namespace vadu::admin {

// "单据规则": the document-number rules, one per document code. Rules are only edited (in
// TSys_DanJuGuiZeDlg, by 编辑 or a double-click); they come with the database.
class TSys_DanJuGuiZefrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSys_DanJuGuiZefrm(QWidget* parent = nullptr);

    framework::DataGrid* cxgrd1DBTableView1;

    void readQuery(const TakenCriteria& criteria) override;
    void actEditExecute() override;
    void cxgrd1DBTableView1DblClick();
    // Shows the rule dialog over MainData in `mode` ("Edit").
    virtual void OpenRuleDialog(const QString& mode);

protected:
    void FormShow() override;
};

} // namespace vadu::admin
