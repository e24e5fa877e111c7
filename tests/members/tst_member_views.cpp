/*
 * Qt Test cases for the member screens: the member detail dialog, the member picker and the card
 * query page, plus a PostgreSQL plan check for prefix searches and a check that both dialogs can
 * be built by class name. Each test builds its own test::TestDatabase, then seeds the member
 * cards, and only then creates and shows a widget. The history test also calls seedHistory, which
 * adds card C0001's rows beside rows that the screens must leave out. The two helpers read a
 * DataSet column as strings and check whether a field is shown, and test::shoot saves screenshots
 * along the way.
 */
#include "MemberFixtures.h"
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataGrid.h"
#include "framework/dataset/DataSet.h"
#include "members/MembersScreens.h"
#include "members/detail/THY_MemDetailDlg.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/picker/THY_MemberDlg.h"
#include "members/query/THY_CardQuery.h"
#include "shell/ScreenCatalogue.h"
#include "support/PageFixtures.h"
#include "support/QueryRefusal.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace vadu;
using namespace vadu::members;
using framework::DataSet;

namespace {

// Collects the value of one field from each row as a string, in row order, over the rows that
// rowCount reports; detailHistoryLists calls fetchAll before using it.
QStringList columnOf(DataSet* ds, const QString& field) {
    QStringList out;
    for (int row = 0; row < ds->rowCount(); ++row)
        out << ds->valueAt(row, ds->fieldIndex(field)).toString();
    return out;
}

// True only when the field exists, has a non-negative index and is visible, so a field missing
// from the query reads as hidden instead of dereferencing null.
bool visibleField(DataSet* ds, const char* field) {
    const framework::Field* f = ds->findField(QString::fromLatin1(field));
    return f && f->index() >= 0 && f->isVisible();
}

// History rows of card C0001 this month, each with a neighbour that must not be listed
// (another card, a cancelled or fee-free visit, a bill paid only in cash).
void seedHistory() {
    // Date-only columns (vouDate of the ledger, lockers, exchanges and leave) bind "day", while
    // date-time columns bind "d", today at ten o'clock.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const QVariantMap at = {{"d", test::todayAt("10:00:00")}, {"day", today}};
    // Lookup rows for hand tag 101 and locker G01, which the open orders and the locker rentals
    // below refer to.
    db::execute(
        "INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) VALUES ('1', '男')");
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName) VALUES "
                "('101', '1', '男101')");
    db::execute("INSERT INTO Bas_ChuWuGuiType (ChuWuGuiTypeCode, ChuWuGuiTypeName) VALUES "
                "('1', '大柜')");
    db::execute("INSERT INTO Bas_ChuWuGui (ChuWuGuiCode, ChuWuGuiTypeCode, ChuWuGuiName) "
                "VALUES ('G01', '1', '一号柜')");
    // Only K1 is C0001's, fee-charged ('y') and not cancelled. K2 is fee-free, K3 is cancelled and
    // K4 is C0002's, so the entries tab expects just K1.
    db::execute("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, CardTypeCode, "
                "ShouPaiCode, isRCFree, RCFree, isCancel, isCheckOut) VALUES "
                "('K1', :d, 'C0001', '01', '101', 'y', 30, 'n', 'y'), "
                "('K2', :d, 'C0001', '01', '101', 'n', 0, 'n', 'y'), "
                "('K3', :d, 'C0001', '01', '101', 'y', 30, 'y', 'n'), "
                "('K4', :d, 'C0002', '02', '101', 'y', 30, 'n', 'n')",
                at);
    // L2 is a cancelled line of K1, so the checkout details of JZ1 list only L1, price 10.
    db::execute("INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, number, price, "
                "MoneyTotal, isCancel, CreateDateTime) VALUES "
                "('L1', 'K1', 'A1', 2, 10, 20, 'n', :d), ('L2', 'K1', 'A2', 1, 5, 5, 'y', :d), "
                "('L3', 'K2', 'A1', 1, 10, 10, 'n', :d)",
                at);
    // JZ1 settles K1 and JZ2 settles K2; the checkouts tab expects only JZ1.
    db::execute("INSERT INTO SY_CheckOrder (vouCode, vouDate, opvouCode, CardCode, RealMoney, "
                "isCheckOut) VALUES ('JZ1', :d, 'K1', 'C0001', 20, 'y'), "
                "('JZ2', :d, 'K2', 'C0001', 10, 'y')",
                at);
    // JZ1 has a stored-value payment of 15 and a cash payment of 5, which are the two payment rows
    // expected later; JZ2 is paid only in cash.
    db::execute("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney, CardCode, "
                "CardTypeCode) VALUES ('JZ1', 'CzCard', 15, 'C0001', '01'), "
                "('JZ1', 'Cash', 5, '', NULL), ('JZ2', 'Cash', 10, 'C0001', '01')");
    // CZ1 and XF1 are today's ledger rows for C0001. CZ2 belongs to another card. CZ3 is dated
    // 2020-01-01 and only comes in once the start date is moved back.
    db::execute("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, "
                "CardTypeCode, lCardYuE, AddMoney, ZsMoney, CardYuE, CreateUser, "
                "CreateDateTime) VALUES "
                "('CZ1', :day, 'CZ', 'C0001', '1', '01', 0, 100, 10, 110, 'u1', :d), "
                "('XF1', :day, 'XF', 'C0001', '1', '01', 110, -10, 0, 100, 'u1', :d), "
                "('CZ2', :day, 'CZ', 'C0002', '1', '02', 0, 50, 0, 50, 'u1', :d), "
                "('CZ3', '2020-01-01', 'CZ', 'C0001', '1', '01', 0, 1, 0, 1, 'u1', :d)",
                at);
    // CW1, hired as 'CZ', is expected to show as 长期; CW2 belongs to C0002.
    db::execute("INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, CardTypeCode, "
                "ChuWuGuiCode, HireType, HireMoney, HireTotal) VALUES "
                "('CW1', :day, 'C0001', '1', '01', 'G01', 'CZ', 100, 100), "
                "('CW2', :day, 'C0002', '1', '02', 'G01', 'LZ', 5, 5)",
                at);
    db::execute("INSERT INTO SY_PrivateTeach (vouCode, vouDate, CardCode, MemberType, "
                "CardTypeCode, pnl, Price, Number, NumberTotal, UseNumber, MoneyTotal) VALUES "
                "('SJ1', :d, 'C0001', '1', '01', 'P1', 200, 10, 12, 3, 2000)",
                at);
    // Gift G1 has OrderID 1 and G2 has OrderID 2.
    db::execute("INSERT INTO HY_Points (ItemCode, ItemName, JiFen, OrderID) VALUES "
                "('G1', '毛巾', 100, 1), ('G2', '水杯', 50, 2)");
    db::execute("INSERT INTO HY_PointRedemption (vouCode, vouDate, CardCode, MemberType, "
                "CardTypeCode, JiFenTotal, CreateUser, CreateDateTime) VALUES "
                "('DH1', :day, 'C0001', '1', '01', 250, 'u1', :d)",
                at);
    // The details are inserted G2 first, so the expected G1, G2 order has to come from the gifts'
    // OrderID and not from insertion.
    db::execute("INSERT INTO HY_PointRedemptionDetail (vouCode, ItemCode, JiFen, number, "
                "JiFenTotal) VALUES ('DH1', 'G2', 50, 3, 150), ('DH1', 'G1', 100, 1, 100)");
    // One leave row dated today and one in 2020; the second is listed only after the start date is
    // moved back, giving two rows.
    db::execute("INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, CreateUser, "
                "CreateDateTime) VALUES (:day, 'C0001', :day, :day, 'u1', :d), "
                "('2020-01-01', 'C0001', '2020-01-01', '2020-01-05', 'u1', :d)",
                at);
}

