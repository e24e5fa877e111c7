/*
 * Implements the early-warning dialog as one tab per WarningList. Each tab holds a read-only
 * DataSet, a grid showing only the list's columns and a row-count footer. The constructor builds
 * the tabs and stores each list and grid at the list's enum index. FormShow reads the thresholds
 * and reopens every list for today on each show. A double-click passes its list to
 * listDoubleClick.
 */
#include "reports/warnings/TSys_EarlyWarningDlg.h"

#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pages/GridDecorations.h"
#include "reports/pages/AnalysisBody.h"
#include "reports/pages/AnalysisPages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vadu::reports {

using framework::DataSet;

TSys_EarlyWarningDlg::TSys_EarlyWarningDlg(QWidget* parent) : TBaseDialog_frm(parent) {
    setWindowTitle(QStringLiteral("预警信息"));
    resize(1000, 560);
    // The dialog only reads, so there is nothing to confirm; only the renamed close button stays.
    btnOK->hide();
    btnCancel->setText(QStringLiteral("关闭"));
    auto* layout = new QVBoxLayout(RzPanel1);
    layout->setContentsMargins(4, 4, 4, 4);
    pageControl = new QTabWidget(RzPanel1);
    layout->addWidget(pageControl);
    for (int i = 0; i < kWarningListCount; ++i) {
        const auto which = WarningList(i);
        // Data set names count from 1: qryWarning1, qryWarning2, and so on.
        auto* data = new DataSet(this, QStringLiteral("qryWarning%1").arg(i + 1));
        data->setReadOnly(true);
        const auto columns = warningColumns(which);
        data->setDisplayLabels(columns);
        // Every list gets the same date formats: day only for these six fields, and date and time
        // for LastXFDateTime.
        for (const char* date :
             {"Birthday", "CardEndDate", "FkDate", "vouDate", "BegDate", "EndDate"})
            data->field(QString::fromLatin1(date)).setDateFormat(QStringLiteral("yyyy-MM-dd"));
        data->field(QStringLiteral("LastXFDateTime"))
            .setDateFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        auto* tab = new QWidget(pageControl);
        auto* tabLayout = new QVBoxLayout(tab);
        tabLayout->setContentsMargins(2, 2, 2, 2);
        auto* grid = new framework::DataGrid(data, tab);
        grid->horizontalHeader()->setStretchLastSection(true);
        tabLayout->addWidget(grid, 1);
        // warningColumns gives name and label pairs; showOnly takes them as two parallel lists in
        // the same order.
        QStringList names, labels;
        for (const auto& [name, label] : columns) {
            names << name;
            labels << label;
        }
        showOnly(*data, grid, names, labels);
        auto* footer = new QHBoxLayout;
        framework::addRowCountFooter(grid, footer, QStringLiteral("行数：%1"));
        // Only the locker list gets sum footers, for the hire money columns.
        if (which == WarningList::Lockers)
            framework::addSumFooter(grid, footer,
                                    {QStringLiteral("HireMoney"), QStringLiteral("HireTotal")}, 2);
        footer->addStretch(1);
        tabLayout->addLayout(footer);
        pageControl->addTab(tab, warningCaption(which));
        // which is captured by value, so each grid reports its own list.
        onGridDoubleClick(grid, [this, which] { listDoubleClick(which); });
        // Stored at index i, which is the index that list(which) and grid(which) read back, since
        // which is WarningList(i).
        lists_[size_t(i)] = data;
        grids_[size_t(i)] = grid;
    }
}

void TSys_EarlyWarningDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    // The first tab is selected again on every show.
    pageControl->setCurrentIndex(0);
    const WarningThresholds thresholds =
        readThresholds([this](const QString& code) { return GetIniSetValue(code); });
    const QDate today = Clock::today();
    for (int i = 0; i < kWarningListCount; ++i) {
        reopen(*lists_[size_t(i)], warningQuery(WarningList(i), thresholds, today));
        // Columns are fitted after reopening, so they size to the fresh rows.
        grids_[size_t(i)]->fitColumns();
    }
}

void TSys_EarlyWarningDlg::listDoubleClick(WarningList which) {
    const DataSet* data = list(which);
    // Without a current row the card is empty.
    const QString card = data->hasCurrent() ? data->text(QStringLiteral("CardCode")) : QString();
    // Only the locker list drops an empty card; the other lists open the member detail even with
    // an empty card.
    if (which == WarningList::Lockers && card.trimmed().isEmpty())
        return;
    openMemberDetail(this, card);
}

} // namespace vadu::reports
