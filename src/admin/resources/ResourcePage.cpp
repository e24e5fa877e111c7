/*
 * Builds the resource setup page: a types grid over an items grid, each backed by a data set whose
 * SQL, labels and flags come from the ResourceKind. Moving in the types grid reopens the items
 * data set with the current type code as its parameter, unless a type row is being edited or
 * inserted, when followTypes_ keeps the items still until the post or cancel. Row saves and
 * deletes go to the resource operations and are stopped by DataSetAbort when refused: a refused
 * save is shown here and the cursor sent to the refused field, and a refused delete travels inside
 * the abort. The venue pick list fills the row's billing item from the venue items query.
 */
#include "admin/resources/ResourcePage.h"

#include "admin/resources/ResourceOperations.h"
#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/refusal/ShowRefusal.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::admin {

using framework::DataGrid;
using framework::DataSet;
using framework::DataSetAbort;
using framework::DataSetState;

namespace {

const QString kStop = QStringLiteral("isStop");
const QString kOrder = QStringLiteral("OrderID");
const QString kStatus = QStringLiteral("Status");

// The grid takes stretch 1 so it fills its panel, and its row-count footer is added to the same
// layout after it.
DataGrid* makeGrid(DataSet* data, const QString& name, QWidget* parent, QVBoxLayout* layout) {
    DataGrid* grid = framework::makeEditableGrid(data, parent);
    grid->setObjectName(name);
    layout->addWidget(grid, 1);
    framework::addRowCountFooter(grid, layout);
    return grid;
}

// Hands the new layout back through the reference so the caller can put a grid into it; the panel
// belongs to the splitter through its parent.
QWidget* gridPanel(QWidget* parent, QVBoxLayout*& layout) {
    auto* panel = new QWidget(parent);
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return panel;
}

// Never returns: the throw unwinds out of the data set's post, so nothing of the row is written by
// the page.
void refuse(const framework::Refusal& refusal) {
    framework::showRefusal(refusal);
    throw DataSetAbort(); // already told
}

} // namespace

