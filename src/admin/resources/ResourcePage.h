#pragma once

#include "admin/resources/ResourceKind.h"
#include "framework/pages/TBase_WorkFrm.h"

#include <QString>

namespace vadu::framework {
class DataGrid;
class RowHighlightDelegate;
} // namespace vadu::framework

namespace vadu::admin {

// The page shape of the three resource kinds: the types grid (MainData) over the items
// grid of the selected type (qryDetail). The generic 新增, 编辑, 删除, 保存 and 取消 work on
// the grid that has the focus; every save and delete goes through the resource operations,
// so the page never writes an item's Status or bill number from the edited row.
class ResourcePage : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    ResourcePage(const ResourceKind& kind, QWidget* parent);

    const ResourceKind& kind() const { return kind_; }
    framework::DataSet* qryDetail;
    framework::DataGrid* DataGridDBTableView2; // types
    framework::DataGrid* DataGridDBTableView1; // items

    // Venues: the billing-item pick list for the row being inserted or edited; true when an
    // item was picked into the row.
    bool DataGridDBTableView1ItemCodePropertiesButtonClick();

protected:
    void FormShow() override;

private:
    void MainDataAfterScroll();
    void MainDataAfterInsert(framework::DataSet& ds);
    void qryDetailAfterInsert(framework::DataSet& ds);
    void postType(framework::DataSet& ds);
    void postItem(framework::DataSet& ds);
    void removeType(framework::DataSet& ds);
    void removeItem(framework::DataSet& ds);
    // Puts the focus on a field's cell of the current row once the running step is over.
    void focusLater(framework::DataGrid* grid, const QString& field);

    const ResourceKind& kind_;
    // Off while a type row is open, so the items grid keeps still.
    bool followTypes_ = true;
    framework::RowHighlightDelegate* itemDelegate_ = nullptr;
};

// "手牌设置": wristbands and their types.
class TSys_ShouPaifrm : public ResourcePage {
    Q_OBJECT
public:
    explicit TSys_ShouPaifrm(QWidget* parent = nullptr) : ResourcePage(wristbandKind(), parent) {}
};

// "储物柜": lockers and their types.
class TSys_ChuWuGuifrm : public ResourcePage {
    Q_OBJECT
public:
    explicit TSys_ChuWuGuifrm(QWidget* parent = nullptr) : ResourcePage(lockerKind(), parent) {}
};

// "场地设置": venues and their types, with the billing item and light control.
class TSys_ChangDifrm : public ResourcePage {
    Q_OBJECT
public:
    explicit TSys_ChangDifrm(QWidget* parent = nullptr) : ResourcePage(venueKind(), parent) {}
};

} // namespace vadu::admin
