#pragma once

#include "framework/pickers/PickerQuery.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vadu::framework {

class DataGrid;
class DataSet;

// A picker of two read-only lists: the types (qryHead) and the rows of the current type
// (qryDetail), which follow the type as the operator moves through the types. OK and a
// double-click on a row call btnOKClick(). A derived picker lays the two grids out, opens
// the types in FormShow() with openTypes() and reopens its rows in qryHeadAfterScroll().
// The rows have the keys when the picker opens; both lists take the list keys (ListKeys.h).
class TypeDetailChoiceDlg : public TBaseDialog_frm {
    Q_OBJECT

public:
    DataSet* qryHead() const { return qryHead_; }
    DataSet* qryDetail() const { return qryDetail_; }

    virtual void btnOKClick() = 0;

protected:
    explicit TypeDetailChoiceDlg(QWidget* parent);

    // Opens the types, showing only `shownField`, then the rows of the first type. A
    // database failure is shown to the operator.
    void openTypes(const PickerQuery& types, const QString& shownField);
    // Reopens the rows with `rows`, showing only `shownFields`; a failure is shown.
    void openRows(const PickerQuery& rows, const QStringList& shownFields);
    // The current type's `codeField`, or null without a current type.
    QVariant currentTypeCode(const QString& codeField) const;

    // Reopens the rows of the current type.
    virtual void qryHeadAfterScroll() = 0;

    DataSet* qryHead_;
    DataSet* qryDetail_;
    DataGrid* headGrid_;
    DataGrid* detailGrid_;

private:
    bool followHead_ = false;
};

} // namespace vadu::framework
