#pragma once

#include "framework/pages/HobbyChecklists.h"
#include "framework/screens/TBaseDialog_frm.h"

#include <QMap>
#include <vector>

namespace vadu::framework {
class EntryDateEdit;
}
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace vadu::framework {
class DataGrid;
class DataSet;
} // namespace vadu::framework

namespace vadu::members {

// "会员信息": the read-only file of one card: the member record on three sub-tabs shaped by
// the card kind, and seven history lists of the card over a date range, each read only while
// its tab is shown. Openers create it, set CardCode (also a Qt property, for screens that open
// it through the screen catalogue by its class name), show it modally and delete it. Its
// only write is the empty image row of a member who has none.
class THY_MemDetailDlg : public TBaseDialog_frm {
    Q_OBJECT
    Q_PROPERTY(QString CardCode MEMBER CardCode)

public:
    explicit THY_MemDetailDlg(QWidget* parent = nullptr);

    QString CardCode;

    QLabel* lblMemberType;
    QLabel* lblCreate;
    QTabWidget* pgc;
    QTabWidget* pgcRecord;
    framework::HobbyChecklists* pgcAiHao;
    QWidget* pnlDate;
    framework::EntryDateEdit* edtStartDate;
    framework::EntryDateEdit* edtEndDate;
    QPushButton* btnFind;

    framework::DataSet* qryMember;
    framework::DataSet* qryRcFree;
    framework::DataSet* qryCzXf;
    framework::DataSet* qryCheckOrder;
    framework::DataSet* qryCWG;
    framework::DataSet* qrySJGM;
    framework::DataSet* qryJFDH;
    framework::DataSet* qryLeave;
    framework::DataSet* qryOrderDetail;
    framework::DataSet* qryCheckOrderDetail;
    framework::DataSet* qryCheckYaJin;
    framework::DataSet* qryJFDHDetail;
    framework::DataGrid* gridYaJin;

    // The record box showing a member column (nullptr when there is none).
    QLineEdit* recordBox(const QString& column) const { return boxes_.value(column); }
    // The picture boxes: "Photo1", "Photo2", "TwoCode".
    QLabel* pictureBox(const QString& column) const { return pictures_.value(column); }
    // The grid of a history tab, by the tab's index in pgc.
    framework::DataGrid* historyGrid(int tab) const;
    // Whether the count and fee strip's box of a column is shown.
    bool stripShown(const QString& column) const;

public slots:
    void pgcChange(int index);
    void btnFindClick();
    void BuildHobbyPages();
    void LoadMemberImages();

protected:
    void FormShow() override;

private:
    struct History {
        framework::DataSet* head;
        framework::DataGrid* grid;
    };
    QWidget* buildRecord();
    QWidget* buildBasics();
    QWidget* buildDetails();
    framework::DataSet* makeQuery(const QString& name, const QString& sql,
                                  const std::vector<std::pair<QString, QString>>& labels);
    // A read-only grid over `dataSet` filling `pane`, with a footer of its row count and sums.
    framework::DataGrid* gridPane(framework::DataSet* dataSet, QWidget* pane, bool rowCount,
                                  const QStringList& sums, int decimals = 2);
    QWidget* historyTab(framework::DataSet* head, const QStringList& sums);
    QWidget* checkoutTab();
    QWidget* exchangeTab();
    void showMemberRow();
    void shapeByKind(const QString& memberType);
    void openDetail(framework::DataSet* detail, const QString& vouCode);
    void qryCheckOrderAfterScroll();
    void qryJFDHAfterScroll();

    QMap<QString, QLineEdit*> boxes_;
    QMap<QString, QWidget*> stripLabels_;
    QMap<QString, QLabel*> pictures_;
    std::vector<History> histories_; // index = tab index - 1
    bool followHeads_ = false;
};

} // namespace vadu::members
