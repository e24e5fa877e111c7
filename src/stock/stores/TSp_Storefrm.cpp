/*
 * The store setup page: MainData lists Sp_store and qryDetail lists the Sp_storeSpace rows of the
 * current store, linked by storeCode. New rows get isStop "n" and OrderID 10, a new space takes
 * the current store's code, and each post runs the row check before its code is stored trimmed. A
 * store that still has spaces cannot be deleted. The same row checks serve as duplicate checks,
 * and the two grids sit in a vertical splitter with row-count footers and length limits on code,
 * name and memo.
 */
#include "stock/stores/TSp_Storefrm.h"

#include "framework/dataset/DataGrid.h"
#include "framework/pages/GridDecorations.h"
#include "stock/GoodsChecks.h"
#include "stock/stores/StoreRules.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;
using framework::DataSetState;

namespace {

// isStop is shown as a flag whose values are "y" and "n".
void setUpColumns(DataSet* ds, const QString& code, const QString& codeLabel, const QString& name,
                  const QString& nameLabel) {
    ds->setDisplayLabels({{code, codeLabel},
                          {name, nameLabel},
                          {QStringLiteral("Memo"), QStringLiteral("备注")},
                          {QStringLiteral("isStop"), QStringLiteral("是否停用")},
                          {QStringLiteral("OrderID"), QStringLiteral("序号")}});
    ds->field(QStringLiteral("isStop")).setFlagValues(QStringLiteral("y"), QStringLiteral("n"));
}

// Gathers the row for StoreRules: inserting, code as typed, code as read, and name.
StoreRowInput rowInput(const DataSet& ds, const QString& code, const QString& name) {
    return {ds.state() == DataSetState::Insert, ds.text(code), ds.originalValue(code).toString(),
            ds.text(name)};
}

QWidget* gridWithFooter(framework::DataGrid* grid, QWidget* holder) {
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(grid, 1);
    framework::addRowCountFooter(grid, layout);
    return holder;
}

} // namespace

TSp_Storefrm::TSp_Storefrm(QWidget* parent)
    : framework::SetupGridPage(QStringLiteral("仓库资料"), parent),
      qryDetail(new DataSet(this, QStringLiteral("qryDetail"))) {
    // Rows without an OrderID come first, then by OrderID and code.
    MainData->setSql(QStringLiteral("SELECT storeCode, storeName, Memo, isStop, OrderID "
                                    "FROM Sp_store ORDER BY OrderID NULLS FIRST, storeCode"));
    MainData->setUpdateTable(QStringLiteral("Sp_store"), {QStringLiteral("storeCode")});
    MainData->setReportName(QStringLiteral("仓库资料"));
    setUpColumns(MainData, QStringLiteral("storeCode"), QStringLiteral("仓库编码"),
                 QStringLiteral("storeName"), QStringLiteral("仓库名称"));

    qryDetail->setSql(
        QStringLiteral("SELECT StoreSpaceCode, StoreSpaceName, Memo, isStop, OrderID, storeCode "
                       "FROM Sp_storeSpace WHERE storeCode = :storeCode ORDER BY OrderID NULLS "
                       "FIRST, StoreSpaceCode"));
    qryDetail->setUpdateTable(QStringLiteral("Sp_storeSpace"), {QStringLiteral("StoreSpaceCode")});
    qryDetail->setReportName(QStringLiteral("仓位资料"));
    setUpColumns(qryDetail, QStringLiteral("StoreSpaceCode"), QStringLiteral("仓位编码"),
                 QStringLiteral("StoreSpaceName"), QStringLiteral("仓位名称"));
    qryDetail->field(QStringLiteral("storeCode")).setVisible(false);
    // qryDetail follows MainData: its :storeCode is the current store's code.
    qryDetail->setMaster(MainData, {{QStringLiteral("storeCode"), QStringLiteral("storeCode")}});

    MainData->on(DataSet::Event::AfterInsert, [](DataSet& ds) {
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        ds.setValue(QStringLiteral("OrderID"), 10);
    });
    qryDetail->on(DataSet::Event::AfterInsert, [this](DataSet& ds) {
        // With no current store the space gets a null store code.
        ds.setValue(QStringLiteral("storeCode"), MainData->hasCurrent()
                                                     ? MainData->value(QStringLiteral("storeCode"))
                                                     : QVariant());
        ds.setValue(QStringLiteral("isStop"), QStringLiteral("n"));
        ds.setValue(QStringLiteral("OrderID"), 10);
    });
    auto checkStoreRow = [](DataSet& ds) {
        return checkStore(rowInput(ds, QStringLiteral("storeCode"), QStringLiteral("storeName")));
    };
    auto checkSpaceRow = [](DataSet& ds) {
        return checkStoreSpace(
            rowInput(ds, QStringLiteral("StoreSpaceCode"), QStringLiteral("StoreSpaceName")));
    };
    MainData->on(DataSet::Event::BeforePost, [this, checkStoreRow](DataSet& ds) {
        // The check sees codes as typed (it trims for itself), and only then is the stored code
        // trimmed.
        if (const framework::Check refused = checkStoreRow(ds))
            refuse(*refused);
        storeTrimmed(ds, {QStringLiteral("storeCode")});
    });
    qryDetail->on(DataSet::Event::BeforePost, [this, checkSpaceRow](DataSet& ds) {
        if (const framework::Check refused = checkSpaceRow(ds))
            refuse(*refused);
        storeTrimmed(ds, {QStringLiteral("StoreSpaceCode")});
    });
    MainData->on(DataSet::Event::BeforeDelete, [this](DataSet& ds) {
        if (const framework::Check refused =
                checkStoreDelete(ds.originalValue(QStringLiteral("storeCode")).toString()))
            refuse(*refused);
    });
    // The same row checks back the duplicate check of each set.
    setDuplicateCheck(MainData, checkStoreRow);
    setDuplicateCheck(qryDetail, checkSpaceRow);

    auto* splitter = new QSplitter(Qt::Vertical, pnlMain);
    framework::DataGrid* stores = makeGrid(MainData, nullptr);
    framework::DataGrid* spaces = makeGrid(qryDetail, nullptr);
    splitter->addWidget(gridWithFooter(stores, new QWidget(splitter)));
    splitter->addWidget(gridWithFooter(spaces, new QWidget(splitter)));
    mainLayout()->addWidget(splitter, 1);
    for (DataSet* ds : {MainData, qryDetail}) {
        // The first three columns of both queries are code, name and Memo: stores allow 4, 20 and
        // 200 characters, spaces 10, 30 and 200.
        delegate(ds)->setMaxLength(0, ds == MainData ? 4 : 10);
        delegate(ds)->setMaxLength(1, ds == MainData ? 20 : 30);
        delegate(ds)->setMaxLength(2, 200);
    }
}

} // namespace vadu::stock
