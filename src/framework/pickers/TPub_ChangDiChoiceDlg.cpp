/*
 * Venue picker built on the type/detail dialog: it labels the type and venue columns, lays the
 * types beside the venues and paints the venue rows through a delegate that reads qryDetail_.
 * FormShow clears the previous answer and opens the venue types. The current type then drives
 * qryHeadAfterScroll, which lists that type's venues. btnOKClick takes the current venue and, for
 * a booked one, asks whether the booking is to be opened.
 */
#include "framework/pickers/TPub_ChangDiChoiceDlg.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/BookedVenueDelegate.h"
#include "framework/pickers/VenueChoiceQuery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace vadu::framework {

TPub_ChangDiChoiceDlg::TPub_ChangDiChoiceDlg(QWidget* parent) : TypeDetailChoiceDlg(parent) {
    setWindowTitle(QStringLiteral("请选择场地"));
    resize(620, 420);

    qryHead_->field(QStringLiteral("ChangDiTypeName")).setDisplayLabel(QStringLiteral("场地类型"));
    qryDetail_->setDisplayLabels({{QStringLiteral("ChangDiCode"), QStringLiteral("场地编码")},
                                  {QStringLiteral("ChangDiName"), QStringLiteral("场地名称")},
                                  {QStringLiteral("StatusName"), QStringLiteral("状态")}});

    detailGrid_->horizontalHeader()->setStretchLastSection(true);
    detailGrid_->setItemDelegate(new BookedVenueDelegate(qryDetail_, detailGrid_));
    auto* grids = new QHBoxLayout;
    grids->addWidget(headGrid_, 2);
    grids->addWidget(detailGrid_, 3);
    auto* content = new QVBoxLayout(RzPanel1);
    content->setContentsMargins(4, 4, 4, 4);
    content->addLayout(grids);
}

void TPub_ChangDiChoiceDlg::FormShow() {
    // The previous answer is reset first, so a dialog that is shown again does not carry an old
    // venue or OpenBooking.
    TBaseDialog_frm::FormShow();
    ChosenChangDiCode.clear();
    OpenBooking = false;
    openTypes(venueTypesQuery(), QStringLiteral("ChangDiTypeName"));
}

void TPub_ChangDiChoiceDlg::qryHeadAfterScroll() {
    openRows(venuesQuery(currentTypeCode(QStringLiteral("ChangDiTypeCode"))),
             {QStringLiteral("ChangDiCode"), QStringLiteral("ChangDiName"),
              QStringLiteral("StatusName")});
}

void TPub_ChangDiChoiceDlg::btnOKClick() {
    if (!qryDetail_->isActive() || !qryDetail_->hasCurrent()) {
        ShowInfoMsg(QStringLiteral("请选择场地!"));
        return;
    }
    const QString code = qryDetail_->text(QStringLiteral("ChangDiCode"));
    // The question is asked only for a booked status, because && short-circuits: a free venue
    // never asks and gets false. Answering no still accepts the venue, just without opening the
    // booking.
    OpenBooking = isBookedVenueStatus(qryDetail_->text(QStringLiteral("Status"))) &&
                  ConfirmMsg(bookedVenueQuestion(code));
    ChosenChangDiCode = code;
    ChosenChangDiName = qryDetail_->text(QStringLiteral("ChangDiName"));
    accept();
}

} // namespace vadu::framework
