/*
 * Base of the two-list pickers: it owns the read-only type and row datasets with their grids and
 * re-runs the derived qryHeadAfterScroll whenever the current type row moves. openTypes opens the
 * types, then the rows of the first type, and gives the rows the focus. openRows reopens the rows
 * with new SQL and parameters and fits the columns even when the open fails.
 */
#include "framework/pickers/TypeDetailChoiceDlg.h"

#include "db/DbError.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "framework/pickers/ListKeys.h"
#include "framework/refusal/ShowRefusal.h"

#include <QHeaderView>
#include <QPushButton>

namespace vadu::framework {

TypeDetailChoiceDlg::TypeDetailChoiceDlg(QWidget* parent)
    : TBaseDialog_frm(parent), qryHead_(new DataSet(this, QStringLiteral("qryHead"))),
      qryDetail_(new DataSet(this, QStringLiteral("qryDetail"))) {
    qryHead_->setReadOnly(true);
    qryDetail_->setReadOnly(true);
    headGrid_ = new DataGrid(qryHead_);
    detailGrid_ = new DataGrid(qryDetail_);
    headGrid_->horizontalHeader()->setStretchLastSection(true);
    takeListKeys(headGrid_);
    takeListKeys(detailGrid_);

    connect(qryHead_, &DataSet::currentChanged, this, [this] {
        if (followHead_)
            qryHeadAfterScroll();
    });
    connect(detailGrid_, &DataGrid::rowActivated, this, [this] { btnOKClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

void TypeDetailChoiceDlg::openTypes(const PickerQuery& types, const QString& shownField) {
    // followHead_ stays off while the types open, so current-row changes during opening do not
    // each reopen the rows. The rows are opened once afterwards.
    followHead_ = false;
    try {
        qryHead_->setSql(types.sql);
        qryHead_->open();
        qryHead_->showOnlyFields({shownField});
    } catch (const db::DbError& e) {
        showDatabaseError(e);
    }
    followHead_ = true;
    qryHeadAfterScroll();
    // The rows to pick from have the keys as the picker comes up (Tab leads to the types).
    detailGrid_->setFocus(Qt::PopupFocusReason);
}

void TypeDetailChoiceDlg::openRows(const PickerQuery& rows, const QStringList& shownFields) {
    qryDetail_->close();
    qryDetail_->setSql(rows.sql);
    // The old parameters are cleared before the new ones are set, so a name that only the previous
    // query used does not linger.
    qryDetail_->clearParams();
    for (auto it = rows.params.cbegin(); it != rows.params.cend(); ++it)
        qryDetail_->setParam(it.key(), it.value());
    try {
        qryDetail_->open();
        qryDetail_->showOnlyFields(shownFields);
    } catch (const db::DbError& e) {
        showDatabaseError(e);
    }
    detailGrid_->fitColumns();
}

QVariant TypeDetailChoiceDlg::currentTypeCode(const QString& codeField) const {
    return qryHead_->hasCurrent() ? QVariant(qryHead_->text(codeField)) : QVariant();
}

} // namespace vadu::framework
