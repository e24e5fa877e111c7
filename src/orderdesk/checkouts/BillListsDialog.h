#pragma once

#include "framework/screens/TBaseDialog_frm.h"

#include <QStringList>

class QTableWidget;
class QToolButton;

namespace vadu::orderdesk {

struct GroupOutcome;

// Base of the merge and split dialogs: bills on the left (`mtKD`), the bills chosen on the
// right, and between them the picture buttons `btnAdd` and `btnDel` that move the selected row
// across (a double-click moves it too). Every row holds the bill number (hidden first
// column), the wristband and, where the list has it, a second value. 确定 runs btnOKClick.
class BillListsDialog : public TBaseDialog_frm {
    Q_OBJECT

public:
    BillListsDialog(const QString& leftTitle, const QStringList& leftCaptions,
                    const QString& rightTitle, const QStringList& rightCaptions,
                    const QString& rightName, QWidget* parent = nullptr);

    QTableWidget* mtKD;
    QToolButton* btnAdd;
    QToolButton* btnDel;

    virtual void btnAddClick();
    virtual void btnDelClick();
    virtual void btnOKClick() = 0;

    // Appends a row: bill number, wristband, second value.
    static void addRow(QTableWidget* list, const QStringList& cells);
    // Moves the selected row of `from` to the end of `to` and selects it there; false when
    // `from` has no selected row.
    static bool moveSelected(QTableWidget* from, QTableWidget* to);
    // The values of one column (0: the bill numbers) from top to bottom.
    static QStringList column(const QTableWidget* list, int index);
    // The bill number of the selected row (empty when none).
    static QString selectedBill(const QTableWidget* list);

protected:
    void FormShow() override;
    // Fills the lists from the database.
    virtual void loadLists() = 0;
    // Shows why a merge or split did not happen and reads the lists again; false when it did.
    bool refused(const GroupOutcome& outcome);

    QTableWidget* right_;
};

} // namespace vadu::orderdesk