ResourcePage::ResourcePage(const ResourceKind& kind, QWidget* parent)
    : framework::TBase_WorkFrm(kind.formCaption, parent),
      qryDetail(new DataSet(this, QStringLiteral("qryDetail"))), kind_(kind) {
    // Types come sorted by OrderID, with rows that have no order number first; isStop is read but
    // hidden below.
    MainData->setSql(
        QStringLiteral(
            "select %1, %2, isStop, OrderID From %3 where 1=1 order by OrderID NULLS FIRST")
            .arg(kind.typeCodeField, kind.typeNameField, kind.typeTable));
    MainData->setUpdateTable(kind.typeTable, {kind.typeCodeField});
    MainData->setReportName(kind.typesScreen());
    MainData->setDisplayLabels({{kind.typeCodeField, kind.noun + QStringLiteral("类型编码")},
                                {kind.typeNameField, kind.noun + QStringLiteral("类型")},
                                {kStop, QStringLiteral("是否停用")},
                                {kOrder, QStringLiteral("序号")}});
    MainData->field(kStop).setVisible(false);
    MainData->field(kOrder).setNumberFormat(0);

    // The items grid's columns come in the order of the query; vouCode is never read, so a
    // post cannot write it.
    QStringList columns{kind.itemCodeField, kind.itemNameField};
    // The query's column order sets the item grid's column indexes, so the delegate settings
    // further down that name column 2 rely on which optional columns a kind adds here.
    if (kind.hasChip)
        columns << QStringLiteral("ShouPaiChipCode");
    if (kind.isVenue)
        columns << QStringLiteral("ItemCode") << QStringLiteral("isLightControl")
                << QStringLiteral("LightControlID");
    columns << kStop << kOrder << kind.typeCodeField << kStatus;
    // The :typeCode parameter is bound in MainDataAfterScroll each time the items list is
    // reloaded.
    qryDetail->setSql(
        QStringLiteral("select %1 From %2 where %3=:%3 order by OrderID NULLS FIRST")
            .arg(columns.join(QStringLiteral(", ")), kind.itemTable, kind.typeCodeField));
    qryDetail->setUpdateTable(kind.itemTable, {kind.itemCodeField});
    qryDetail->setReportName(kind.itemsScreen());
    qryDetail->setReadOnly(true);
    qryDetail->setDisplayLabels({{kind.itemCodeField, kind.noun + QStringLiteral("编码")},
                                 {kind.itemNameField, kind.noun + QStringLiteral("名称")},
                                 {QStringLiteral("ShouPaiChipCode"), QStringLiteral("手牌卡芯号")},
                                 {QStringLiteral("ItemCode"), QStringLiteral("场地项目")},
                                 {QStringLiteral("isLightControl"), QStringLiteral("启用灯控")},
                                 {QStringLiteral("LightControlID"), QStringLiteral("灯控编号")},
                                 {kStop, QStringLiteral("是否停用")},
                                 {kOrder, QStringLiteral("序号")}});
    // Stored as 'y' or 'n'; postItem treats only "y" as stopped.
    qryDetail->field(kStop).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
    qryDetail->field(kOrder).setNumberFormat(0);
    qryDetail->field(kind.typeCodeField).setVisible(false);
    // Status is filled only by qryDetailAfterInsert and by postItem from the saved result, never
    // by typing into the grid.
    qryDetail->field(kStatus).setVisible(false).setReadOnly(true);
    if (kind.isVenue) {
        qryDetail->field(QStringLiteral("isLightControl"))
            .setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
        qryDetail->field(QStringLiteral("LightControlID")).setNumberFormat(0);
    }

    // Both events reload the items, so opening the types also fills the items grid for the first
    // type.
    MainData->on(DataSet::Event::AfterScroll, [this](DataSet&) { MainDataAfterScroll(); });
    MainData->on(DataSet::Event::AfterOpen, [this](DataSet&) { MainDataAfterScroll(); });
    // An open item row is saved (or refused) before the type changes under it or its list
    // is read again.
    MainData->postDetailFirst(qryDetail);
    // While a type row is being edited or inserted the items list stops following the cursor; a
    // post or cancel turns following back on and reloads the items of the row now current, so a
    // just-inserted type shows its empty list.
    auto holdItems = [this](DataSet&) { followTypes_ = false; };
    MainData->on(DataSet::Event::BeforeEdit, holdItems);
    MainData->on(DataSet::Event::BeforeInsert, holdItems);
    auto followItems = [this](DataSet&) {
        followTypes_ = true;
        MainDataAfterScroll();
    };
    MainData->on(DataSet::Event::AfterPost, followItems);
    MainData->on(DataSet::Event::AfterCancel, followItems);
    MainData->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { MainDataAfterInsert(ds); });
    qryDetail->on(DataSet::Event::AfterInsert, [this](DataSet& ds) { qryDetailAfterInsert(ds); });
    // The first callback handles the post of a row, the second its delete.
    MainData->setRowOperations(
        {[this](DataSet& ds) { postType(ds); }, [this](DataSet& ds) { removeType(ds); }});
    qryDetail->setRowOperations(
        {[this](DataSet& ds) { postItem(ds); }, [this](DataSet& ds) { removeItem(ds); }});

    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    QVBoxLayout* upper = nullptr;
    QVBoxLayout* lower = nullptr;
    QWidget* upperPanel = gridPanel(splitter, upper);
    QWidget* lowerPanel = gridPanel(splitter, lower);
    DataGridDBTableView2 =
        makeGrid(MainData, QStringLiteral("DataGridDBTableView2"), upperPanel, upper);
    DataGridDBTableView1 =
        makeGrid(qryDetail, QStringLiteral("DataGridDBTableView1"), lowerPanel, lower);
    // Type code (column 0) takes at most 2 characters and the type name (column 1) at most 30.
    auto* typeDelegate = new framework::RowHighlightDelegate({}, DataGridDBTableView2);
    typeDelegate->setMaxLength(0, 2);
    typeDelegate->setMaxLength(1, 30);
    DataGridDBTableView2->setItemDelegate(typeDelegate);
    if (kind.isVenue) {
        itemDelegate_ = new framework::RowHighlightDelegate({}, DataGridDBTableView1);
        // The pick returns the chosen ItemCode as the cell's value, or nothing when the list is
        // cancelled or the row is not being edited.
        itemDelegate_->setPickColumn(2, [this]() -> std::optional<QString> {
            if (!DataGridDBTableView1ItemCodePropertiesButtonClick())
                return std::nullopt;
            return qryDetail->text(QStringLiteral("ItemCode"));
        });
        itemDelegate_->setMaxLength(2, 10);
    } else {
        itemDelegate_ = new framework::RowHighlightDelegate({}, DataGridDBTableView1);
    }
    itemDelegate_->setMaxLength(0, 10);
    itemDelegate_->setMaxLength(1, 30);
    if (kind.hasChip)
        itemDelegate_->setMaxLength(2, 10);
    DataGridDBTableView1->setItemDelegate(itemDelegate_);
    // A 2:3 split gives the items grid the larger share of the height.
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    mainLayout()->addWidget(splitter, 1);
}

