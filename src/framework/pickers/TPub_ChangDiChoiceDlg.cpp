#include "framework/pickers/TPub_ChangDiChoiceDlg.h"

#include "db/DbError.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/BookedVenueDelegate.h"
#include "framework/pickers/VenueChoiceQuery.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vadu::framework {

TPub_ChangDiChoiceDlg::TPub_ChangDiChoiceDlg(QWidget* parent)
    : TBaseDialog_frm(parent), qryHead_(new DataSet(this, QStringLiteral("qryHead"))),
      qryDetail_(new DataSet(this, QStringLiteral("qryDetail"))) {
    setWindowTitle(QStringLiteral("请选择场地"));
    resize(620, 420);

    qryHead_->setReadOnly(true);
    qryHead_->field(QStringLiteral("ChangDiTypeName")).setDisplayLabel(QStringLiteral("场地类型"));
    qryDetail_->setReadOnly(true);
    qryDetail_->setDisplayLabels({{QStringLiteral("ChangDiCode"), QStringLiteral("场地编码")},
                                  {QStringLiteral("ChangDiName"), QStringLiteral("场地名称")},
                                  {QStringLiteral("StatusName"), QStringLiteral("状态")}});

    headGrid_ = new DataGrid(qryHead_);
    detailGrid_ = new DataGrid(qryDetail_);
    headGrid_->horizontalHeader()->setStretchLastSection(true);
    detailGrid_->horizontalHeader()->setStretchLastSection(true);
    detailGrid_->setItemDelegate(new BookedVenueDelegate(qryDetail_, detailGrid_));
    auto* grids = new QHBoxLayout;
    grids->addWidget(headGrid_, 2);
    grids->addWidget(detailGrid_, 3);
    auto* content = new QVBoxLayout(RzPanel1);
    content->setContentsMargins(4, 4, 4, 4);
    content->addLayout(grids);

    connect(qryHead_, &DataSet::currentChanged, this, [this] {
        if (followHead_)
            qryHeadAfterScroll();
    });
    connect(detailGrid_, &DataGrid::rowActivated, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TPub_ChangDiChoiceDlg::FormShow() {
    TBaseDialog_frm::FormShow();
    ChosenChangDiCode.clear();
    followHead_ = false;
    try {
        const PickerQuery types = venueTypesQuery();
        qryHead_->setSql(types.sql);
        qryHead_->open();
        qryHead_->showOnlyFields({QStringLiteral("ChangDiTypeName")});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    followHead_ = true;
    qryHeadAfterScroll();
}

void TPub_ChangDiChoiceDlg::qryHeadAfterScroll() {
    const QVariant typeCode = qryHead_->hasCurrent()
                                  ? QVariant(qryHead_->text(QStringLiteral("ChangDiTypeCode")))
                                  : QVariant();
    const PickerQuery venues = venuesQuery(typeCode);
    qryDetail_->close();
    qryDetail_->setSql(venues.sql);
    for (auto it = venues.params.cbegin(); it != venues.params.cend(); ++it)
        qryDetail_->setParam(it.key(), it.value());
    try {
        qryDetail_->open();
        qryDetail_->showOnlyFields({QStringLiteral("ChangDiCode"), QStringLiteral("ChangDiName"),
                                    QStringLiteral("StatusName")});
    } catch (const db::DbError& e) {
        ShowErrorMsg(e.message());
    }
    detailGrid_->fitColumns();
}

void TPub_ChangDiChoiceDlg::btnOKClick() {
    if (!qryDetail_->isActive() || !qryDetail_->hasCurrent()) {
        ShowInfoMsg(QStringLiteral("请选择场地!"));
        return;
    }
    const QString code = qryDetail_->text(QStringLiteral("ChangDiCode"));
    if (isBookedVenueStatus(qryDetail_->text(QStringLiteral("Status"))) &&
        ConfirmMsg(bookedVenueQuestion(code))) {
        try {
            openVenueBooking(code, Clock::now());
        } catch (const db::DbError& e) {
            ShowErrorMsg(e.message());
            return;
        }
    }
    ChosenChangDiCode = code;
    ChosenChangDiName = qryDetail_->text(QStringLiteral("ChangDiName"));
    accept();
}

} // namespace vadu::framework
