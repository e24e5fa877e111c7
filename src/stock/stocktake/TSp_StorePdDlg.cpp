#include "stock/stocktake/TSp_StorePdDlg.h"

#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Operation.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/numbers/TypedNumber.h"
#include "framework/pages/GridDecorations.h"
#include "framework/pages/ListReload.h"
#include "framework/pages/Refusal.h"
#include "framework/refusal/ShowRefusal.h"
#include "stock/movement/StockTake.h"
#include "stock/widgets/PickerEdit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::stock {

using framework::DataSet;

TSp_StorePdDlg::TSp_StorePdDlg(const QDate& date, const QString& store, const QString& space,
                               QWidget* parent)
    : TBaseDialog_frm(parent), date_(date), store_(store), space_(space) {
    setWindowTitle(QStringLiteral("仓库盘点"));
    resize(820, 560);
    auto* v = new QVBoxLayout(RzPanel1);
    auto* bar = new QHBoxLayout;
    edtItem = new PickerEdit(RzPanel1);
    btnGetBookStock = new QPushButton(QStringLiteral("转帐面库存"), RzPanel1);
    btnPD = new QPushButton(QStringLiteral("开始盘点"), RzPanel1);
    bar->addWidget(new QLabel(QStringLiteral("项目名称"), RzPanel1));
    bar->addWidget(edtItem, 1);
    bar->addWidget(btnGetBookStock);
    bar->addWidget(btnPD);
    v->addLayout(bar);

    qryDetail = new DataSet(this, QStringLiteral("qryDetail"));
    qryDetail->setUpdateTable(QStringLiteral("Sp_TakeStockDetail"),
                              {QStringLiteral("tkDate"), QStringLiteral("storeCode"),
                               QStringLiteral("StoreSpaceCode"), QStringLiteral("ItemCode")});
    qryDetail->setDisplayLabels({{QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                                 {QStringLiteral("bookKcNumber"), QStringLiteral("帐面库存")},
                                 {QStringLiteral("tkNumber"), QStringLiteral("实盘数量")},
                                 {QStringLiteral("bookKcMoney"), QStringLiteral("帐面金额")},
                                 {QStringLiteral("tkMoney"), QStringLiteral("实盘金额")}});
    // Only the counted quantity and value are typed, each through its rule; neither may be
    // left empty (nothing counted is never read as 0).
    qryDetail->on(DataSet::Event::AfterOpen, [](DataSet& d) {
        d.showOnlyFields({"ItemName", "bookKcNumber", "tkNumber", "bookKcMoney", "tkMoney"});
        for (const char* f : {"ItemName", "bookKcNumber", "bookKcMoney"})
            d.field(QString::fromLatin1(f)).setReadOnly(true);
        d.field(QStringLiteral("tkNumber"))
            .setNumberRule(framework::requiredRule(
                framework::unsignedQuantityRule(QStringLiteral("实盘数量"))));
        d.field(QStringLiteral("tkMoney"))
            .setNumberRule(
                framework::requiredRule(framework::unsignedMoneyRule(QStringLiteral("实盘金额"))));
    });
    // Goods counted are never worth nothing: a value of 0 for a counted quantity is refused as
    // a value left empty is.
    qryDetail->on(DataSet::Event::BeforePost, [](DataSet& d) {
        if (d.number(QStringLiteral("tkNumber")) > 0 && d.number(QStringLiteral("tkMoney")) <= 0)
            throw framework::DataSetAbort(
                framework::Refusal::info(framework::requiredNumberText(QStringLiteral("实盘金额")),
                                         QStringLiteral("tkMoney")));
    });
    // The lines of a counted stock-take are the record of that count: a count typed later,
    // in a dialog opened before the count was posted here or on another desk, changes none.
    // Whether it is counted is read under the stock-take's row, in the line's transaction.
    qryDetail->setRowOperations({[this](DataSet& d) {
                                     db::runOperation([&] {
                                         framework::askRightNow(writeRight());
                                         holdOpenStockTake(date_, store_);
                                         d.writeRow();
                                     });
                                 },
                                 {}});
    grid = framework::makeEditableGrid(qryDetail, RzPanel1);
    grid->setObjectName(QStringLiteral("DataGrid"));
    v->addWidget(grid, 1);
    // A changed count is valued at the book unit cost, or at the last unit cost goods arrived
    // at where the book holds none; the value stays editable.
    connect(
        grid->dataModel(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex&) {
            if (from.column() != grid->dataModel()->columnOfField(QStringLiteral("tkNumber")))
                return;
            const int row = from.row();
            const auto number = [this, row](const char* field) {
                return qryDetail->valueAt(row, qryDetail->fieldIndex(QString::fromLatin1(field)))
                    .toDouble();
            };
            qryDetail->setValueAt(row, qryDetail->fieldIndex(QStringLiteral("tkMoney")),
                                  suggestedCountValue(number("bookKcNumber"), number("bookKcMoney"),
                                                      number("inPrice"), number("tkNumber")));
        });

    connect(edtItem, &PickerEdit::buttonClicked, this, [this] {
        if (PickFromSql(
                QStringLiteral("SELECT ItemCode, ItemName FROM Sp_ItemDetail WHERE "
                               "COALESCE(isJRKC,'n')='y' ORDER BY OrderID NULLS FIRST, ItemCode"),
                {QStringLiteral("项目编码"), QStringLiteral("项目名称")}, {0, 1})) {
            edtItem->edit()->setText(PickValues.value(0).toString());
            edtItem->nameEdit()->setText(PickValues.value(1).toString());
        }
    });
    connect(btnGetBookStock, &QPushButton::clicked, this, [this] { btnGetBookStockClick(); });
    connect(btnPD, &QPushButton::clicked, this, [this] { btnPDClick(); });
    btnOK->hide();
    // The lines start empty: "转帐面库存" fetches and shows them.
    readLines(false);
}

void TSp_StorePdDlg::readLines(bool any) {
    QString sql = QStringLiteral(
        "SELECT a.*, b.ItemName, COALESCE(s.inPrice, s.kcPrice, c.CbPrice, 0) AS inPrice FROM "
        "Sp_TakeStockDetail a LEFT JOIN Sp_ItemDetail b ON b.ItemCode=a.ItemCode AND "
        "COALESCE(b.isJRKC,'n')='y' LEFT JOIN Sp_ItemDetail c ON c.ItemCode=a.ItemCode LEFT JOIN "
        "Sp_stock s ON s.ItemCode=a.ItemCode AND s.storeCode=a.storeCode AND "
        "s.StoreSpaceCode=a.StoreSpaceCode WHERE a.tkDate=:d AND "
        "a.storeCode=:s AND a.StoreSpaceCode=:p");
    if (!any)
        sql += QStringLiteral(" AND 1=2");
    // A line being counted is posted before the lines are read again; a refused one stays.
    if (!framework::closeForReload(*qryDetail, this))
        return;
    qryDetail->clearParams();
    qryDetail->setParam(QStringLiteral("d"), db::toDbDate(date_));
    qryDetail->setParam(QStringLiteral("s"), store_);
    qryDetail->setParam(QStringLiteral("p"), space_);
    const QString item = edtItem->edit()->text().trimmed();
    if (!item.isEmpty()) {
        sql += QStringLiteral(" AND a.ItemCode=:i");
        qryDetail->setParam(QStringLiteral("i"), item);
    }
    qryDetail->setSql(sql + QStringLiteral(" ORDER BY b.OrderID NULLS FIRST, a.ItemCode"));
    try {
        qryDetail->open();
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
}

bool TSp_StorePdDlg::postTypedCounts() {
    if (!framework::commitOpenEditors(this))
        return false;
    if (qryDetail->isEditing() && !qryDetail->post()) {
        framework::showDataSetError(*qryDetail);
        return false;
    }
    return true;
}

bool TSp_StorePdDlg::saveUnsavedWork() {
    // Counts are written as the operator leaves a line: 是 writes the one being typed.
    return postTypedCounts();
}

void TSp_StorePdDlg::btnGetBookStockClick() {
    if (!postTypedCounts())
        return;
    // A counted stock-take keeps the book it was counted against.
    const QString item = edtItem->edit()->text().trimmed();
    const framework::Outcome fetched = framework::runRefusable<framework::Outcome>([&] {
        framework::askRightNow(writeRight());
        holdOpenStockTake(date_, store_);
        pro_GetBookStock(date_, store_, space_, item);
        return framework::Outcome{};
    });
    if (!fetched.ok()) {
        framework::showOutcome(fetched, this);
        return;
    }
    readLines();
}

void TSp_StorePdDlg::btnPDClick() {
    if (!postTypedCounts())
        return;
    if (qryDetail->isEmpty()) {
        ShowInfoMsg(QStringLiteral("请先转帐面库存!"));
        return;
    }
    const framework::Outcome posted =
        pro_TakeStock(date_, store_, framework::currentActor().userId, writeRight());
    framework::showOutcome(posted, this);
    if (posted.error.isEmpty()) // a database failure leaves the lines as they were
        readLines();
}

} // namespace vadu::stock
