#pragma once

#include "framework/screens/TBase_frm.h"

#include <QPointer>
#include <optional>

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace vadu {

namespace framework {
class DataSetModel;
}

// The pick list "选取": the rows of a dataset in a grid with a search line. As the search is
// typed, the rows whose first or second field begins with it are kept (an empty search keeps
// the rows whose first field is not empty), the first of them highlighted; Enter there picks
// the highlighted row, and Up, Down, Page Up/Down, Home and End go on to the rows and move the
// highlight at once. OK (the default button), Enter on a grid row or a double-click returns
// with the chosen row as the dataset's current row. OK on an empty list acts as Cancel; Enter
// there leaves the list open.
class TDoHelp_frm : public TBase_frm {
    Q_OBJECT

public:
    explicit TDoHelp_frm(QWidget* parent = nullptr);

    void setDataSet(framework::DataSet* dataSet);

    QTableView* cxGrid1;
    QLineEdit* edtSearch;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    // Applies the search text (done as it is typed): the matching rows, the first highlighted.
    void applySearch();

public slots:
    void btnOKClick();
    void btnCancelClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<framework::DataSet> dataSet_;
    framework::DataSetModel* model_ = nullptr;
    QSortFilterProxyModel* proxy_;
    std::optional<QString> searched_; // the text the rows were last filtered by
};

} // namespace vadu