// Counts the image rows for a card; the detail dialog is expected to write one per known card and
// none for an unknown card.
int photoRows(const char* card) {
    return db::scalar("SELECT COUNT(*) FROM HY_Photo WHERE CardCode = :c",
                      {{"c", QString::fromLatin1(card)}})
        .toInt();
}

} // namespace

// Each private slot is one test case that QTEST_MAIN runs in turn.
class TstMemberViews : public QObject {
    Q_OBJECT

private slots:
    // The record and the ledger are shaped by the card kind; a card without a member row
    // shows empty boxes and everything, and writes no image row.
    void detailShapedByKind() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // fees and counts tell, per card, whether the fee strips and the count strips are shown,
        // both on the record and as ledger columns; the unknown card NONE shows both.
        const struct {
            const char* card;
            const char* caption;
            bool fees, counts;
        } cases[] = {{"C0001", "储值卡会员", false, false},
                     {"J0001", "计次卡会员", true, true},
                     {"S0001", "时段卡会员", true, false},
                     {"Z0001", "储值卡会员", true, true},
                     {"NONE", "储值卡会员", true, true}};
        for (const auto& c : cases) {
            // A fresh dialog per case keeps one card's shaping from carrying into the next.
            // CardCode is set before show, which is when the dialog loads.
            THY_MemDetailDlg dlg;
            dlg.CardCode = QString::fromLatin1(c.card);
            dlg.show();
            QCOMPARE(dlg.lblMemberType->text(), QString::fromUtf8(c.caption));
            QCOMPARE(dlg.stripShown("CardShipFree"), c.fees);
            QCOMPARE(dlg.stripShown("ShipFreeTotal"), c.fees);
            QCOMPARE(dlg.stripShown("CardTime"), c.counts);
            QCOMPARE(dlg.stripShown("XFTimeTotal"), c.counts);
            // The date panel stays hidden on the record tab (index 0) and appears on the ledger
            // tab (index 2).
            QVERIFY(dlg.pnlDate->isHidden());
            QCOMPARE(dlg.pgc->currentIndex(), 0);
            dlg.pgc->setCurrentIndex(2);
            QVERIFY(!dlg.pnlDate->isHidden());
            QVERIFY(visibleField(dlg.qryCzXf, "AddMoney"));
            QCOMPARE(visibleField(dlg.qryCzXf, "AddShipFree"), c.fees);
            QCOMPARE(visibleField(dlg.qryCzXf, "AddTime"), c.counts);
            QCOMPARE(visibleField(dlg.qryCzXf, "lCardTime"), c.counts);
            // Decides the expected card box text and image row count: the card itself and one row
            // for seeded cards, empty and zero for NONE.
            const bool known = QByteArray(c.card) != "NONE";
            QCOMPARE(dlg.recordBox("CardCode")->text(), known ? QString::fromLatin1(c.card) : "");
            QCOMPARE(photoRows(c.card), known ? 1 : 0);
        }
    }

    // The record shows coded columns by name; the empty image row is written once.
    void detailRecordAndImages() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // Hobby type 03 is stopped and has no tab. Hobby 002 is stopped yet linked to C0001, so it
        // must not be listed even though it is selected.
        db::execute("INSERT INTO Sys_AiHaoType (AiHaoTypeCode, AiHaoTypeName, OrderID, isStop) "
                    "VALUES ('01', '运动', 1, 'n'), ('02', '文艺', 2, 'n'), ('03', '旧', 3, 'y')");
        db::execute("INSERT INTO Sys_AiHao (AiHaoCode, AiHaoName, AiHaoTypeCode, OrderID, "
                    "isStop) VALUES ('001', '游泳', '01', 1, 'n'), ('002', '瑜伽', '01', 2, 'y'), "
                    "('003', '篮球', '01', 3, 'n')");
        db::execute("INSERT INTO HY_AiHao (CardCode, AiHaoTypeCode, AiHaoCode) VALUES "
                    "('C0001', '01', '003'), ('C0001', '01', '002')");
        // The dialog is opened twice; the image row count staying at 1 shows that the second
        // opening adds no row.
        for (int opening = 0; opening < 2; ++opening) {
            THY_MemDetailDlg dlg;
            dlg.CardCode = "C0001";
            dlg.show();
            QCOMPARE(photoRows("C0001"), 1);
            QCOMPARE(dlg.recordBox("MemberName")->text(), QStringLiteral("张伟"));
            QCOMPARE(dlg.recordBox("MaritalStatus")->text(), QStringLiteral("已婚"));
            QCOMPARE(dlg.recordBox("CardEndDate")->text(), QStringLiteral("2027-01-31"));
            QCOMPARE(dlg.recordBox("CardYuE")->text(), QStringLiteral("100.00"));
            QCOMPARE(dlg.pgcAiHao->count(), 2); // the empty group too, not the stopped one
            auto* sport = dlg.pgcAiHao->findChild<QListWidget*>("ckLst01");
            QVERIFY(sport);
            QCOMPARE(sport->count(), 2); // the stopped hobby is not listed
            // Item 0 is 游泳, which C0001 does not have; 篮球 (code 003) is checked from the HY_AiHao
            // row.
            QCOMPARE(sport->item(0)->checkState(), Qt::Unchecked);
            QCOMPARE(sport->item(1)->text(), QStringLiteral("篮球"));
            QCOMPARE(sport->item(1)->checkState(), Qt::Checked);
        }
    }

    // Every history tab lists this card's rows of the date range, queried when shown.
    void detailHistoryLists() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        seedHistory();
        THY_MemDetailDlg dlg;
        dlg.CardCode = "C0001";
        dlg.resize(1100, 720);
        dlg.show();
        // The entries query is not run at show; it starts only when its tab is selected.
        QVERIFY(!dlg.qryRcFree->isActive());
        test::shoot(dlg, "member-detail-record");
        dlg.pgcRecord->setCurrentIndex(1);
        test::shoot(dlg, "member-detail-details");
        dlg.pgcRecord->setCurrentIndex(2);
        test::shoot(dlg, "member-detail-photo");
        // For each history tab: the tab index, its head query, the field compared, the expected
        // values and the screenshot name.
        const struct {
            int tab;
            DataSet* head;
            const char* field;
            QStringList rows;
            const char* shot;
        } tabs[] = {{1, dlg.qryRcFree, "vouCode", {"K1"}, "member-detail-entries"},
                    {2, dlg.qryCzXf, "vouCode", {"CZ1", "XF1"}, "member-detail-ledger"},
                    {3, dlg.qryCheckOrder, "vouCode", {"JZ1"}, "member-detail-checkouts"},
                    {4, dlg.qryCWG, "vouCode", {"CW1"}, "member-detail-lockers"},
                    {5, dlg.qrySJGM, "vouCode", {"SJ1"}, "member-detail-training"},
                    {6, dlg.qryJFDH, "vouCode", {"DH1"}, "member-detail-exchanges"},
                    {7,
                     dlg.qryLeave,
                     "lvDate",
                     {QDate::currentDate().toString("yyyy-MM-dd")},
                     "member-detail-leave"}};
        // Selecting a tab must run its query. Values are cut to ten characters so a date-time
        // leave date compares as yyyy-MM-dd, and both lists are sorted so row order does not
        // matter.
        for (const auto& t : tabs) {
            dlg.pgc->setCurrentIndex(t.tab);
            QVERIFY(t.head->isActive());
            t.head->fetchAll();
            QStringList got = columnOf(t.head, t.field);
            for (QString& s : got)
                s = s.left(10);
            QStringList want = t.rows;
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            QCOMPARE(got, want);
            test::shoot(dlg, QString::fromLatin1(t.shot));
        }
        // the rental kind shows as its choice
        QCOMPARE(columnOf(dlg.qryCWG, "HireType"), QStringList{"长期"});
        // checkout details follow the head row: lines not cancelled, its payments, no deposit
        dlg.pgc->setCurrentIndex(3);
        QCOMPARE(columnOf(dlg.qryOrderDetail, "price"), QStringList{"10"});
        QCOMPARE(dlg.qryCheckOrderDetail->rowCount(), 2);
        // The deposit grid's container stays hidden while the checked-out bill has no deposit row.
        QVERIFY(dlg.gridYaJin->parentWidget()->isHidden());
        // a deposit of the checked-out bill shows the deposit grid
        db::execute("INSERT INTO SY_OrderDeposita (vouCode, opvouCode, CheckoutMoney) VALUES "
                    "('YJ1', 'K1', 100)");
        db::execute("INSERT INTO SY_OrderDepositaDetail (vouCode, RowNo, CheckoutTypeCode, "
                    "CheckoutMoney) VALUES ('YJ1', 1, 'Cash', 100)");
        // Finding again picks up the deposit YJ1, which is linked to K1 and so to JZ1.
        dlg.btnFind->click();
        QCOMPARE(dlg.qryCheckYaJin->rowCount(), 1);
        QVERIFY(!dlg.gridYaJin->parentWidget()->isHidden());
        test::shoot(dlg, "member-detail-checkouts-deposit");
        // exchange lines in gift order
        dlg.pgc->setCurrentIndex(6);
        QCOMPARE(columnOf(dlg.qryJFDHDetail, "ItemCode"), (QStringList{"G1", "G2"}));
        // the date range: the old rows come in; a start after the end lists nothing
        dlg.pgc->setCurrentIndex(2);
        // With the start at 2020-01-01 the ledger holds CZ1, XF1 and CZ3, three rows; CZ2 stays
        // out as another card's.
        dlg.edtStartDate->setDate(QDate(2020, 1, 1));
        dlg.btnFind->click();
        QCOMPARE(dlg.qryCzXf->rowCount(), 3);
        // A start date of tomorrow lies after the end, so no ledger row qualifies.
        dlg.edtStartDate->setDate(QDate::currentDate().addDays(1));
        dlg.btnFind->click();
        QCOMPARE(dlg.qryCzXf->rowCount(), 0);
        // leaving and coming back queries again with the dates in the boxes
        dlg.edtStartDate->setDate(QDate(2020, 1, 1));
        // No Find click: switching to the leave tab reruns its query with the box dates, giving
        // both leave rows.
        dlg.pgc->setCurrentIndex(7);
        QCOMPARE(dlg.qryLeave->rowCount(), 2);
        // no checkout rows: the details open empty
        dlg.edtStartDate->setDate(QDate::currentDate().addDays(1));
        // With the start set to tomorrow the checkout head is empty, and its line, payment and
        // deposit details come up empty too.
        dlg.pgc->setCurrentIndex(3);
        QCOMPARE(dlg.qryCheckOrder->rowCount(), 0);
        QCOMPARE(dlg.qryOrderDetail->rowCount(), 0);
        QVERIFY(dlg.gridYaJin->parentWidget()->isHidden());
    }

    // Criteria narrow the picker together; OK hands back the current row, or nothing.
    void pickerCriteria() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        THY_MemberDlg dlg;
        dlg.show();
        // The unfiltered picker lists all five seeded cards in CardCode order.
        QCOMPARE(columnOf(dlg.qryMember, "CardCode"),
                 (QStringList{"C0001", "C0002", "J0001", "S0001", "Z0001"}));
        test::shoot(dlg, "member-picker");
        const struct {
            int kind;
            const char *card, *name, *id, *mobile, *type;
            QStringList rows;
        } cases[] = {
            {2, "", "", "", "", "", {"J0001"}},
            {0, "", " 张 ", "", "", "", {"C0001", "C0002"}},
            {0, "", "伟", "", "", "", {}},
            {0, "", "", "2201", "", "", {"J0001"}},
            {0, "", "", "", "139", "", {"C0002"}},
            {0, "", "", "", "", "09", {"S0001"}},
            {1, "", "张", "", "", "02", {"C0002"}},
            {0, "C000", "", "", "", "", {}},
            {0, " C0001 ", "", "", "", "", {"C0001"}},
            {0, "", "%", "", "", "", {}},
        };
        for (const auto& c : cases) {
            // kind is the id of a button in grpMemType. The cases show that names, ID numbers and
            // mobiles match as trimmed prefixes ("伟" finds nothing although C0001's member is 张伟).
            // The card code matches whole after trimming ("C000" finds nothing), and "%" is not
            // taken as a wildcard.
            dlg.grpMemType->button(c.kind)->setChecked(true);
            dlg.edtMemberCode->setText(QString::fromUtf8(c.card));
            dlg.edtKeRenName->setText(QString::fromUtf8(c.name));
            dlg.edtIDNumber->setText(QString::fromUtf8(c.id));
            dlg.edtMobile->setText(QString::fromUtf8(c.mobile));
            dlg.edtCardType->setText(QString::fromUtf8(c.type));
            dlg.btnFind->click();
            QCOMPARE(columnOf(dlg.qryMember, "CardCode"), c.rows);
        }
        // Name 李 under kind 0 leaves only J0001, so OK copies that row's card, name and card type
        // into the dialog's fields.
        dlg.grpMemType->button(0)->setChecked(true);
        dlg.edtCardType->clear();
        dlg.edtKeRenName->setText("李");
        dlg.edtMemberCode->clear();
        dlg.btnFind->click();
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(dlg.CardCode, QStringLiteral("J0001"));
        QCOMPARE(dlg.MemberName, QStringLiteral("李娜"));
        QCOMPARE(dlg.CardTypeCode, QStringLiteral("01"));
        QCOMPARE(dlg.CardTypeName, QStringLiteral("金卡"));
    }

    // With the list empty, OK still accepts the dialog but leaves all four result fields empty.
    void pickerOkOnEmptyList() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        THY_MemberDlg dlg;
        dlg.show();
        dlg.edtMemberCode->setText("NOPE");
        dlg.btnFind->click();
        QCOMPARE(dlg.qryMember->rowCount(), 0);
        dlg.btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.CardCode.isEmpty() && dlg.MemberName.isEmpty() && dlg.CardTypeCode.isEmpty() &&
                dlg.CardTypeName.isEmpty());
    }

    // A tab click reads the list again through the query panel: a date refused there and left
    // with 取消 is told again, the panel shown, and the other kind's members are not listed.
    void cardQueryTabMeetsARefusedDate() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        test::FixedRights rights;
        ScriptedMessages msgs;
        THY_CardQuery page;
        page.resize(1200, 700);
        page.show();
        // 李's card J0001 is of the other kind, so the first tab lists nothing.
        page.queryPanel()->textEdit("MemberName")->setText("李");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 0);
        // Ticks the FkDate box; refuseQueryDate gets the date refused and returns the refusal
        // text.
        page.queryPanel()->dateTick("FkDate", false)->setChecked(true);
        const QString refusal =
            test::refuseQueryDate(page, page.queryPanel()->dateEdit("FkDate", false));
        // Messages are cleared so that only what the tab switch produces is compared.
        msgs.clear();
        page.Pgc->setCurrentIndex(1);
        // The switch repeats that refusal once, keeps the query panel shown and still lists none
        // of the first kind's cards.
        QCOMPARE(msgs.texts(), QStringList{refusal});
        QVERIFY(!page.pnlGongYChaX->isHidden());
        QCOMPARE(page.MainData->rowCount(), 0);
    }

    // One tab per kind; the filters stay across tabs; 明细 opens the member's file.
    void cardQueryTabs() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        test::FixedRights rights;
        THY_CardQuery page;
        page.resize(1200, 700);
        page.show();
        // The first tab lists only C0001 and C0002.
        QCOMPARE(columnOf(page.MainData, "CardCode"), (QStringList{"C0001", "C0002"}));
        // The editing actions are hidden; only the review action stays, relabelled 明细.
        for (auto a : {page.actInset, page.actEdit, page.actDelete, page.actCancel, page.actSave,
                       page.actFanShen})
            QVERIFY(!a->isVisible());
        QVERIFY(page.actShenHe->isVisible());
        QCOMPARE(page.actShenHe->text(), QStringLiteral("明细"));
        test::shoot(page, "card-query");
        page.queryPanel()->textEdit("MemberName")->setText("李");
        page.actOKExecute();
        QCOMPARE(page.MainData->rowCount(), 0);
        // The second tab sets MemberType to "2" and lists J0001 with its count column, keeping the
        // name filter 李.
        page.Pgc->setCurrentIndex(1);
        QCOMPARE(page.MemberType, QStringLiteral("2"));
        QCOMPARE(columnOf(page.MainData, "CardCode"), QStringList{"J0001"});
        QVERIFY(visibleField(page.MainData, "CardTime"));
        test::shoot(page, "card-query-count");
        page.queryPanel()->textEdit("MemberName")->clear();
        // The name filter is cleared first. S0001 is still listed although its card type is
        // stopped, and it shows the fee column but not the count column.
        page.Pgc->setCurrentIndex(2);
        QCOMPARE(columnOf(page.MainData, "CardCode"), QStringList{"S0001"}); // stopped card type
        QVERIFY(visibleField(page.MainData, "CardShipFree"));
        QVERIFY(!visibleField(page.MainData, "CardTime"));
        test::shoot(page, "card-query-period");
        QString opened;
        // The detail dialog runs modally, so trigger does not return until it closes. This
        // zero-delay timer fires inside that modal loop, records the card shown and rejects the
        // dialog.
        QTimer::singleShot(0, [&opened] {
            if (auto* dlg = qobject_cast<THY_MemDetailDlg*>(QApplication::activeModalWidget())) {
                opened = dlg->CardCode;
                dlg->reject();
            }
        });
        page.actShenHe->trigger();
        QCOMPARE(opened, QStringLiteral("S0001"));
        // nothing to open on an empty list
        page.queryPanel()->textEdit("MemberName")->setText("无此人");
        page.actOKExecute();
        // No dialog is expected here. The single-shot above has already run, so a modal dialog
        // opened here would not be closed.
        page.actShenHeExecute();
    }

    // Later libraries open both dialogs by class name and talk through their properties.
    // The prefix searches of the member panels (name, ID number, mobile) read a range of an
    // index on PostgreSQL too, not every member: the folded column's index serves the
    // case-blind prefix. Latin letters still match in either case.
    void prefixSearchesReadAnIndex() {
        // Only PostgreSQL runs the plan check; under SQLite the test is skipped.
        if (!test::TestDatabase::usingPostgres())
            QSKIP("SQLite reads the range of the plain index (see Dialect::startsWith)");
        test::TestDatabase fixture;
        test::seedMemberCards();
        // Renaming C0002's member to "Anna Li" lets the prefix "aNN" check a case-blind Latin
        // match.
        db::execute(QStringLiteral("UPDATE HY_Member SET MemberName = 'Anna Li' WHERE CardCode = "
                                   "'C0002'"));
        const db::Dialect& dialect = db::Database::dialect();
        const struct {
            const char* column;
            const char* prefix;
            QStringList cards;
        } cases[] = {
            {"MemberName", "aNN", {"C0002"}},
            {"MemberName", "张", {"C0001"}},
            {"IDNumber", "2201", {"J0001"}},
            {"Mobile", "139", {"C0002"}},
        };
        for (const auto& c : cases) {
            QVariantMap binds;
            // bindCondition turns the dialect's prefix condition into SQL text with placeholders
            // named from "p" and fills binds with their values.
            const QString where = db::bindCondition(
                dialect.startsWith(QString::fromLatin1(c.column), QString::fromUtf8(c.prefix)),
                QStringLiteral("p"), binds);
            const QString sql = QStringLiteral("SELECT CardCode FROM HY_Member WHERE ") + where;
            db::Sql q(sql + QStringLiteral(" ORDER BY CardCode"));
            q.bind(binds).exec();
            QStringList cards;
            while (q.next())
                cards << q.value(0).toString();
            QCOMPARE(cards, c.cards);
            // However few the members, no walk over all of them is taken where an index serves.
            db::execute(QStringLiteral("SET enable_seqscan = off"));
            // PostgreSQL prepares no EXPLAIN: the values go into its text.
            QString explained = sql;
            // Each placeholder ":key" becomes a quoted literal with single quotes doubled; a
            // prefix of O'Br, for example, would go in as 'O''Br'.
            for (auto it = binds.cbegin(); it != binds.cend(); ++it)
                explained.replace(
                    QLatin1Char(':') + it.key(),
                    QLatin1Char('\'') +
                        it.value().toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                        QLatin1Char('\''));
            // Each EXPLAIN row is one line of the plan, and the lines are joined with '|' for the
            // search.
            db::Sql plan(QStringLiteral("EXPLAIN ") + explained);
            plan.exec();
            QStringList steps;
            while (plan.next())
                steps << plan.value(0).toString();
            // Sequential scans are enabled again so that later queries on this connection plan
            // normally.
            db::execute(QStringLiteral("SET enable_seqscan = on"));
            // The plan must name the folded index of the column, for example
            // ix_hy_member_membername_folded; on failure the whole plan is printed.
            QVERIFY2(steps.join('|').contains(
                         QStringLiteral("ix_hy_member_%1_folded").arg(c.column).toLower()),
                     qPrintable(steps.join('|')));
        }
    }

    void openedByClassName() {
        test::TestDatabase fixture;
        test::seedMemberCards();
        // Screens must be registered before the catalogue can hand out a factory by class name.
        members::registerScreens();
        auto& catalogue = shell::ScreenCatalogue::instance();
        const auto detail = catalogue.dialogFactory("THY_MemDetailDlg");
        QVERIFY(detail);
        // The factory builds the dialog with no parent, so the unique_ptr owns it and deletes it
        // at the end of the test.
        std::unique_ptr<QDialog> d(detail(nullptr));
        // CardCode is set as a property before show, the same order the member-field tests use.
        d->setProperty("CardCode", "J0001");
        d->show();
        QCOMPARE(d->findChild<QLabel*>("lblMemberType")->text(), QStringLiteral("计次卡会员"));
        const auto picker = catalogue.dialogFactory("THY_MemberDlg");
        QVERIFY(picker);
        std::unique_ptr<QDialog> p(picker(nullptr));
        p->show();
        // OK on the unfiltered picker returns the first row, C0001, whose card type is 金卡.
        p->findChild<QPushButton*>("btnOK")->click();
        QCOMPARE(p->property("CardCode").toString(), QStringLiteral("C0001"));
        QCOMPARE(p->property("CardTypeName").toString(), QStringLiteral("金卡"));
    }
};

// Creates the application object and runs every slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstMemberViews)
#include "tst_member_views.moc"
