#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/venues/VenueOpening.h"
#include "orderdesk/openbills/WristbandOpening.h"

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vadu::orderdesk {

// "手牌开单": opens bills for walk-in guests on the main wristband and the wristbands added
// from the tree of free ones ("空闲手牌") into the list `mtTab` ("待开场手牌"), each with an
// optional locker, and an optional member card. "开牌(F4)" opens the bills; "下单(F3)" opens
// them and goes on to ordering on the bill of the last row.
class TSY_SPKDDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString MainShouPaiCode MEMBER MainShouPaiCode)

public:
    explicit TSY_SPKDDlg(QWidget* parent = nullptr);

    QString MainShouPaiCode; // set by the opener

    // Columns of mtTab.
    enum Column { colShouPaiCode, colShouPaiTypeName, colChuWuGuiCode, colChuWuGuiName };

    QTreeWidget* tvFree;
    QTableWidget* mtTab;
    QLabel* lblRows;
    QLineEdit* edtSPH;
    QToolButton* btnSPH;
    QToolButton* btnAdd;
    QToolButton* btnDel;
    QToolButton* btnCWG;
    QLineEdit* edtCardCode;
    QToolButton* btnReadCard;
    QLineEdit* edtMemberName;
    QLineEdit* edtCardType;
    QLineEdit* edtCardYuE;
    QPlainTextEdit* mm1;
    QLabel* imgMember;
    QPushButton* btnXD;

    // The member attached by the last lookup (none after a refused one).
    const std::optional<frontdesk::VenueMember>& member() const { return member_; }
    // The bills written by the last opening, in list order, and their group.
    const QStringList& openedBills() const { return bills_; }
    const QString& openedGroup() const { return group_; }

    // The list rows as the opening takes them.
    std::vector<OpeningRow> listRows() const;

    void FillFreeWristbandTree();
    void LoadOpeningMember(const QString& text);
    void btnReadCardClick();
    void btnAddClick();
    void btnDelClick();
    void edtSPHKeyDown();
    void edtSPHButtonClick();
    void btnCWGClick();
    // Picks a free locker for the current row (the last when none), filling its code and
    // name; the picked code.
    std::optional<QString> pickLocker();
    void btnOKClick(); // 开牌(F4)
    void btnXDClick(); // 下单(F3)

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appendRow(const QString& code, const QString& typeName);
    void removeRow(int row);
    QTreeWidgetItem* findFreeNode(const QString& code) const;
    void updateRowCount();
    void clearMember();
    // Checks 1 and 2 of both openings, and the lockers; false after a box.
    bool checkBeforeOpening();
    // Runs the opening; false after a box.
    bool open(bool forOrdering);

    std::optional<frontdesk::VenueMember> member_;
    QString medium_;
    QStringList bills_;
    QString group_;
};

} // namespace vadu::orderdesk
