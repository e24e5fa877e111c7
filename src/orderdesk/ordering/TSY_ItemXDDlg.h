#pragma once

#include "framework/screens/TBaseDialog_frm.h"
#include "frontdesk/billlock/DeskOutcome.h"

#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
class NumberEdit;
struct NumberRule;
} // namespace vadu::framework

namespace vadu::orderdesk {

// "项目下单 - 开单单号：%s": items put onto an open bill (or, in mode "CS", onto the counter
// sale the dialog opens itself). Top: item types and the items of the selected type; bottom:
// the bills of the merge group and the lines of the selected bill, with the line actions.
// The opener holds the bill lock while the dialog is open (a counter sale is written held),
// so the dialog never takes it. Lines are written by the ordering operations, each in its own
// transaction; prompts, picks and approvals are gathered before.
class TSY_ItemXDDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString OrderVouCode MEMBER OrderVouCode)

public:
    explicit TSY_ItemXDDlg(QWidget* parent = nullptr);

    // Inputs set by the opener before the dialog shows.
    QString OrderVouCode;
    QString OrderMergevouCode;
    QString OrderMode; // "CS" for a counter sale

    framework::DataSet* qryBills;
    framework::DataSet* qryOrderDetail;
    framework::DataSet* qryItemType;
    framework::DataSet* qryItemDetail;
    framework::DataSet* qrySearch;
    framework::DataGrid* gridBills;
    framework::DataGrid* gridLines;
    framework::DataGrid* gridTypes;
    framework::DataGrid* gridItems;
    QLineEdit* edtItemCode;
    framework::NumberEdit* edtNum;
    QPushButton* btnSearch;
    QPushButton* btnJiaDan;
    QPushButton* btnJianDan;
    QPushButton* btnZS;
    QPushButton* btnQXZS;
    QPushButton* btnXSY;
    QPushButton* btnQXXSY;
    QPushButton* btnPLY;
    QPushButton* btnQXPLY;
    QPushButton* btnXGSL;
    QPushButton* btnXGDJ;
    QPushButton* btnXGCD;
    QPushButton* btnXGBZ;
    QPushButton* btnEndTime;
    QWidget* pnlTiming;
    QLabel* lblBegTime;
    QLabel* lblEndTime;

    // A venue chosen in the picker; `openBooking`: it is booked and the guest came for the
    // booking, which the operation taking the venue opens.
    struct PickedVenue {
        QString code;
        QString name;
        bool openBooking = false;
    };
    // The operator's answers, replaceable by tests. A venue pick answers the venue, an input
    // prompt the text typed, a pick list the chosen row's two values, an approval the
    // approving user (empty when nobody approved).
    std::function<std::optional<PickedVenue>()> pickVenue;
    std::function<std::optional<QString>(const QString& prompt)> promptInput;
    std::function<std::optional<QStringList>(const QString& sql, const QStringList& captions)>
        pickRow;
    std::function<QString(const QString& mode)> requestApproval;

    void edtItemCodeButtonClick();
    void btnJiaDanClick();
    void btnJianDanClick();
    void btnZSClick();
    void btnQXZSClick();
    void btnXSYClick();
    void btnQXXSYClick();
    void btnPLYClick();
    void btnQXPLYClick();
    void btnXGSLClick();
    void btnXGDJClick();
    void btnXGCDClick();
    void btnXGBZClick();
    void btnEndTimeClick();
    void btnOKClick();
    void qryOrderDetailAfterScroll();

    // The bill the lines shown belong to (the row of the bill list).
    QString selectedBill() const;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool isShopSale() const;
    void openBills();
    // Reads the bill's lines again, keeping `keepLine` current. After a committed step,
    // `doneText` names it ("下单成功"): a failed read is then shown as a failed refresh of what
    // was done.
    void openLines(const QString& keepLine = {}, const QString& doneText = {});
    void openItems();
    QString lineText(const char* field) const;
    bool lineFlag(const char* field) const;
    // Runs one add (the venue is picked first for an item that needs one); true when a line
    // was added.
    bool addItem(const QString& itemCode, bool withBound);
    // Shows the refusal or failure of an operation; true when it went through.
    bool report(const frontdesk::DeskOutcome& out);
    // After a line action: the lines read again on the same line, the focus in the search box.
    void afterAction(const frontdesk::DeskOutcome& out);
    // Who acts in a cancel or gift and with which reason; nothing when the supervisor refused.
    std::optional<std::pair<QString, QString>> actorAndReason(const char* right,
                                                              const QString& mode,
                                                              const QString& setting,
                                                              const QString& reasonType);
    void focusSearch();
    // A typed quantity or price read by the one parse of typed numbers; its refusal is shown.
    // Nothing when the prompt was cancelled, left empty or refused.
    static std::optional<double> typedLineNumber(const std::optional<QString>& typed,
                                                 const framework::NumberRule& rule);

    QString set100100_, set100120_;
};

} // namespace vadu::orderdesk
