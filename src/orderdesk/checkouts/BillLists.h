#pragma once

#include <QStringList>
#include <QWidget>

class QTableWidget;
class QToolButton;

namespace vadu::orderdesk {

// The two lists of the merge and split dialogs: bills on the left, the bills chosen on the
// right, and between them the picture buttons that move the selected row across (a
// double-click moves it too). Every row holds the bill number (hidden first column), the
// wristband and, where the list has it, a second value.
class BillLists : public QWidget {
    Q_OBJECT

public:
    BillLists(const QString& leftTitle, const QStringList& leftCaptions,
              const QString& rightTitle, const QStringList& rightCaptions,
              QWidget* parent = nullptr);

    QTableWidget* left;
    QTableWidget* right;
    QToolButton* btnAdd;
    QToolButton* btnDel;

    // Appends a row: bill number, wristband, second value.
    static void addRow(QTableWidget* list, const QStringList& cells);
    // Moves the selected row of `from` to the end of `to` and selects it there; false when
    // `from` has no selected row.
    static bool moveSelected(QTableWidget* from, QTableWidget* to);
    // The values of one column (0: the bill numbers) from top to bottom.
    static QStringList column(const QTableWidget* list, int index);
    // The bill number of the selected row (empty when none).
    static QString selectedBill(const QTableWidget* list);

signals:
    void addRequested();
    void deleteRequested();
};

} // namespace vadu::orderdesk