// The types are opened with following off, so AfterOpen does not load items, and the items are
// then loaded once explicitly; if the open fails, that load runs with an empty type code because
// MainData is not active.
void ResourcePage::FormShow() {
    for (PageAction a : {Query, ShenHe, FanShen})
        setActionVisible(a, false);
    followTypes_ = false;
    try {
        MainData->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    followTypes_ = true;
    MainDataAfterScroll();
    for (DataGrid* grid : {DataGridDBTableView2, DataGridDBTableView1})
        framework::fitGridColumns(grid);
}

// Does nothing while a type row is open or when closeForReload declines to close the items, so the
// current items list stays as it is.
void ResourcePage::MainDataAfterScroll() {
    if (!followTypes_)
        return;
    if (!framework::closeForReload(*qryDetail, this))
        return;
    // With no open or current type an empty code is bound.
    qryDetail->setParam(kind_.typeCodeField, MainData->isActive() && MainData->hasCurrent()
                                                 ? MainData->value(kind_.typeCodeField)
                                                 : QVariant(QString()));
    try {
        qryDetail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

// A new type starts in service with order number 10.
void ResourcePage::MainDataAfterInsert(DataSet& ds) {
    ds.setValue(kStop, QStringLiteral("n"));
    ds.setValue(kOrder, 10);
}

// A new item takes the current type's code (null when there is no current type), starts free as
// 'KX', in service, with order number 10.
void ResourcePage::qryDetailAfterInsert(DataSet& ds) {
    ds.setValue(kind_.typeCodeField,
                MainData->hasCurrent() ? MainData->value(kind_.typeCodeField) : QVariant());
    ds.setValue(kStatus, QStringLiteral("KX"));
    ds.setValue(kStop, QStringLiteral("n"));
    ds.setValue(kOrder, 10);
}

// Queued so it runs after the refused post has unwound; the column and current row are looked up
// only then, and a field that has no grid column gives a negative column and nothing happens.
void ResourcePage::focusLater(DataGrid* grid, const QString& field) {
    QMetaObject::invokeMethod(
        this,
        [grid, field] {
            DataSet* ds = grid->dataSet();
            const int column = grid->dataModel()->columnOfField(field);
            if (column < 0 || !ds->hasCurrent())
                return;
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(ds->currentRow(), column));
        },
        Qt::QueuedConnection);
}

// previousCode is the value as read, so an edited code can be told apart from the one stored; code
// and name are passed as typed, without trimming.
void ResourcePage::postType(DataSet& ds) {
    ResourceTypeInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.previousCode = ds.originalValue(kind_.typeCodeField).toString();
    in.code = ds.text(kind_.typeCodeField);
    in.name = ds.text(kind_.typeNameField);
    in.orderId = ds.value(kOrder);
    if (const framework::Check refused = saveResourceType(kind_, in)) {
        focusLater(DataGridDBTableView2, refused->field);
        refuse(*refused);
    }
}

void ResourcePage::postItem(DataSet& ds) {
    ResourceItemInput in;
    in.inserting = ds.state() == DataSetState::Insert;
    in.previousCode = ds.originalValue(kind_.itemCodeField).toString();
    in.code = ds.text(kind_.itemCodeField);
    in.typeCode = ds.text(kind_.typeCodeField);
    in.name = ds.text(kind_.itemNameField);
    in.stop = ds.text(kStop) == QLatin1String("y");
    in.orderId = ds.value(kOrder);
    if (kind_.hasChip)
        in.chipCode = ds.text(QStringLiteral("ShouPaiChipCode"));
    if (kind_.isVenue) {
        in.itemCode = ds.text(QStringLiteral("ItemCode"));
        in.lightControl = ds.text(QStringLiteral("isLightControl")) == QLatin1String("y");
        in.lightControlId = ds.value(QStringLiteral("LightControlID"));
    }
    // The item's Status is decided by saveResourceItem; writing it back lets the grid show, say,
    // 'TY' after a free item was stopped, without the row choosing its own status.
    const ResourceItemSaved saved = saveResourceItem(kind_, in);
    if (saved.refusal) {
        focusLater(DataGridDBTableView1, saved.refusal->field);
        refuse(*saved.refusal);
    }
    ds.setValue(kStatus, saved.status);
}

// Deletes by the code as read, so a code edited but not yet saved does not name the row to delete.
void ResourcePage::removeType(DataSet& ds) {
    // Shown by the page's delete once its transaction is over.
    if (const framework::Check refused =
            deleteResourceType(kind_, ds.originalValue(kind_.typeCodeField).toString()))
        throw DataSetAbort(*refused);
}

void ResourcePage::removeItem(DataSet& ds) {
    if (const framework::Check refused =
            deleteResourceItem(kind_, ds.originalValue(kind_.itemCodeField).toString()))
        throw DataSetAbort(*refused);
}

// Returns false without showing the list when the kind is not a venue or no item row is being
// inserted or edited.
bool ResourcePage::DataGridDBTableView1ItemCodePropertiesButtonClick() {
    if (!kind_.isVenue || !qryDetail->isEditing())
        return false;
    const bool picked = PickFromSql(
        QStringLiteral(
            "select a.ItemCode, a.ItemName, c.UnitName, a.Price, b.ItemTypeName "
            "from Sp_ItemDetail a left join Sp_ItemType b on b.ItemTypeCode = a.ItemTypeCode "
            "left join Sp_Unit c on c.UnitCode = a.UnitCode "
            "where a.isStop = 'n' and a.isChangDi = 'y' order by a.OrderID NULLS FIRST"),
        {QStringLiteral("项目编码"), QStringLiteral("项目名称"), QStringLiteral("单位"),
         QStringLiteral("单价"), QStringLiteral("项目类型")},
        {0, 1, 2, 3, 4});
    // The first pick value is a.ItemCode, the first column of the pick query.
    if (picked)
        qryDetail->setValue(QStringLiteral("ItemCode"), PickValues.value(0).toString());
    return picked;
}

} // namespace vadu::admin
