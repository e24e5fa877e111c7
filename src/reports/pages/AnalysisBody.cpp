/*
 * Lays out an analysis page body as a vertical splitter: a band with the grouping grid and the pie
 * chart on top, and the detail grid below. Each grid sits in a vertical layout that pages later
 * extend with footers. The helpers here route double-clicks on a grid's rows area to a handler,
 * reload a dataset with a new bound statement, and open the member detail dialog looked up in the
 * screen catalogue.
 */
#include "reports/pages/AnalysisBody.h"

#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "reports/chart/PieChart.h"
#include "shell/ScreenCatalogue.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

namespace vadu::reports {

AnalysisBody::AnalysisBody(framework::DataSet* grouping, framework::DataSet* detail,
                           QWidget* parent)
    : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    outer->addWidget(splitter);

    auto* band = new QWidget(splitter);
    auto* bandLayout = new QHBoxLayout(band);
    bandLayout->setContentsMargins(0, 0, 0, 0);
    auto* groupBox = new QWidget(band);
    groupFooter = new QVBoxLayout(groupBox);
    groupFooter->setContentsMargins(0, 0, 0, 0);
    groupFooter->setSpacing(2);
    groupGrid = new framework::DataGrid(grouping, groupBox);
    groupGrid->setObjectName(QStringLiteral("DataGrid1"));
    groupGrid->horizontalHeader()->setStretchLastSection(true);
    groupFooter->addWidget(groupGrid, 1);
    chart = new PieChart(band);
    chart->setObjectName(QStringLiteral("dbcht1"));
    // Fixed to the same width as PieChart's sizeHint, so the grouping grid takes all remaining
    // band width.
    chart->setFixedWidth(442);
    bandLayout->addWidget(groupBox, 1);
    bandLayout->addWidget(chart);

    auto* detailBox = new QWidget(splitter);
    detailFooter = new QVBoxLayout(detailBox);
    detailFooter->setContentsMargins(0, 0, 0, 0);
    detailFooter->setSpacing(2);
    detailGrid = new framework::DataGrid(detail, detailBox);
    detailGrid->setObjectName(QStringLiteral("DataGrid2"));
    detailFooter->addWidget(detailGrid, 1);

    splitter->addWidget(band);
    splitter->addWidget(detailBox);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    band->setMinimumHeight(280);
    framework::keepColumnWidths(detailGrid);
    // The signal comes from an event filter on the viewport, so it fires even when the detail grid
    // has no rows.
    onGridDoubleClick(detailGrid, [this] { emit detailDoubleClicked(); });
}

namespace {

class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> handler)
        : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Returning true consumes the double-click, so the view's own double-click handling never sees
    // it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonDblClick) {
            handler_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

} // namespace

void onGridDoubleClick(QAbstractItemView* grid, std::function<void()> handler) {
    // Item views receive mouse events on their viewport. The filter is parented to the grid and is
    // destroyed with it.
    grid->viewport()->installEventFilter(new DoubleClickFilter(grid, std::move(handler)));
}

void reopen(framework::DataSet& dataSet, const BoundSql& query) {
    dataSet.close();
    // Parameters are cleared first so values bound for the previous statement do not stay on the
    // dataset.
    dataSet.clearParams();
    dataSet.setSql(query.sql);
    for (auto it = query.binds.begin(); it != query.binds.end(); ++it)
        dataSet.setParam(it.key(), it.value());
    dataSet.open();
}

void openMemberDetail(QWidget* owner, const QString& cardCode) {
    const shell::DialogFactory factory =
        shell::ScreenCatalogue::instance().dialogFactory(QStringLiteral("THY_MemDetailDlg"));
    if (!factory)
        return;
    // The unique_ptr deletes the dialog after exec returns, and also when the property cannot be
    // set.
    std::unique_ptr<QDialog> dialog(factory(owner));
    if (!dialog)
        return;
    // The card number is passed as a dynamic property before exec, so the dialog must read it when
    // it is shown.
    dialog->setProperty("CardCode", cardCode);
    dialog->exec();
}

} // namespace vadu::reports
