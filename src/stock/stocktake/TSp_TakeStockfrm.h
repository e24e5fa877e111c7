/*
 * Declares the stock-take list page: its filter bar, the edit panel's bound widgets and the click
 * handlers, with the base page's insert, edit, delete step and show hooks overridden.
 */
#pragma once

#include "framework/pages/TBase_WorkFrm.h"

namespace vadu::framework {
class EntryDateEdit;
}
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace vadu::framework {
class DataGrid;
}

namespace vadu::stock {

class PickerEdit;

// "盘点作业": the stock-takes of a month with their upkeep; "盘点" opens the count.
class TSp_TakeStockfrm : public framework::TBase_WorkFrm {
    Q_OBJECT

public:
    explicit TSp_TakeStockfrm(QWidget* parent = nullptr);

    framework::EntryDateEdit* edtMonth;
    PickerEdit* fltStore;
    PickerEdit* fltSpace;
    QPushButton* btnQD;
    QPushButton* btnPD;
    framework::DataGrid* grid;
    QFrame* pnlEdit;
    QToolButton* btnBack;
    framework::EntryDateEdit* edtTkDate;
    PickerEdit* edtStore;
    PickerEdit* edtSpace;
    QPlainTextEdit* edtMemo;
    QLabel* lblCreated;
    QLabel* lblCreateUser;

    void btnQDClick();
    void btnPDClick();
    // True when the row's shUser is non-blank; used by highlighting, edit, delete and 盘点.
    bool isCounted(int row) const;

    // Each override shows the edit panel only when the base action reached its state.
    void actInsetExecute() override;
    void actEditExecute() override;

protected:
    // 删除 refuses a counted stock-take ("已盘点不能删除").
    framework::PageStep stepOf(PageAction which) override;
    void FormShow() override;

private:
    void buildFilterBar();
    void buildEditPanel();
    void beforePost(framework::DataSet& ds);
};

} // namespace vadu::stock
