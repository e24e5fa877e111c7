/*
 * Turns the venue-booking dialog TSY_ChangDiOrderDlg into a trainer-booking dialog. kind_ is
 * switched to trainerBookingKind, the venue button and tree are hidden, and a grid of trainers
 * from HR_Personnel takes their place. The inherited grids are relabelled for trainers. The
 * overridden hooks load the trainer list, check a typed code through bookableTrainerRefusal and
 * add the selected trainer. btnAddClick is also reached by activating a grid row. It first lists
 * the trainer's booking of today in grdBooked, then adds the trainer with addVenue.
 */
#include "orderdesk/trainerbook/TSY_PrivateTeachOrderDlg.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetModel.h"
#include "framework/pages/GridFooter.h"
#include "framework/refusal/ShowRefusal.h"
#include "frontdesk/venues/VenueTimes.h"
#include "orderdesk/trainerbook/TrainerBooking.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vadu::orderdesk {

TSY_PrivateTeachOrderDlg::TSY_PrivateTeachOrderDlg(QWidget* parent)
    : frontdesk::TSY_ChangDiOrderDlg(parent) {
    setObjectName(QStringLiteral("TSY_PrivateTeachOrderDlg"));
    setWindowTitle(QStringLiteral("私教预约"));
    kind_ = &trainerBookingKind();
    lblSPH->setText(QStringLiteral("私教工号(F2)"));
    btnSPH->hide();
    tv->hide();

    qryTrainers = new framework::DataSet(this, QStringLiteral("qryTrainers"));
    qryTrainers->setReadOnly(true);
    // Only staff whose isTrainer is 'y' are listed; a NULL flag counts as 'n'.
    qryTrainers->setSql(QStringLiteral("SELECT pnl, pname FROM HR_Personnel WHERE "
                                       "COALESCE(isTrainer, 'n') = 'y' ORDER BY pnl"));
    auto* box = new QWidget(RzPanel1);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->setSpacing(0);
    grdTrainers = new framework::DataGrid(qryTrainers, box);
    grdTrainers->setObjectName(QStringLiteral("grdTrainers"));
    boxLayout->addWidget(grdTrainers, 1);
    footer = new framework::GridFooter(grdTrainers);
    pnlLeft->addWidget(box, 1);
    connect(grdTrainers, &framework::DataGrid::rowActivated, this, [this] { btnAddClick(); });

    grdVenues->setHorizontalHeaderLabels({QStringLiteral("私教工号"), QStringLiteral("私教姓名")});
    // grdBooked is set to six columns before its six captions are applied.
    grdBooked->setColumnCount(6);
    grdBooked->setHorizontalHeaderLabels({QStringLiteral("私教工号"), QStringLiteral("私教姓名"),
                                          QStringLiteral("预订客人"), QStringLiteral("预订电话"),
                                          QStringLiteral("预抵时间"), QStringLiteral("预离时间")});
    for (const auto& [column, width] :
         {std::pair{0, 56}, {1, 56}, {2, 64}, {3, 84}, {4, 110}, {5, 110}})
        grdBooked->setColumnWidth(column, width);
}

void TSY_PrivateTeachOrderDlg::FormShow() {
    frontdesk::TSY_ChangDiOrderDlg::FormShow();
    edtSPH->setFocus();
}

void TSY_PrivateTeachOrderDlg::fillResources() {
    qryTrainers->close();
    qryTrainers->open();
    // Every row is fetched so the footer's count covers all trainers.
    qryTrainers->fetchAll();
    grdTrainers->dataModel()->showFields({QStringLiteral("pnl"), QStringLiteral("pname")},
                                         {QStringLiteral("私教工号"), QStringLiteral("私教姓名")});
    grdTrainers->setColumnWidth(0, 70);
    grdTrainers->horizontalHeader()->setStretchLastSection(true);
    footer->clearSummaries();
    footer->addCount(QStringLiteral("pnl"));
    footer->refresh();
}

QString TSY_PrivateTeachOrderDlg::resourceRefusal(const QString& code, QString* name) {
    return bookableTrainerRefusal(code, name);
}

void TSY_PrivateTeachOrderDlg::showBookingOf(const QString& code) {
    // A trainer already listed in column 0 is skipped, so repeated adds never duplicate a row.
    for (int r = 0; r < grdBooked->rowCount(); ++r)
        if (grdBooked->item(r, 0)->text() == code)
            return;
    const auto info = trainerBookingCoveringDay(code, Clock::today());
    // A trainer with no booking covering today adds no row.
    if (!info)
        return;
    const int row = grdBooked->rowCount();
    grdBooked->insertRow(row);
    // The row shows the booking's ChangDiName under the caption 私教姓名, and its times come from
    // venueTimeText.
    const QStringList values{code,
                             info->ChangDiName,
                             info->OrderClient,
                             info->Phone,
                             frontdesk::venueTimeText(info->begin),
                             frontdesk::venueTimeText(info->end)};
    for (int c = 0; c < values.size(); ++c)
        grdBooked->setItem(row, c, new QTableWidgetItem(values[c]));
}

void TSY_PrivateTeachOrderDlg::addSelected() {
    btnAddClick();
}

void TSY_PrivateTeachOrderDlg::btnAddClick() {
    // Without an open, non-empty list and a current row there is no trainer to add.
    if (!qryTrainers->isActive() || qryTrainers->isEmpty() || !qryTrainers->hasCurrent())
        return;
    const QString code = qryTrainers->text(QStringLiteral("pnl")).trimmed();
    const QString name = qryTrainers->text(QStringLiteral("pname")).trimmed();
    try {
        showBookingOf(code);
    } catch (const db::DbError& e) {
        framework::showDatabaseError(e);
    }
    addVenue(code, name);
    edtCardCode->setFocus();
}

} // namespace vadu::orderdesk
