/*
 * Checks that every write asks the clerk's rights at the moment it writes. savePaths() builds
 * SavePath routes to a stored row in a fixed order; the data function crosses each with eight
 * changes of standing, and the test function finds its path again by index. Rows of one path come
 * together, so one database per path is seeded once, while standRights and the path's reset
 * restore users, roles, rights and written rows before each row. Each row logs in as UL and runs
 * its path, whose changeRights callback applies the change and clears the messages; what was
 * stored and shown must then match the expected refusal.
 */
#include "admin/billrules/TSys_DanJuGuiZeDlg.h"
#include "admin/billrules/TSys_DanJuGuiZefrm.h"
#include "admin/dictionaries/TSys_JiChuZLfrm.h"
#include "admin/notices/TSys_HotelHintDlg.h"
#include "admin/notices/TSys_TongYongfrm.h"
#include "admin/rights/TSys_SystemConfigfrm.h"
#include "admin/setup/TSys_BanCiZLfrm.h"
#include "admin/users/TSys_QunZQuanXDlg.h"
#include "admin/users/TSys_QunZQuanXfrm.h"
#include "admin/users/TSys_YongHQuanXDlg.h"
#include "admin/users/TSys_YongHQuanXfrm.h"
#include "db/LocalConfig.h"
#include "db/Operation.h"
#include "db/PasswordHash.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSetErrors.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/TPub_RptAddDlg.h"
#include "frontdesk/boards/BillCancel.h"
#include "frontdesk/boards/BoardFixtures.h"
#include "frontdesk/boards/TSY_CWGHire.h"
#include "frontdesk/boards/TSY_ChangeResourceDlg.h"
#include "frontdesk/boards/TSY_ShouPaiKaiDan.h"
#include "frontdesk/deposits/TSY_ShouYaJinDlg.h"
#include "frontdesk/lockers/TSY_ChuWuDlg.h"
#include "frontdesk/operations/Admission.h"
#include "frontdesk/operations/EntryCancel.h"
#include "frontdesk/operations/Leaving.h"
#include "frontdesk/venues/TSY_CDKDDlg.h"
#include "frontdesk/venues/VenueBooking.h"
#include "frontdesk/venues/VenueFixtures.h"
#include "members/cards/CardSlot.h"
#include "members/cards/PaymentLines.h"
#include "members/dialogs/THY_MemCzDlg.h"
#include "members/dialogs/THY_MemWhDlg.h"
#include "members/dialogs/THY_MemZzDlg.h"
#include "members/dialogs/THY_MemberShipCzDlg.h"
#include "members/leave/THY_leavefrm.h"
#include "members/pages/THY_Memberfrm.h"
#include "members/points/THY_MemJfDlg.h"
#include "orderdesk/PrivateTeachFixture.h"
#include "orderdesk/checkout/CheckoutOperations.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/checkouts/MergeBills.h"
#include "orderdesk/checkouts/SplitBills.h"
#include "orderdesk/openbills/ShopSaleBill.h"
#include "orderdesk/openbills/TSY_SPKDDlg.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "orderdesk/privateteach/ConsumptionOperations.h"
#include "orderdesk/privateteach/PurchaseOperations.h"
#include "orderdesk/privateteach/TSY_GHSJDlg.h"
#include "orderdesk/privateteach/TSY_ZRSJDlg.h"
#include "orderdesk/trainerbook/TrainerBooking.h"
#include "staff/StaffFixture.h"
#include "staff/documents/THR_dimissfrm.h"
#include "staff/documents/THR_leavefrm.h"
#include "staff/documents/THR_perchfrm.h"
#include "staff/personnel/StaffQueryPanel.h"
#include "staff/personnel/THR_Personfrm.h"
#include "stock/GoodsFixtures.h"
#include "stock/StockFixtures.h"
#include "stock/documents/StockDocumentPages.h"
#include "stock/items/TSP_ItemDetailfrm.h"
#include "stock/items/TSp_SpecialPriceDlg.h"
#include "stock/monthend/TSp_MonthStockfrm.h"
#include "stock/movement/StockDocuments.h"
#include "stock/stocktake/TSp_StorePdDlg.h"
#include "stock/stocktake/TSp_TakeStockfrm.h"
#include "stock/widgets/PickerEdit.h"
#include "support/MemberSeed.h"
#include "support/ModalOpened.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace vadu;

namespace {

using framework::TBasePage_frm;
using framework::WriteRight;

// The clerk UL of role R1, which holds every right of every screen and the desk's function
// rights (deposit, ordering, bill cancel, checkout, hand price and discount); role R0 holds none,
// and role R2 with user U2 are what the clerk edits. Whatever a row before changed of these users,
// roles and rights is put back first.
void standRights(bool superUser) {
    // Rows that name R0, R1 or R2 go first, because an earlier row may have deleted R1, moved UL
    // to R0 or disabled a user, and the inserts below would otherwise meet rows already there.
    db::execute("DELETE FROM SYS_PRIVILEGES WHERE SR_ID IN ('R0', 'R1', 'R2')");
    db::execute("DELETE FROM Sys_user WHERE SU_ID IN ('UL', 'U2')");
    db::execute("DELETE FROM Sys_Roles WHERE SR_ID IN ('R0', 'R1', 'R2')");
    // R1 holds every function right ('y'), R0 and R2 hold none, and all three start enabled; the
    // "role disabled" change later disables only R1.
    db::execute("INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled, isShouYaJin, isItemXiaDan, "
                "isBillCancel, isCheckOut, isEditPrice, isDiscount) VALUES "
                "('R1', '前台', 'n', 'y', 'y', 'y', 'y', 'y', 'y'), "
                "('R0', '无权', 'n', 'n', 'n', 'n', 'n', 'n', 'n'), "
                "('R2', '后勤', 'n', 'n', 'n', 'n', 'n', 'n', 'n')");
    // With superUser, UL has the empty role R0 plus the super-user flag, so only that flag can let
    // its writes through; otherwise UL has R1 and no flag. U2 is the user that the user-screen
    // paths rename and delete.
    db::execute("INSERT INTO Sys_user (SU_ID, SU_NM, SR_ID, SU_ST, SU_PS, isDisabled) VALUES "
                "('UL', '张前台', :role, :super, '', 'n'), ('U2', '李后勤', 'R2', 'n', '', 'n')",
                {{"role", superUser ? "R0" : "R1"}, {"super", superUser ? "y" : "n"}});
    // Gives R1 one row per Sys_Menu entry with every flag '1', its module taken as the first three
    // characters of MN_ID; the withdraw change later sets one of these columns to '0' across all
    // of R1's rows.
    db::execute("INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open, Pri_Add, Pri_Edit, "
                "Pri_Del, Pri_Cancel, Pri_Save, Pri_Query, Pri_SH, Pri_FSH, Pri_Design, "
                "Pri_Export, Pri_Print) SELECT 'R1', SUBSTR(MN_ID, 1, 3), MN_ID, '1', '1', '1', "
                "'1', '1', '1', '1', '1', '1', '1', '1', '1' FROM Sys_Menu");
}

// Opens a detail dialog over its list page as the page opens it: the page's rights and
// dataset, in the given mode.
template <class Dialog, class Page>
void openOver(Dialog& dialog, Page& page, const QString& mode = QStringLiteral("Edit")) {
    // The dialog takes the page's rights, is handed the page's MainData pointer as its EditQuery,
    // so both work on one dataset, and takes the mode, all before show().
    dialog.setPageRights(page.pageRights());
    dialog.EditQuery = page.MainData;
    dialog.OpenMode = mode;
    dialog.show();
}

// A way to a stored row: it opens its screen, changes something, lets the rights change
// (`changeRights`), then writes by its own route; `stored` says whether the change arrived.
// The paths share one database each: `seed` fills it once, and `reset` (run before every
// row) takes back what a row that stored wrote.
struct SavePath {
    // Names the path in the data rows, which read "path / change".
    QString name;
    QString right; // the flag the path needs: a SYS_PRIVILEGES column, or a Sys_Roles one
    // Opens the screen, makes its change, calls changeRights after the screen is open and before
    // the write, then writes; a failed QVERIFY inside records the failure and leaves run.
    std::function<void(const std::function<void()>& changeRights)> run;
    // Read after run: true when the path's change reached the database, whether that is a new row,
    // a changed value or a row gone.
    std::function<bool()> stored;
    // Runs once on the fresh database made for this path, before its first row; left empty by
    // paths that need only the standard data.
    std::function<void()> seed = {};
    // Statements run before every row, in the same operation as standRights, to take back what the
    // previous row wrote.
    QStringList reset = {};
};

// A thin wrapper so each path's check reads as one call on a query text.
bool exists(const QString& sql) {
    return db::exists(sql);
}

// The bill rule dialog of 单据规则 with 单据名称 changed, written by `write`.
SavePath billRulePath(const QString& route, std::function<void(admin::TSys_DanJuGuiZeDlg&)> write) {
    return {QStringLiteral("单据规则 ") + route,
            QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                // The page must have a current bill rule for the dialog to edit; the name is
                // changed before changeRights, so the dialog holds an unsaved edit when the rights
                // change and write() decides how it is stored.
                admin::TSys_DanJuGuiZefrm page;
                page.show();
                QVERIFY(page.MainData->hasCurrent());
                admin::TSys_DanJuGuiZeDlg dialog(&page);
                openOver(dialog, page);
                dialog.edtBillName->setFocus();
                dialog.edtBillName->setText(QStringLiteral("改过的单据"));
                changeRights();
                write(dialog);
            },
            [] {
                // The reset renames the rule back to 单据, so the changed name exists only if this
                // row stored it.
                return exists(
                    QStringLiteral("SELECT 1 FROM Sys_bill WHERE bill_nm = '改过的单据'"));
            },
            {},
            {"UPDATE Sys_bill SET bill_nm = '单据' WHERE bill_nm = '改过的单据'"}};
}

// The role dialog of 群组资料 on R2 with its name changed, written by `write`.
SavePath rolePath(const QString& route, std::function<void(admin::TSys_QunZQuanXDlg&)> write) {
    // No seed or reset is needed: standRights recreates R2 under its own name before each row,
    // which takes back a stored rename to 库房.
    return {QStringLiteral("群组资料 ") + route, QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_QunZQuanXfrm page;
                QVERIFY(test::showActive(page));
                // Moves the page to R2, so the dialog, sharing MainData, edits that role.
                QVERIFY(test::moveTo(page.MainData, QStringLiteral("SR_ID"), QStringLiteral("R2")));
                admin::TSys_QunZQuanXDlg dialog(&page);
                openOver(dialog, page);
                dialog.edtName->setText(QStringLiteral("库房"));
                changeRights();
                write(dialog);
            },
            [] { return exists(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE SR_NM = '库房'")); }};
}

// The page dialog of 通用信息 (设置) on page 1 with its name changed in the grid, written by
// `write`.
SavePath noticePagePath(const QString& route,
                        std::function<void(admin::TSys_HotelHintDlg&)> write) {
    // Row 1 of the hint rows is put in edit and renamed, so every route finds a pending change in
    // the grid; the reset restores exactly hints 1 and 2.
    return {QStringLiteral("通用信息设置 ") + route,
            QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_TongYongfrm page;
                QVERIFY(test::showActive(page));
                admin::TSys_HotelHintDlg dialog(&page);
                openOver(dialog, page, QString());
                framework::DataSet* rows = dialog.EditQuery;
                QVERIFY(test::moveTo(rows, QStringLiteral("Hint_ID"), QStringLiteral("1")));
                QVERIFY(rows->edit());
                rows->setValue(QStringLiteral("Hint_Nm"), QStringLiteral("入场须知"));
                changeRights();
                write(dialog);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM sys_TongYongHint WHERE Hint_Nm = '入场须知'"));
            },
            {},
            {"DELETE FROM sys_TongYongHint", "INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, "
                                             "Hint_Memo) VALUES (1, '须知', ''), (2, '公告', '')"}};
}

// The special prices of item A001 with the first period's end changed, written by `write`.
SavePath specialPricePath(const QString& route,
                          std::function<void(stock::TSp_SpecialPriceDlg&)> write) {
    return {QStringLiteral("特价设置 ") + route,
            QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                // Unlike the other dialogs this one is given its item code and name directly and
                // keeps its own dataset, reached by dataSet(); only the rights come from the page.
                stock::TSP_ItemDetailfrm page;
                QVERIFY(test::showActive(page));
                stock::TSp_SpecialPriceDlg dialog(QStringLiteral("A001"), QStringLiteral("矿泉水"),
                                                  &page);
                dialog.setPageRights(page.pageRights());
                dialog.show();
                framework::DataSet* rows = dialog.dataSet();
                // Picks the period starting at 08:00 and moves its end; the reset recreates both
                // periods of A001, so an end of 09:30 exists only if a row stored it.
                QVERIFY(test::moveTo(rows, QStringLiteral("StartTime"), QStringLiteral("08:00")));
                QVERIFY(rows->edit());
                rows->setValue(QStringLiteral("EndTime"), QStringLiteral("09:30"));
                changeRights();
                write(dialog);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM Sp_SpecialPrice WHERE EndTime = '09:30'"));
            },
            test::seedGoods,
            {"DELETE FROM Sp_SpecialPrice",
             "INSERT INTO Sp_SpecialPrice (ItemCode, StartTime, EndTime, isStop) VALUES ('A001', "
             "'08:00', '09:00', 'n'), ('A001', '13:00', '14:00', 'n')"}};
}

// A shift of 班次资料 with its name changed in the page's grid, written by `write`.
SavePath shiftPath(const QString& route, std::function<void(admin::TSys_BanCiZLfrm&)> write) {
    return {QStringLiteral("班次资料 ") + route,
            QStringLiteral("Pri_Save"),
            [write](const std::function<void()>& changeRights) {
                admin::TSys_BanCiZLfrm page;
                QVERIFY(test::showActive(page));
                // At least two rows are needed, so the 换行 route has another row to move to.
                QVERIFY(page.MainData->rowCount() > 1);
                // The edit is begun through the page's own action, and the QVERIFY checks it took
                // effect before the name is set.
                page.actEdit->trigger();
                QVERIFY(page.MainData->isEditing());
                page.MainData->setValue(QStringLiteral("BanCiName"), QStringLiteral("改过的班"));
                changeRights();
                write(page);
            },
            [] {
                return exists(
                    QStringLiteral("SELECT 1 FROM Sys_BanCi WHERE BanCiName = '改过的班'"));
            },
            {},
            {"UPDATE Sys_BanCi SET BanCiName = '班' WHERE BanCiName = '改过的班'"}};
}

// Cards A and B (stored value, A with password 1234), C (count) and P (period), 500 points
// each, and the gift B1 (50 points, no stock item); what a posting wrote is taken back before
// every row.
void seedCards() {
    db::execute("UPDATE Sys_iniSet SET iniValue = '0' WHERE iniCode = '200100'");
    // One card type G serves all four cards.
    test::seedCardType({.CardTypeCode = "G", .CardTypeName = "金卡", .isTopUpTc = "n"});
    // Only card A gets a password, made by PasswordHash from 1234; the transfer path types 1234 to
    // draw from A.
    const QString password = db::PasswordHash::make(QStringLiteral("1234"), 1000);
    // Kinds "1", "2" and "3" give the stored-value, count and period cards; each starts with
    // balance 40, 5 uses and 500 points.
    for (const auto& [code, kind] :
         {std::pair{"A", "1"}, std::pair{"B", "1"}, std::pair{"C", "2"}, std::pair{"P", "3"}})
        test::seedMember({.CardCode = code,
                          .MemberType = kind,
                          .CardTypeCode = "G",
                          .CardPwd = QLatin1String(code) == "A" ? password : QString(),
                          .CardStatus = "1",
                          .CardYuE = 40,
                          .CardTime = 5,
                          .CardJiFen = 500,
                          .CardEndDate = QDate(2027, 12, 31)});
    // The gift B1 costs 50 points; the redemption path adds one of it.
    db::execute("INSERT INTO HY_Points (ItemCode, ItemName, UnitCode, Price, JiFen, isFanXian, "
                "OrderID, isStop) VALUES ('B1', '水杯', '01', 8, 50, 'n', 1, 'n')");
}
// Undoes a posting: card records, maintenance and redemption rows go, and every member's status,
// balance and points return to the seeded 1, 40 and 500.
const QStringList kCardReset = {
    "DELETE FROM HY_Cardio", "DELETE FROM HY_CardWeiHu", "DELETE FROM HY_PointRedemptionDetail",
    "UPDATE HY_Member SET CardStatus = '1', CardYuE = 40, CardJiFen = 500"};

// True once any HY_Cardio row names the card; the reset empties that table before each row, so a
// row found is this row's posting.
bool cardPosted(const char* card) {
    return db::exists(QStringLiteral("SELECT 1 FROM HY_Cardio WHERE CardCode = :c"),
                      {{"c", QString::fromLatin1(card)}});
}

// Types a card code into the slot and presses Return, as a clerk does.
void typeCard(members::CardSlot* slot, const QString& card) {
    slot->edtCardCode->setText(card);
    QTest::keyClick(slot->edtCardCode, Qt::Key_Return);
}

// A recharge of a count or period card: the fee part with its number.
template <class Dialog>
void rechargeMembership(const char* card, const char* number,
                        const std::function<void()>& changeRights) {
    // Serves the count card C and the period card P, which differ only in the dialog type, the
    // card and the number typed.
    Dialog dlg;
    // The write right stands for 卡充值's ShenHe action, which is why the recharge paths name Pri_SH.
    dlg.setWriteRight(WriteRight::ofAction(QStringLiteral("卡充值"), TBasePage_frm::ShenHe));
    dlg.CardCode = QString::fromLatin1(card);
    dlg.show();
    // F3 must turn on the fee group grpCS, checked at once, before the fee and number are typed.
    QTest::keyClick(&dlg, Qt::Key_F3);
    QVERIFY(dlg.grpCS->isChecked());
    dlg.fee->choose("Cash", "现金");
    dlg.fee->amountEdit->setText(QStringLiteral("300"));
    dlg.edtTimes->setText(QString::fromLatin1(number));
    changeRights();
    dlg.btnOK->click();
}

// The card dialogs, each under the right of the page action that opens it.
void addCardPaths(std::vector<SavePath>& paths) {
    paths.push_back({QStringLiteral("储值卡充值 确定"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         // Recharges card A with 600 in cash, confirmed with Return in the amount
                         // field before the rights change.
                         members::THY_MemCzDlg dlg;
                         dlg.setWriteRight(
                             WriteRight::ofAction(QStringLiteral("卡充值"), TBasePage_frm::ShenHe));
                         dlg.CardCode = QStringLiteral("A");
                         dlg.show();
                         dlg.payment->choose("Cash", "现金");
                         dlg.payment->amountEdit->setText(QStringLiteral("600"));
                         QTest::keyClick(dlg.payment->amountEdit, Qt::Key_Return);
                         changeRights();
                         dlg.btnOK->click();
                     },
                     [] { return cardPosted("A"); }, seedCards, kCardReset});
    paths.push_back({QStringLiteral("计次卡充值 确定"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         rechargeMembership<members::THY_JCKCzDlg>("C", "2", changeRights);
                     },
                     [] { return cardPosted("C"); }, seedCards, kCardReset});
    paths.push_back({QStringLiteral("时段卡充值 确定"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         rechargeMembership<members::THY_SDKCzDlg>("P", "30", changeRights);
                     },
                     [] { return cardPosted("P"); }, seedCards, kCardReset});
    paths.push_back({QStringLiteral("转账 确定"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         // Draws 30 from card A, typing A's password 1234, into card B; the
                         // posting looked for is B's.
                         members::THY_MemZzDlg dlg;
                         dlg.setWriteRight(
                             WriteRight::ofAction(QStringLiteral("卡转账"), TBasePage_frm::ShenHe));
                         dlg.show();
                         typeCard(dlg.zzCardSlot, QStringLiteral("A"));
                         typeCard(dlg.cardSlot, QStringLiteral("B"));
                         dlg.edtZzMoney->setText(QStringLiteral("30"));
                         dlg.edtZzPwd->setText(QStringLiteral("1234"));
                         changeRights();
                         dlg.btnOK->click();
                     },
                     [] { return cardPosted("B"); }, seedCards, kCardReset});
    paths.push_back({QStringLiteral("卡维护 冻结 确定"), QStringLiteral("Pri_Add"),
                     [](const std::function<void()>& changeRights) {
                         // DJ selects the freeze operation; the dialog writes under 卡维护's Inset
                         // action, matched here by Pri_Add.
                         members::THY_MemWhDlg dlg;
                         dlg.setWriteRight(
                             WriteRight::ofAction(QStringLiteral("卡维护"), TBasePage_frm::Inset));
                         dlg.OperationCode = QStringLiteral("DJ");
                         dlg.show();
                         typeCard(dlg.cardSlot, QStringLiteral("A"));
                         changeRights();
                         dlg.btnOK->click();
                     },
                     [] { return exists(QStringLiteral("SELECT 1 FROM HY_CardWeiHu")); }, seedCards,
                     kCardReset});
    paths.push_back(
        {QStringLiteral("积分兑换 确定"), QStringLiteral("Pri_SH"),
         [](const std::function<void()>& changeRights) {
             // Loads card A, picks gift B1 at 50 points and adds one line through btnAddClick,
             // which must succeed, so only the confirming write is left after the rights change.
             members::THY_MemJfDlg dlg;
             dlg.setWriteRight(
                 WriteRight::ofAction(QStringLiteral("积分兑换"), TBasePage_frm::ShenHe));
             dlg.show();
             QVERIFY(dlg.cardSlot->load(QStringLiteral("A")));
             dlg.setPickedGift(QStringLiteral("B1"), QStringLiteral("水杯"), 50);
             dlg.gifts->amountEdit->setValue(1);
             QVERIFY(dlg.btnAddClick());
             changeRights();
             dlg.btnOKClick();
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM HY_PointRedemptionDetail")); }, seedCards,
         kCardReset});
}

// Lockers G001 and G002, card M1 and the open bill KD1 on wristband S001 (S002 free).
void seedDesk() {
    test::seedBoards(2, 2);
    // M1 starts with balance 100, which the desk reset restores.
    test::addCard(QStringLiteral("M1"), 100);
    test::addBill(QStringLiteral("KD1"), QStringLiteral("S001"));
}
// Empties deposits and rentals, frees every locker, takes KD1 back to wristband S001 with no
// locker, leaves only S001 occupied and restores balance 100.
const QStringList kDeskReset = {"DELETE FROM SY_OrderDeposita",
                                "DELETE FROM SY_OrderDepositaDetail",
                                "DELETE FROM SY_ChuWu",
                                "UPDATE Bas_ChuWuGui SET Status = 'KX', vouCode = ''",
                                "UPDATE SY_OpenOrder SET ChuWuGuiCode = '', ShouPaiCode = 'S001'",
                                "UPDATE Bas_ShouPai SET Status = CASE ShouPaiCode WHEN 'S001' "
                                "THEN 'ZY' ELSE 'KX' END",
                                "UPDATE HY_Member SET CardYuE = 100"};

// The rental dialog opened over the board `Board` (whose opening right it writes under) for
// locker G001, paid from card M1.
template <class Board> void rentLocker(bool forBill, const std::function<void()>& changeRights) {
    // The board is only constructed, never shown, and serves as the dialog's parent; the dialog
    // writes under the right of the board that opens it.
    Board board;
    frontdesk::TSY_ChuWuDlg dlg(&board);
    dlg.HireMode = QStringLiteral("Add");
    dlg.ChuWuGuiCode = QStringLiteral("G001");
    // For a bill the rental is tied to KD1 and taken into that bill; otherwise it stands alone.
    if (forBill) {
        dlg.opvouCode = QStringLiteral("KD1");
        dlg.RentalData.takeIntoBill = true;
    }
    dlg.show();
    // Card M1 is typed and confirmed with Return before the fee of 10 is entered.
    dlg.edtCardCode->setText(QStringLiteral("M1"));
    QTest::keyClick(dlg.edtCardCode, Qt::Key_Return);
    dlg.edtHireMoney->setText(QStringLiteral("10"));
    changeRights();
    dlg.btnOKClick();
}

// The front desk's dialogs: the deposit under its function right, the rentals and the
// wristband change under the right that opens their board.
void addDeskPaths(std::vector<SavePath>& paths) {
    paths.push_back({QStringLiteral("收缴押金 确定"), QStringLiteral("isShouYaJin"),
                     [](const std::function<void()>& changeRights) {
                         // The deposit writes under the isShouYaJin function right, a Sys_Roles
                         // column, so the withdraw change clears it in R1's row rather than in
                         // SYS_PRIVILEGES.
                         frontdesk::TSY_ShouYaJinDlg dlg;
                         dlg.setWriteRight(WriteRight::ofFunction(QStringLiteral("isShouYaJin")));
                         dlg.opvouCode = QStringLiteral("KD1");
                         dlg.show();
                         dlg.payments->choose("XJ", "现金");
                         dlg.payments->amountEdit->setText(QStringLiteral("100"));
                         QTest::keyClick(dlg.payments->amountEdit, Qt::Key_Return);
                         changeRights();
                         dlg.btnOKClick();
                     },
                     [] { return exists(QStringLiteral("SELECT 1 FROM SY_OrderDeposita")); },
                     seedDesk, kDeskReset});
    // Both rental paths count as stored when any rental row exists; the reset empties SY_ChuWu
    // first.
    const auto rented = [] { return exists(QStringLiteral("SELECT 1 FROM SY_ChuWu")); };
    paths.push_back({QStringLiteral("储物柜租用 出租 确定"), QStringLiteral("Pri_Open"),
                     [](const std::function<void()>& changeRights) {
                         rentLocker<frontdesk::TSY_CWGHire>(false, changeRights);
                     },
                     rented, seedDesk, kDeskReset});
    paths.push_back({QStringLiteral("手牌开单 储柜租用 确定"), QStringLiteral("Pri_Open"),
                     [](const std::function<void()>& changeRights) {
                         rentLocker<frontdesk::TSY_ShouPaiKaiDan>(true, changeRights);
                     },
                     rented, seedDesk, kDeskReset});
    paths.push_back(
        {QStringLiteral("手牌开单 更换手牌 确定"), QStringLiteral("Pri_Open"),
         [](const std::function<void()>& changeRights) {
             // The board is the dialog's parent; S002, free after the reset, replaces S001 on bill
             // KD1.
             frontdesk::TSY_ShouPaiKaiDan board;
             frontdesk::TSY_GHSPDlg dlg(&board);
             dlg.vouCode = QStringLiteral("KD1");
             dlg.OldShouPaiCode = QStringLiteral("S001");
             dlg.show();
             dlg.edtNewCode->edit()->setText(QStringLiteral("S002"));
             changeRights();
             dlg.btnOKClick();
         },
         [] {
             return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE ShouPaiCode = 'S002'"));
         },
         seedDesk, kDeskReset});

    // 停租 of locker G002's open rental CW1 on the locker board.
    paths.push_back(
        {QStringLiteral("储物柜租用 停租"), QStringLiteral("Pri_Open"),
         [](const std::function<void()>& changeRights) {
             // The extra reset statements come after kDeskReset, which empties SY_ChuWu and frees
             // every locker, so the rental CW1 and G002's rented state are laid on top of it.
             frontdesk::TSY_CWGHire board;
             board.SelTileCode = QStringLiteral("G002");
             // The board's selection is set directly, with no screen shown, before btnTZClick
             // stops the rental.
             board.SelVouCode = QStringLiteral("CW1");
             changeRights();
             board.btnTZClick();
         },
         [] {
             // The rental counts as stopped once CW1 carries a non-empty shUser.
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_ChuWu WHERE vouCode = 'CW1' AND COALESCE(shUser, '') <> ''"));
         },
         seedDesk,
         kDeskReset +
             QStringList{"INSERT INTO SY_ChuWu (vouCode, vouDate, CardCode, MemberType, "
                         "CardTypeCode, ChuWuGuiCode, HireType) VALUES ('CW1', '2026-03-01', "
                         "'', '', '', 'G002', 'LZ')",
                         "UPDATE Bas_ChuWuGui SET Status = 'LZ' WHERE ChuWuGuiCode = 'G002'"}});
    // 开单取消 of bill KD1 on the wristband board, under the bill-cancel right.
    paths.push_back(
        {QStringLiteral("手牌开单 开单取消"), QStringLiteral("isBillCancel"),
         [](const std::function<void()>& changeRights) {
             // Selects KD1 on S001 as a click on its tile would; the extra reset statement clears
             // isCancel, which kDeskReset leaves alone.
             frontdesk::TSY_ShouPaiKaiDan board;
             board.SelTileCode = QStringLiteral("S001");
             board.SelVouCode = QStringLiteral("KD1");
             changeRights();
             board.btnKDCancelClick();
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD1' AND isCancel = 'y'"));
         },
         seedDesk, kDeskReset + QStringList{"UPDATE SY_OpenOrder SET isCancel = 'n'"}});
}

// Items 000001 (plain, 30.00) and the walk-in bill KD0001 on wristband SP08 with line XD01 of
// it; wristband SP09 free; the workstation WS1 fills the due in cash and has no drawer or
// display.
void seedOrderDesk() {
    db::execute("UPDATE Sys_iniSet SET iniValue = '0' WHERE iniCode = '100100'");
    // Item 000001 costs 30 with cost 5 and every special flag 'n'; SP08 is occupied by KD0001 and
    // SP09 is free.
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, price, CbPrice, "
                "isGive, isDiscount, isJiFen, isEditPrice, isHWF, isJRKC, isPriceRule) VALUES "
                "('01', '000001', '游泳单次', 30, 5, 'n', 'n', 'n', 'n', 'n', 'n', 'n')");
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                "VALUES ('SP08', '01', '8号', 'ZY'), ('SP09', '01', '9号', 'KX')");
    // WS1's local configuration row must exist before openLocalConfig opens it and the three
    // values are set on it.
    db::insertLocalConfigIfMissing(QStringLiteral("WS1"));
    TPubDM* dm = PubDM();
    dm->openLocalConfig(QStringLiteral("WS1"));
    dm->setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"), QStringLiteral("y"));
    dm->setLocalConfigValue(QStringLiteral("isCashBox"), QStringLiteral("n"));
    dm->setLocalConfigValue(QStringLiteral("isCustomerDisplay"), QStringLiteral("n"));
}
// Every bill, line and checkout is dropped and KD0001 with its one line XD01 (1 of 000001 at 30)
// is made again, so each row starts from one open bill with one line.
const QStringList kOrderDeskReset = {
    "DELETE FROM SY_CheckOrder",
    "DELETE FROM SY_CheckDetail",
    "DELETE FROM SY_OrderDetail",
    "DELETE FROM SY_OpenOrder",
    "INSERT INTO SY_OpenOrder (vouCode, vouDate, ShouPaiCode, isLock) VALUES ('KD0001', "
    "'2026-12-12 10:00:00', 'SP08', 'y')",
    "INSERT INTO SY_OrderDetail (kvouCode, vouCode, ItemCode, UnitCode, number, Itemprice, "
    "price, CbPrice, Discount, MoneyTotal, Status, CreateDateTime) VALUES ('XD01', 'KD0001', "
    "'000001', '01', 1, 30, 30, 5, 1, 30, '0', '2026-12-12 10:01:00')",
    "UPDATE Bas_ShouPai SET Status = CASE ShouPaiCode WHEN 'SP08' THEN 'ZY' ELSE 'KX' END"};

// The ordering dialog on bill KD0001, as a board opens it (under the ordering right).
std::unique_ptr<orderdesk::TSY_ItemXDDlg> orderingDialog() {
    // The dialog lives on the heap and is handed to the caller, which keeps it alive through
    // changeRights and the write.
    auto dlg = std::make_unique<orderdesk::TSY_ItemXDDlg>();
    dlg->setWriteRight(WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
    dlg->OrderVouCode = QStringLiteral("KD0001");
    dlg->show();
    return dlg;
}

// The order desk's dialogs: opening, ordering and checkout under the function rights their
// openers ask.
void addOrderDeskPaths(std::vector<SavePath>& paths) {
    paths.push_back(
        {QStringLiteral("手牌开单 开牌"), QStringLiteral("isItemXiaDan"),
         [](const std::function<void()>& changeRights) {
             orderdesk::TSY_SPKDDlg dlg;
             dlg.setWriteRight(WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
             dlg.MainShouPaiCode = QStringLiteral("SP09");
             dlg.show();
             changeRights();
             dlg.btnOKClick();
         },
         [] {
             return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE ShouPaiCode = 'SP09'"));
         },
         seedOrderDesk, kOrderDeskReset});
    paths.push_back(
        {QStringLiteral("项目下单 加单"), QStringLiteral("isItemXiaDan"),
         [](const std::function<void()>& changeRights) {
             // Typing the item code and clicking its button adds a line to KD0001.
             auto dlg = orderingDialog();
             dlg->edtItemCode->setText(QStringLiteral("000001"));
             changeRights();
             dlg->edtItemCodeButtonClick();
         },
         [] {
             // The reset leaves XD01 as the only line, so a count of two means this row ordered
             // one more.
             return db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_OrderDetail")).toInt() == 2;
         },
         seedOrderDesk, kOrderDeskReset});
    // The rights change while the clerk types the new quantity.
    paths.push_back(
        {QStringLiteral("项目下单 修改数量"), QStringLiteral("isItemXiaDan"),
         [](const std::function<void()>& changeRights) {
             auto dlg = orderingDialog();
             QVERIFY(test::moveTo(dlg->qryOrderDetail, QStringLiteral("kvouCode"),
                                  QStringLiteral("XD01")));
             // promptInput replaces the quantity question: the rights change inside it, after
             // btnXGSLClick asks for the quantity and before the dialog writes 3. Capturing
             // changeRights by reference holds because the dialog dies before run returns.
             dlg->promptInput = [&](const QString&) -> std::optional<QString> {
                 changeRights();
                 return QStringLiteral("3");
             };
             dlg->btnXGSLClick();
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OrderDetail WHERE kvouCode = 'XD01' AND number = 3"));
         },
         seedOrderDesk, kOrderDeskReset});
    paths.push_back({QStringLiteral("客人结账 结账"), QStringLiteral("isCheckOut"),
                     [](const std::function<void()>& changeRights) {
                         // The receipt is printed into a temporary directory; the scope guard,
                         // declared after the directory, clears the redirect before the directory
                         // is removed.
                         QTemporaryDir dir;
                         report::setPrintRedirect(dir.filePath(QStringLiteral("receipt.pdf")));
                         const auto noPrint = qScopeGuard([] { report::setPrintRedirect({}); });
                         orderdesk::TSY_ItemJZDlg dlg;
                         dlg.CheckVouCode = QStringLiteral("KD0001");
                         dlg.show();
                         changeRights();
                         dlg.btnOKClick();
                     },
                     [] { return exists(QStringLiteral("SELECT 1 FROM SY_CheckOrder")); },
                     seedOrderDesk, kOrderDeskReset});
}

// The day of the stock-take, shared by the seed and by the count dialogs.
const QDate kTakeDay(2026, 3, 10);

// Store 01 holds 10 of A001 (audited intake PI1 of 2026-03-05); the stock-take of store 01 on
// kTakeDay waits to be counted.
void seedStockTake() {
    test::seedStock();
    // PI1 brings 10 of A001 at 3 into store 01 and is audited as admin, so the stock stands at 10
    // worth 30 before any count.
    test::addDocument(QStringLiteral("PI1"), QStringLiteral("E1"), QDate(2026, 3, 5),
                      {{QStringLiteral("A001"), 10, 3}});
    const stock::StockAnswer audit = stock::auditStockDocument(
        QStringLiteral("PI1"), QStringLiteral("admin"), stock::AuditMode::Audit);
    QVERIFY2(audit.text().startsWith(QStringLiteral("审核成功!")), qPrintable(audit.text()));
    db::execute("INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode) VALUES (:d, '01', "
                "'')",
                {{"d", db::toDbDate(kTakeDay)}});
}
// Takes back any count: detail lines go, the take loses its audit, A001's stock returns to 10
// worth 30 (10 × 3 of PI1), and month closes are removed.
const QStringList kStockTakeReset = {
    "DELETE FROM Sp_TakeStockDetail", "UPDATE Sp_TakeStock SET shUser = NULL, shdate = NULL",
    "UPDATE Sp_stock SET kcNumber = 10, kcMoney = 30 WHERE ItemCode = 'A001'",
    "DELETE FROM Sp_MonthStock"};

// The count dialog as 盘点作业's 盘点 opens it, under that page's 保存.
std::unique_ptr<stock::TSp_StorePdDlg> countDialog() {
    // Opens the count of store 01 on kTakeDay under 盘点作业's Save action, matched by Pri_Save.
    auto dlg =
        std::make_unique<stock::TSp_StorePdDlg>(kTakeDay, QStringLiteral("01"), QStringLiteral(""));
    dlg->setWriteRight(WriteRight::ofAction(QStringLiteral("盘点作业"), TBasePage_frm::Save));
    dlg->show();
    return dlg;
}

// The count dialog with the book stock fetched and 7 counted on A001's line, still typed.
std::unique_ptr<stock::TSp_StorePdDlg> countTyped() {
    auto dlg = countDialog();
    // Fetching the book stock writes A001's line; 7 counted at 3 gives tkMoney 21. When the line
    // count is not one or the edit is refused the dialog is returned untyped, and the callers'
    // isEditing check fails.
    dlg->btnGetBookStockClick();
    if (dlg->qryDetail->rowCount() != 1 || !dlg->qryDetail->edit())
        return dlg;
    dlg->qryDetail->setValue(QStringLiteral("tkNumber"), 7);
    dlg->qryDetail->setValue(QStringLiteral("tkMoney"), 21);
    return dlg;
}

// True once a detail line with the typed count of 7 is stored.
bool lineCounted() {
    return exists(QStringLiteral("SELECT 1 FROM Sp_TakeStockDetail WHERE tkNumber = 7"));
}

// The stock-take's writes ask 盘点作业's 保存; the month close asks 库存月结's 审核.
void addStockPaths(std::vector<SavePath>& paths) {
    // Fetching the book stock is itself a write, so it too must be refused when the rights change
    // after the dialog opened.
    paths.push_back({QStringLiteral("盘点 转帐面库存"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         auto dlg = countDialog();
                         changeRights();
                         dlg->btnGetBookStockClick();
                     },
                     [] { return exists(QStringLiteral("SELECT 1 FROM Sp_TakeStockDetail")); },
                     seedStockTake, kStockTakeReset});
    paths.push_back({QStringLiteral("盘点 一行的保存"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         // The line is typed but not posted; the post below is the write in
                         // question.
                         auto dlg = countTyped();
                         QVERIFY(dlg->qryDetail->isEditing());
                         changeRights();
                         // As the grid posts a line it leaves, showing a refusal.
                         if (!dlg->qryDetail->post())
                             framework::showDataSetError(*dlg->qryDetail, dlg.get());
                     },
                     lineCounted, seedStockTake, kStockTakeReset});
    paths.push_back({QStringLiteral("盘点 关闭 → 是"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         // btnCancel closes with a pending line, and its question is answered 是,
                         // which stores the line.
                         auto dlg = countTyped();
                         QVERIFY(dlg->qryDetail->isEditing());
                         changeRights();
                         dlg->btnCancel->click();
                     },
                     lineCounted, seedStockTake, kStockTakeReset});
    paths.push_back({QStringLiteral("盘点 开始盘点"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         // The line is posted before the rights change, so only btnPDClick's own
                         // write is in question; A001's stock becomes 7 when it goes through.
                         auto dlg = countTyped();
                         QVERIFY(dlg->qryDetail->post());
                         changeRights();
                         dlg->btnPDClick();
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM Sp_stock WHERE ItemCode = 'A001' AND kcNumber = 7"));
                     },
                     seedStockTake, kStockTakeReset});
    // 盘点作业's 盘点 opens the count only while the page's 保存 stands.
    auto opened = std::make_shared<QString>();
    // run and stored share one string through the pointer: run records what the click opened as a
    // modal, and stored takes it and leaves it empty for the next row.
    paths.push_back({QStringLiteral("盘点作业 盘点"), QStringLiteral("Pri_Save"),
                     [opened](const std::function<void()>& changeRights) {
                         stock::TSp_TakeStockfrm page;
                         page.show();
                         page.edtMonth->setDate(kTakeDay);
                         // btnQDClick queries the month of kTakeDay; exactly one take must be
                         // listed before the rights change.
                         page.btnQDClick();
                         QCOMPARE(page.MainData->rowCount(), 1);
                         changeRights();
                         *opened = test::modalOpenedBy([&page] { page.btnPDClick(); });
                     },
                     [opened] { return std::exchange(*opened, QString()) != QString(); },
                     seedStockTake, kStockTakeReset});
    paths.push_back({QStringLiteral("库存月结 月结"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         // Closes the month that contains the take, under 库存月结's ShenHe, matched
                         // by Pri_SH; the reset removes month closes.
                         stock::TSp_MonthStockfrm page;
                         page.show();
                         page.edtMonth->setDate(QDate(2026, 3, 1));
                         changeRights();
                         page.btnYJ->click();
                     },
                     [] {
                         return exists(
                             QStringLiteral("SELECT 1 FROM Sp_MonthStock WHERE yymm = '2026-03'"));
                     },
                     seedStockTake, kStockTakeReset});
}

// Trainers HR0001 and HR0002 and card P1's purchase of 10 hours with HR0001.
void seedPurchase() {
    test::seedTrainers();
    test::addCard(test::Card{.code = QStringLiteral("P1"), .balance = 2000});
    // P2 starts with balance 0; the purchase path raises it in its own seed.
    test::addCard(test::Card{.code = QStringLiteral("P2"), .balance = 0});
    // The seeding purchase runs logged in as admin, before the row itself logs UL in.
    QVERIFY(PubDM()->openLogin(QStringLiteral("admin")));
    // Seeding leaves one purchase, so later paths fetch its vouCode with a plain one-row query.
    const orderdesk::PurchaseResult bought =
        orderdesk::PurchasePrivateTeach(test::purchase(QStringLiteral("P1"), 120, 10));
    QVERIFY2(bought.ok(), qPrintable(bought.error));
}

// The venue opening on the venue board, and the trainer change of the purchase page.
void addVenueAndTrainerPaths(std::vector<SavePath>& paths) {
    paths.push_back({QStringLiteral("场地开单 开单"),
                     QStringLiteral("isItemXiaDan"),
                     [](const std::function<void()>& changeRights) {
                         // Opens venue V1 under the ordering function right; the reset empties
                         // bills and lines and frees every venue.
                         frontdesk::TSY_CDKDDlg dlg;
                         dlg.setWriteRight(WriteRight::ofFunction(QStringLiteral("isItemXiaDan")));
                         dlg.ChangDiCode = QStringLiteral("V1");
                         dlg.show();
                         changeRights();
                         dlg.btnOKClick();
                     },
                     [] {
                         return exists(
                             QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE ChangDiCode = 'V1'"));
                     },
                     [] { test::seedVenues(1); },
                     {"DELETE FROM SY_OrderDetail", "DELETE FROM SY_OpenOrder",
                      "UPDATE Bas_ChangDi SET Status = 'KX', vouCode = ''"}});
    paths.push_back(
        {QStringLiteral("私教购买 更换私教 确定"),
         QStringLiteral("Pri_SH"),
         [](const std::function<void()>& changeRights) {
             // Changes the trainer from HR0001 to HR0002; the reset sets every purchase back to
             // HR0001.
             orderdesk::TSY_GHSJDlg dlg;
             dlg.setWriteRight(
                 WriteRight::ofAction(QStringLiteral("私教购买"), TBasePage_frm::ShenHe));
             dlg.vouCode =
                 db::scalar(QStringLiteral("SELECT vouCode FROM SY_PrivateTeach")).toString();
             dlg.pnl = QStringLiteral("HR0001");
             dlg.pname = QStringLiteral("王教练");
             dlg.show();
             dlg.edtNewPnl->setText(QStringLiteral("HR0002"));
             changeRights();
             dlg.btnOKClick();
         },
         [] {
             return exists(QStringLiteral("SELECT 1 FROM SY_PrivateTeach WHERE pnl = 'HR0002'"));
         },
         seedPurchase,
         {"UPDATE SY_PrivateTeach SET pnl = 'HR0001'"}});
    paths.push_back(
        {QStringLiteral("私教购买 私教转让 确定"),
         QStringLiteral("Pri_FSH"),
         [](const std::function<void()>& changeRights) {
             // Moves the 10 hours bought by P1 to P2, whose lookup must succeed before the rights
             // change; FanShen is matched by Pri_FSH.
             orderdesk::TSY_ZRSJDlg dlg;
             dlg.setWriteRight(
                 WriteRight::ofAction(QStringLiteral("私教购买"), TBasePage_frm::FanShen));
             dlg.vouCode =
                 db::scalar(QStringLiteral("SELECT vouCode FROM SY_PrivateTeach")).toString();
             dlg.CardCode = QStringLiteral("P1");
             dlg.Pname = QStringLiteral("王教练");
             dlg.wUseNumber = 10;
             dlg.show();
             dlg.edtCardCode->setText(QStringLiteral("P2"));
             QVERIFY(dlg.LookupTransferCard(QStringLiteral("P2")));
             changeRights();
             dlg.btnOKClick();
         },
         [] {
             return exists(QStringLiteral("SELECT 1 FROM SY_PrivateTeach WHERE CardCode = 'P2'"));
         },
         seedPurchase,
         {"UPDATE SY_PrivateTeach SET CardCode = 'P1'"}});
}

// Shows what an operation answered as its screen does: a refusal or the database's error.
void tellOutcome(const framework::Outcome& out) {
    // Only a failed outcome reaches the messages, as a warning, where the test looks for the
    // rights text.
    if (!out.ok())
        ShowWarningMsg(out.message());
}

// Member M1 (a stored-value card valid until 2030) and, for the desk's leaving, visit KD1 of
// M1 on wristband S001: open, or checked out (`checkedOut`).
void seedVisitor() {
    test::seedBoards();
    // M1 gets balance 100 and a validity that covers the business day the entry path uses.
    test::addCard(test::Card{.code = QStringLiteral("M1"), .balance = 100});
    db::execute("UPDATE HY_Member SET CardEndDate = '2030-12-31', CardStartDate = '2026-01-01' "
                "WHERE CardCode = 'M1'");
}
// Drops every bill, frees all wristbands but S001 and makes visit KD1 of M1 on S001; checkedOut
// only sets isCheckOut to 'y' or 'n'.
QStringList visitReset(bool checkedOut) {
    return {"DELETE FROM SY_OpenOrder",
            "UPDATE Bas_ShouPai SET Status = CASE ShouPaiCode WHEN 'S001' THEN 'ZY' ELSE 'KX' END",
            QStringLiteral("INSERT INTO SY_OpenOrder (vouCode, vouDate, CardCode, MemberType, "
                           "ShouPaiCode, isCheckOut) VALUES ('KD1', '2026-12-12 10:00:00', 'M1', "
                           "'1', 'S001', '%1')")
                .arg(checkedOut ? QLatin1Char('y') : QLatin1Char('n'))};
}

// The desk's writes that a page or the ribbon runs without a dialog of their own: each is
// called as its screen calls it, with the right the screen gives it.
void addDeskOperationPaths(std::vector<SavePath>& paths) {
    paths.push_back(
        {QStringLiteral("会员入场 入场"), QStringLiteral("Pri_Open"),
         [](const std::function<void()>& changeRights) {
             // The input is built first and the rights change just before admitMember, which reads
             // the right held in in.right.
             frontdesk::AdmissionInput in;
             in.cardText = QStringLiteral("M1");
             in.businessDate = QDate(2026, 12, 12);
             in.shiftCode = QStringLiteral("01");
             in.machineName = QStringLiteral("WS1");
             in.userId = QStringLiteral("UL");
             in.right = WriteRight::toOpen(QStringLiteral("会员入场"));
             changeRights();
             tellOutcome(frontdesk::admitMember(in));
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE CardCode = 'M1'")); },
         seedVisitor, QStringList{"DELETE FROM SY_OpenOrder", "DELETE FROM HY_Cardio"}});
    paths.push_back(
        {QStringLiteral("会员入场 取消入场"), QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             // No screen is involved: the rights change before cancelEntry, which is handed 会员入场's
             // Delete right, matched by Pri_Del.
             changeRights();
             tellOutcome(frontdesk::cancelEntry(
                 {QStringLiteral("KD1"),
                  QStringLiteral("UL"),
                  {},
                  QStringLiteral("01"),
                  WriteRight::ofAction(QStringLiteral("会员入场"), TBasePage_frm::Delete)}));
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD1' AND isCancel = 'y'"));
         },
         seedVisitor, visitReset(false)});
    // Leaving needs a visit already checked out, hence visitReset(true).
    paths.push_back(
        {QStringLiteral("未离场客人 离场"), QStringLiteral("Pri_FSH"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(frontdesk::leaveVisit(
                 {QStringLiteral("KD1"), false, QStringLiteral("UL"),
                  WriteRight::ofAction(QStringLiteral("未离场客人"), TBasePage_frm::FanShen)}));
         },
         [] {
             return exists(
                 QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD1' AND isLC = 'y'"));
         },
         seedVisitor, visitReset(true)});
    // Leaving by card looks for M1's open visit, so this path starts from a visit that is not
    // checked out.
    paths.push_back({QStringLiteral("未离场客人 刷卡离场"), QStringLiteral("Pri_Open"),
                     [](const std::function<void()>& changeRights) {
                         changeRights();
                         tellOutcome(frontdesk::leaveByCard(
                             {QStringLiteral("M1"), false, QStringLiteral("UL"),
                              WriteRight::toOpen(QStringLiteral("未离场客人"))}));
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD1' AND isLC = 'y'"));
                     },
                     seedVisitor, visitReset(false)});
    // The bill-cancel operation itself, under the right the board asks at the click.
    paths.push_back(
        {QStringLiteral("开单取消 (操作)"), QStringLiteral("isBillCancel"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(frontdesk::cancelBill(
                 QStringLiteral("KD1"), QStringLiteral("S001"), {}, QStringLiteral("01"),
                 WriteRight::ofFunction(QStringLiteral("isBillCancel"))));
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD1' AND isCancel = 'y'"));
         },
         seedVisitor, visitReset(false)});
    // No seed is needed; the reset empties SY_OpenOrder, so any bill found is the sale this row
    // opened.
    paths.push_back({QStringLiteral("超市销售 开单"),
                     QStringLiteral("Pri_Open"),
                     [](const std::function<void()>& changeRights) {
                         changeRights();
                         tellOutcome(orderdesk::CreateShopSale(
                             {QStringLiteral("WS1"), QStringLiteral("01"), QStringLiteral("UL"),
                              WriteRight::toOpen(QStringLiteral("超市销售"))}));
                     },
                     [] { return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder")); },
                     {},
                     QStringList{"DELETE FROM SY_OpenOrder"}});
    paths.push_back(
        {QStringLiteral("私教消费 确定"), QStringLiteral("Pri_Open"),
         [](const std::function<void()>& changeRights) {
             // Consumes one hour of P1's purchase on WS1; the reset deletes consumption rows and
             // sets UseNumber back to 0.
             orderdesk::ConsumptionInput in;
             in.CardCode = QStringLiteral("P1");
             in.sjvouCode =
                 db::scalar(QStringLiteral("SELECT vouCode FROM SY_PrivateTeach")).toString();
             in.hours = 1;
             in.MC_NM = QStringLiteral("WS1");
             in.BanCiCode = QStringLiteral("01");
             in.right = WriteRight::toOpen(QStringLiteral("私教消费"));
             changeRights();
             tellOutcome(orderdesk::ConsumePrivateTeach(in));
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM SY_PrivateTeachXF")); }, seedPurchase,
         QStringList{"DELETE FROM SY_PrivateTeachXF", "UPDATE SY_PrivateTeach SET UseNumber = 0"}});
}

// The checkout's own writes on bill KD0001: a merge with KD0002 (on SP09) and the split of
// that group, under the ordering right the checkout hands its merge and split dialogs, and a
// line's hand price and discount under their function rights.
void addCheckoutOperationPaths(std::vector<SavePath>& paths) {
    // Adds KD0002 on SP09 and marks every wristband occupied; it is appended after
    // kOrderDeskReset, which recreates only KD0001.
    const QStringList secondBill = {
        "INSERT INTO SY_OpenOrder (vouCode, vouDate, ShouPaiCode, Status) VALUES ('KD0002', "
        "'2026-12-12 10:05:00', 'SP09', '0')",
        "UPDATE Bas_ShouPai SET Status = 'ZY'"};
    paths.push_back(
        {QStringLiteral("客人结账 并单"), QStringLiteral("isItemXiaDan"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(
                 orderdesk::MergeBills({QStringLiteral("KD0001"),
                                        {},
                                        {QStringLiteral("KD0002")},
                                        WriteRight::ofFunction(QStringLiteral("isItemXiaDan"))}));
         },
         [] {
             // The merge is stored once KD0002 carries a non-empty merge code.
             return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD0002' "
                                          "AND COALESCE(MergevouCode, '') <> ''"));
         },
         seedOrderDesk, kOrderDeskReset + secondBill});
    paths.push_back(
        {QStringLiteral("客人结账 拆单"), QStringLiteral("isItemXiaDan"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(
                 orderdesk::SplitBills({QStringLiteral("KD0001"),
                                        QStringLiteral("BDG1"),
                                        {QStringLiteral("KD0002")},
                                        {},
                                        WriteRight::ofFunction(QStringLiteral("isItemXiaDan"))}));
         },
         [] {
             return exists(QStringLiteral("SELECT 1 FROM SY_OpenOrder WHERE vouCode = 'KD0002' "
                                          "AND COALESCE(MergevouCode, '') = ''"));
         },
         seedOrderDesk,
         kOrderDeskReset + secondBill +
             QStringList{"UPDATE SY_OpenOrder SET MergevouCode = 'BDG1', isMainVouCode = CASE "
                         "vouCode WHEN 'KD0001' THEN 'y' ELSE 'n' END, SubShouPaiCode = CASE "
                         "vouCode WHEN 'KD0001' THEN 'SP09' ELSE '' END"}});
    paths.push_back(
        {QStringLiteral("客人结账 修改单价"), QStringLiteral("isEditPrice"),
         [](const std::function<void()>& changeRights) {
             // Sets line XD01's price from 30 to 25 under the isEditPrice function right.
             changeRights();
             tellOutcome(orderdesk::EditLinePrice(
                 QStringLiteral("XD01"), 25, QDateTime(QDate(2026, 12, 12), QTime(10, 30)),
                 WriteRight::ofFunction(QStringLiteral("isEditPrice"))));
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OrderDetail WHERE kvouCode = 'XD01' AND price = 25"));
         },
         seedOrderDesk, kOrderDeskReset});
    paths.push_back(
        {QStringLiteral("客人结账 项目打折"), QStringLiteral("isDiscount"),
         [](const std::function<void()>& changeRights) {
             // Lowers line XD01's discount from 1 to 0.5 under the isDiscount function right.
             changeRights();
             tellOutcome(
                 orderdesk::EditLineDiscount(QStringLiteral("XD01"), 0.5,
                                             WriteRight::ofFunction(QStringLiteral("isDiscount"))));
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM SY_OrderDetail WHERE kvouCode = 'XD01' AND Discount = 0.5"));
         },
         seedOrderDesk, kOrderDeskReset});
}

// Runs `act`, the rights changing while its question ("是否删除此数据?" and the like) waits
// for the clerk's 是: the right asked when the action was pressed no longer holds when it writes.
void changeRightsAtTheQuestion(const std::function<void()>& changeRights,
                               const std::function<void()>& act) {
    // The flag makes the rights change only at the first question, so a later question, and the
    // msgs.clear() inside changeRights, cannot wipe the messages shown after it.
    bool changed = false;
    // Declared before the handler so the lambda can capture it by reference; it receives the old
    // handler when setMessageHandler returns, before any question can arrive.
    MessageHandler previous;
    previous = setMessageHandler([&](const MessageRequest& r) -> std::optional<bool> {
        if (r.question && !changed) {
            changed = true;
            changeRights();
        }
        // Every request is passed on to the handler that was installed before, which gives the
        // answer.
        return previous(r);
    });
    // The old handler comes back when this function leaves, also when act returns early on a
    // failed QVERIFY.
    const auto restore = qScopeGuard([&] { setMessageHandler(previous); });
    act();
}

// The writes that follow a question on a page (a purchase, a delete, a cancelled booking): the
// operation asks the page's right of the action itself.
void addQuestionedPagePaths(std::vector<SavePath>& paths) {
    paths.push_back(
        {QStringLiteral("系统基础资料 删除 (问题时改权)"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             // The page deletes certificate Z after its question; stored means Z is gone, and the
             // reset recreates it.
             admin::TSys_JiChuZLfrm page;
             QVERIFY(test::showActive(page));
             framework::DataSet* rows = page.MainData;
             QVERIFY(rows->locate(QStringLiteral("Certificate_ID"), QStringLiteral("Z")));
             // The list grid takes the focus before the delete, as a clerk's click on it would
             // give.
             page.gridOfList(rows)->setFocus();
             changeRightsAtTheQuestion(changeRights, [&page] { page.actDelete->trigger(); });
         },
         [] {
             return !exists(
                 QStringLiteral("SELECT 1 FROM sys_certificate WHERE Certificate_ID = 'Z'"));
         },
         {},
         {"DELETE FROM sys_certificate WHERE Certificate_ID = 'Z'",
          "INSERT INTO sys_certificate (Certificate_ID, Certificate_Nm, OrderID) VALUES ('Z', "
          "'走查证件', 99)"}});
    // Counts purchases; seedPurchase leaves one.
    const auto purchased = [] {
        return db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_PrivateTeach")).toInt();
    };
    paths.push_back({QStringLiteral("私教购买 保存"),
                     QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         // A second purchase, for P2, brings the count to 2; the seed raises P2's
                         // balance to 5000 to pay for it.
                         orderdesk::PurchaseInput in = test::purchase(QStringLiteral("P2"), 120, 2);
                         in.right =
                             WriteRight::ofAction(QStringLiteral("私教购买"), TBasePage_frm::Save);
                         changeRights();
                         tellOutcome(orderdesk::PurchasePrivateTeach(in));
                     },
                     [purchased] { return purchased() == 2; },
                     [] {
                         seedPurchase();
                         db::execute("UPDATE HY_Member SET CardYuE = 5000 WHERE CardCode = 'P2'");
                     },
                     {"DELETE FROM SY_PrivateTeach WHERE CardCode = 'P2'"}});
    paths.push_back(
        {QStringLiteral("私教购买 删除"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(orderdesk::DeletePurchase(
                 db::scalar(QStringLiteral("SELECT vouCode FROM SY_PrivateTeach")).toString(),
                 QStringLiteral("01"),
                 WriteRight::ofAction(QStringLiteral("私教购买"), TBasePage_frm::Delete)));
         },
         [purchased] { return purchased() == 0; },
         [] {
             seedPurchase();
             // The seeded purchase is copied into Zz_Purchase so the reset can put it back after a
             // delete.
             db::execute("CREATE TABLE Zz_Purchase AS SELECT * FROM SY_PrivateTeach");
         },
         {"DELETE FROM SY_PrivateTeach", "INSERT INTO SY_PrivateTeach SELECT * FROM Zz_Purchase",
          "UPDATE HY_Member SET CardJiFen = 5000 WHERE CardCode = 'P1'"}});
    paths.push_back(
        {QStringLiteral("私教消费 删除"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             // The consumption to delete is read from the copy taken at seeding.
             tellOutcome(orderdesk::DeleteConsumption(
                 db::scalar(QStringLiteral("SELECT vouCode FROM Zz_Consumption")).toString(),
                 WriteRight::ofAction(QStringLiteral("私教消费"), TBasePage_frm::Delete)));
         },
         [] { return !exists(QStringLiteral("SELECT 1 FROM SY_PrivateTeachXF")); },
         [] {
             // The seed records one hour of consumption, which must succeed, and keeps copies of
             // both tables for the reset.
             seedPurchase();
             orderdesk::ConsumptionInput in;
             in.CardCode = QStringLiteral("P1");
             in.sjvouCode =
                 db::scalar(QStringLiteral("SELECT vouCode FROM SY_PrivateTeach")).toString();
             in.hours = 1;
             in.MC_NM = QStringLiteral("WS1");
             in.BanCiCode = QStringLiteral("01");
             const orderdesk::ConsumptionResult used = orderdesk::ConsumePrivateTeach(in);
             QVERIFY2(used.ok(), qPrintable(used.message()));
             db::execute("CREATE TABLE Zz_Consumption AS SELECT * FROM SY_PrivateTeachXF");
             db::execute("CREATE TABLE Zz_Used AS SELECT * FROM SY_PrivateTeach");
         },
         {"DELETE FROM SY_PrivateTeachXF",
          "INSERT INTO SY_PrivateTeachXF SELECT * FROM Zz_Consumption",
          "DELETE FROM SY_PrivateTeach", "INSERT INTO SY_PrivateTeach SELECT * FROM Zz_Used"}});
    // Booking CD1 of V1 with status '0'; the cancel is stored once a booking has status '2'.
    const QStringList booked = {
        "DELETE FROM SY_ChangDiOrder",
        "INSERT INTO SY_ChangDiOrder (vouCode, vouDate, ChangDiCode, Status, OrderClient, Phone, "
        "CardCode, BegDateTime, EndDateTime, Memo, QxUser) VALUES ('CD1', '2026-12-12', 'V1', "
        "'0', '张三', '139', '', '2026-12-20 10:00:00', '2026-12-20 11:00:00', '', '')"};
    paths.push_back(
        {QStringLiteral("场地预订 取消预订"), QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             changeRights();
             tellOutcome(frontdesk::cancelBooking(
                 QStringLiteral("CD1"), QStringLiteral("V1"), QStringLiteral("UL"),
                 WriteRight::ofAction(QStringLiteral("场地预订"), TBasePage_frm::Delete)));
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM SY_ChangDiOrder WHERE Status = '2'")); },
         [] { test::seedVenues(1); }, booked});
}

// Seeds the test database, then keeps a copy of each listed table as seeded (Zz_<table>).
std::function<void()> seedAndCopy(std::function<void()> seed, const QStringList& tables) {
    // Returns a seed for SavePath: it runs the given seed, if any, then copies each table, so
    // HR_perch goes into Zz_HR_perch. The copies hold the seeded state, since a seed runs once per
    // fresh database.
    return [seed, tables] {
        if (seed)
            seed();
        for (const QString& t : tables)
            db::execute(QStringLiteral("CREATE TABLE Zz_%1 AS SELECT * FROM %1").arg(t));
    };
}

// Puts each of `tables` back as its copy holds it.
QStringList restoreCopies(const QStringList& tables) {
    // For HR_perch it yields DELETE FROM HR_perch then INSERT INTO HR_perch SELECT * FROM
    // Zz_HR_perch; the copies must exist, so it pairs with seedAndCopy over the same tables.
    QStringList sql;
    for (const QString& t : tables)
        sql << QStringLiteral("DELETE FROM %1").arg(t)
            << QStringLiteral("INSERT INTO %1 SELECT * FROM Zz_%1").arg(t);
    return sql;
}

// The business day that the clocks of the question paths fix.
const QDate kQuestionDay(2026, 3, 5);

// Staff 0001 (serving, 0101), 0002 (dismissed) and 0003 (dismissed, blacklisted), with a change
// of 0001 to 0102, a dismissal of 0001 and a leave of 0001, none audited.
void seedStaffDocuments() {
    test::seedStaffSetting();
    test::addStaff({QStringLiteral("0001")});
    test::addStaff({QStringLiteral("0002"), QStringLiteral("李四"), QStringLiteral("0102"),
                    QStringLiteral("01"), QStringLiteral("02"), QDate(2026, 3, 1)});
    test::addStaff({QStringLiteral("0003"), QStringLiteral("王五"), QStringLiteral("0102"),
                    QStringLiteral("01"), QStringLiteral("02"), QDate(2026, 3, 1),
                    QStringLiteral("y")});
    // The three documents of 0001 all lack an audit user; each audit path sets one.
    db::execute("INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, secCode2, pnlTypeCode1, "
                "pnlTypeCode2, zwCode1, zwCode2) VALUES ('2026-03-02', '0001', '01', '0101', "
                "'0102', '01', '02', '01', '02')");
    db::execute("INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-02', '0001', '01')");
    db::execute("INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, "
                "lvEndDate) VALUES ('2026-03-02', '0001', '01', '1', '2026-03-02', '2026-03-03')");
}
// Tables copied after seeding and restored before each row of the staff paths.
const QStringList kStaffTables = {"HR_Personnel", "HR_perch", "HR_perdi", "HR_perleave"};

// The audit of 0001's document on a personnel document page, answered while the rights change.
template <class Page> void auditStaffDocument(const std::function<void()>& changeRights) {
    // The leave page opens on the leaves of today.
    FixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    // The clock fixed above lives until the function returns, so the page opens and audits on that
    // day.
    Page page;
    QVERIFY(test::showActive(page));
    // Selects 0001's document; the rights change while the audit's question waits.
    QVERIFY(test::moveTo(page.MainData, QStringLiteral("pnl"), QStringLiteral("0001")));
    changeRightsAtTheQuestion(changeRights, [&page] { page.actShenHe->trigger(); });
}

// With HR_perdi and diDate, for one, it asks for 0001's dismissal on the seeded day with a
// non-empty shUser.
bool staffDocumentAudited(const char* table, const char* dateColumn) {
    return exists(QStringLiteral("SELECT 1 FROM %1 WHERE pnl = '0001' AND %2 = '2026-03-02' "
                                 "AND COALESCE(shUser, '') <> ''")
                      .arg(QLatin1String(table), QLatin1String(dateColumn)));
}

// 人事档案's 列黑名单 (审核) or 消黑名单 (反审) of `pnl`, every staff member listed.
void blacklistAction(const QString& pnl, bool put, const std::function<void()>& changeRights) {
    staff::THR_Personfrm page;
    QVERIFY(test::showActive(page));
    // Index 0 of both filters lists everyone, which is needed because 0002 and 0003 are dismissed;
    // actOKExecute then runs the query again.
    page.queryPanel->list(QStringLiteral("是否在职"))->setCurrentIndex(0);
    page.queryPanel->list(QStringLiteral("是否黑名单"))->setCurrentIndex(0);
    page.actOKExecute();
    QVERIFY(test::moveTo(page.MainData, QStringLiteral("pnl"), pnl));
    // put chooses ShenHe to put the member on the list and FanShen to take them off.
    changeRightsAtTheQuestion(
        changeRights, [&page, put] { (put ? page.actShenHe : page.actFanShen)->trigger(); });
}

// Receipt PI1 of today (5 March 2026) with its line, A001 4 at 2.50, not audited.
void seedReceipt() {
    test::seedStock();
    test::addDocument(QStringLiteral("PI1"), QStringLiteral("E1"), kQuestionDay,
                      {{QStringLiteral("A001"), 4, 2.5}});
}
// Removes the stock and moves an audit made and clears PI1's audit, so every row starts from an
// unaudited receipt.
const QStringList kReceiptReset = {"DELETE FROM Sp_stock", "DELETE FROM Sp_StockMove",
                                   "UPDATE Sp_mio SET shUser = NULL, shdate = NULL"};

bool receiptAudited() {
    return exists(QStringLiteral(
        "SELECT 1 FROM Sp_mio WHERE vouCode = 'PI1' AND COALESCE(shUser, '') <> ''"));
}

// 采购入库's 审核 (or 反审 of the receipt audited first) of PI1.
void auditReceipt(bool audit, const std::function<void()>& changeRights) {
    FixedClock clock(QDateTime(kQuestionDay, QTime(10, 0)));
    // The reversing path first audits PI1 as admin through the operation, so the page has an
    // audited receipt to reverse; this runs on each row, after the reset cleared the audit.
    if (!audit) {
        const stock::StockAnswer done = stock::auditStockDocument(
            QStringLiteral("PI1"), QStringLiteral("admin"), stock::AuditMode::Audit);
        QVERIFY2(done.ok(), qPrintable(done.text()));
    }
    stock::TSp_CGRKfrm page;
    QVERIFY(test::showActive(page));
    QVERIFY(test::moveTo(page.MainData, QStringLiteral("vouCode"), QStringLiteral("PI1")));
    // The document grid takes the focus before the audit action is triggered.
    page.cxgrd1->setFocus();
    changeRightsAtTheQuestion(
        changeRights, [&page, audit] { (audit ? page.actShenHe : page.actFanShen)->trigger(); });
}

// Card A's leave of 2 to 11 March 2026, approved by UL when `approved`.
QStringList memberLeaveReset(bool approved) {
    // approved puts 'UL' or NULL into shUser, and the card's end date is put back as well.
    return {"DELETE FROM HY_Cardleave",
            QStringLiteral("INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, "
                           "MemberType, shUser, CreateUser) VALUES ('2026-03-01', 'A', "
                           "'2026-03-02', '2026-03-11', '1', %1, 'UL')")
                .arg(approved ? QStringLiteral("'UL'") : QStringLiteral("NULL")),
            "UPDATE HY_Member SET CardEndDate = '2027-12-31'"};
}

void memberLeaveAction(bool approve, const std::function<void()>& changeRights) {
    FixedClock clock(QDateTime(kQuestionDay, QTime(10, 0)));
    members::THY_leavefrm page;
    QVERIFY(test::showActive(page));
    QVERIFY(test::moveTo(page.MainData, QStringLiteral("CardCode"), QStringLiteral("A")));
    // The leave grid takes the focus before the approval action is triggered.
    page.DataGridDBTableView2->setFocus();
    changeRightsAtTheQuestion(changeRights, [&page, approve] {
        (approve ? page.actShenHe : page.actFanShen)->trigger();
    });
}

bool memberLeaveApproved() {
    return exists(QStringLiteral(
        "SELECT 1 FROM HY_Cardleave WHERE CardCode = 'A' AND COALESCE(shUser, '') <> ''"));
}

// Role R3, given to nobody, with its screen rights.
const QStringList kSpareRole = {
    "DELETE FROM SYS_PRIVILEGES WHERE SR_ID = 'R3'", "DELETE FROM Sys_Roles WHERE SR_ID = 'R3'",
    "INSERT INTO Sys_Roles (SR_ID, SR_NM, isDisabled) VALUES ('R3', '临时', 'n')",
    "INSERT INTO SYS_PRIVILEGES (SR_ID, MK_ID, MN_ID, Pri_Open) SELECT 'R3', SUBSTR(MN_ID, 1, "
    "3), MN_ID, '1' FROM Sys_Menu"};

bool spareRoleGone() {
    // The role and its rights go together, or neither does.
    const bool role = exists(QStringLiteral("SELECT 1 FROM Sys_Roles WHERE SR_ID = 'R3'"));
    const bool rights = exists(QStringLiteral("SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = 'R3'"));
    return !role && !rights;
}

// The deletes and audits each page runs after its question, with the rights changed while the
// question waits: the operation of each asks the right of its action once more.
void addAuditAndDeletePaths(std::vector<SavePath>& paths) {
    paths.push_back(
        {QStringLiteral("采购入库 审核"), QStringLiteral("Pri_SH"),
         [](const std::function<void()>& changeRights) { auditReceipt(true, changeRights); },
         receiptAudited, seedReceipt, kReceiptReset});
    // The reverse audit is stored when PI1 no longer has an audit user.
    paths.push_back(
        {QStringLiteral("采购入库 反审核"), QStringLiteral("Pri_FSH"),
         [](const std::function<void()>& changeRights) { auditReceipt(false, changeRights); },
         [] { return !receiptAudited(); }, seedReceipt, kReceiptReset});

    // One seed and one reset serve all five staff paths; each path still gets its own database,
    // since a fresh one is made whenever the path index changes.
    const auto staffSeed = seedAndCopy(seedStaffDocuments, kStaffTables);
    const QStringList staffReset = restoreCopies(kStaffTables);
    paths.push_back({QStringLiteral("人事异动 审核"), QStringLiteral("Pri_SH"),
                     auditStaffDocument<staff::THR_perchfrm>,
                     [] { return staffDocumentAudited("HR_perch", "chDate"); }, staffSeed,
                     staffReset});
    paths.push_back({QStringLiteral("员工离职 审核"), QStringLiteral("Pri_SH"),
                     auditStaffDocument<staff::THR_dimissfrm>,
                     [] { return staffDocumentAudited("HR_perdi", "diDate"); }, staffSeed,
                     staffReset});
    paths.push_back({QStringLiteral("员工请假 审核"), QStringLiteral("Pri_SH"),
                     auditStaffDocument<staff::THR_leavefrm>,
                     [] { return staffDocumentAudited("HR_perleave", "lvDate"); }, staffSeed,
                     staffReset});
    paths.push_back({QStringLiteral("人事档案 黑名单"), QStringLiteral("Pri_SH"),
                     [](const std::function<void()>& changeRights) {
                         blacklistAction(QStringLiteral("0002"), true, changeRights);
                     },
                     [] {
                         return test::staffValue(QStringLiteral("0002"),
                                                 QStringLiteral("isBlacklist")) == "y";
                     },
                     staffSeed, staffReset});
    paths.push_back({QStringLiteral("人事档案 取消黑名单"), QStringLiteral("Pri_FSH"),
                     [](const std::function<void()>& changeRights) {
                         blacklistAction(QStringLiteral("0003"), false, changeRights);
                     },
                     [] {
                         return test::staffValue(QStringLiteral("0003"),
                                                 QStringLiteral("isBlacklist")) == "n";
                     },
                     staffSeed, staffReset});

    // The approval starts from an unapproved leave and the reversal from an approved one, chosen
    // through memberLeaveReset.
    paths.push_back(
        {QStringLiteral("会员请假 审核"), QStringLiteral("Pri_SH"),
         [](const std::function<void()>& changeRights) { memberLeaveAction(true, changeRights); },
         memberLeaveApproved, seedCards, memberLeaveReset(false)});
    paths.push_back(
        {QStringLiteral("会员请假 反审核"), QStringLiteral("Pri_FSH"),
         [](const std::function<void()>& changeRights) { memberLeaveAction(false, changeRights); },
         [] { return !memberLeaveApproved(); }, seedCards, memberLeaveReset(true)});

    const QStringList memberTables = {"HY_Member"};
    // Deletes card B; HY_Member is copied at seeding and restored before each row.
    paths.push_back(
        {QStringLiteral("储值卡会员 删除"), QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             members::THY_Memberfrm page(QStringLiteral("1"), QStringLiteral("储值卡会员"));
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("CardCode"), QStringLiteral("B")));
             changeRightsAtTheQuestion(changeRights, [&page] { page.actDelete->trigger(); });
         },
         [] { return !exists(QStringLiteral("SELECT 1 FROM HY_Member WHERE CardCode = 'B'")); },
         seedAndCopy(seedCards, memberTables), restoreCopies(memberTables)});

    // R3 is recreated with its rights before every row; standRights does not touch it.
    paths.push_back(
        {QStringLiteral("群组资料 删除"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_QunZQuanXfrm page;
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("SR_ID"), QStringLiteral("R3")));
             changeRightsAtTheQuestion(changeRights, [&page] { page.actDelete->trigger(); });
         },
         spareRoleGone,
         {},
         kSpareRole});
    paths.push_back(
        {QStringLiteral("群组资料 对话框 删除"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_QunZQuanXfrm page;
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("SR_ID"), QStringLiteral("R3")));
             admin::TSys_QunZQuanXDlg dialog(&page);
             openOver(dialog, page);
             changeRightsAtTheQuestion(changeRights, [&dialog] { dialog.actDelete->trigger(); });
         },
         spareRoleGone,
         {},
         kSpareRole});
    // No reset is needed: standRights recreates U2 before each row.
    paths.push_back(
        {QStringLiteral("用户资料 对话框 删除"), QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_YongHQuanXfrm page;
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("SU_ID"), QStringLiteral("U2")));
             admin::TSys_YongHQuanXDlg dialog(&page);
             openOver(dialog, page);
             changeRightsAtTheQuestion(changeRights, [&dialog] { dialog.actDelete->trigger(); });
         },
         [] { return !exists(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_ID = 'U2'")); }});
    paths.push_back(
        {QStringLiteral("通用信息设置 删除"),
         QStringLiteral("Pri_Del"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_TongYongfrm page;
             QVERIFY(test::showActive(page));
             admin::TSys_HotelHintDlg dialog(&page);
             openOver(dialog, page, QString());
             QVERIFY(
                 test::moveTo(dialog.EditQuery, QStringLiteral("Hint_ID"), QStringLiteral("2")));
             changeRightsAtTheQuestion(changeRights, [&dialog] { dialog.actDelete->trigger(); });
         },
         [] { return !exists(QStringLiteral("SELECT 1 FROM sys_TongYongHint WHERE Hint_ID = 2")); },
         {},
         {"DELETE FROM sys_TongYongHint", "INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, "
                                          "Hint_Memo) VALUES (1, '须知', ''), (2, '公告', '')"}});
    // The reset recreates report 09 for 班次资料's menu, and the dialog must show it before the
    // delete.
    paths.push_back(
        {QStringLiteral("报表 删除"),
         QStringLiteral("Pri_Design"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_BanCiZLfrm page;
             QVERIFY(test::showActive(page));
             report::TPub_RptAddDlg dialog(&page);
             dialog.CallerForm = &page;
             dialog.MenuName = page.caption();
             dialog.show();
             QCOMPARE(dialog.edtCode->text(), QStringLiteral("09"));
             changeRightsAtTheQuestion(changeRights, [&dialog] { dialog.actDelete->trigger(); });
         },
         [] { return !exists(QStringLiteral("SELECT 1 FROM Sys_Report WHERE RptCode = '09'")); },
         {},
         {"DELETE FROM Sys_Report WHERE RptCode = '09'",
          "INSERT INTO Sys_Report (MN_ID, RptCode, RptName, isDefault) SELECT MN_ID, '09', "
          "'班次表', 'n' FROM Sys_Menu WHERE MN_Name = '班次资料'"}});
}

// Every way to a stored row of the dialogs and pages that write.
std::vector<SavePath> savePaths() {
    // The order built here gives each path its index, and it stays the same on every call.
    std::vector<SavePath> paths;
    paths.push_back(billRulePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    // The shortcut reaches the dialog only while it is the active window, so it is activated and
    // awaited before Ctrl+S is pressed.
    paths.push_back(billRulePath(QStringLiteral("Ctrl+S"), [](auto& d) {
        d.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.edtBillName->setFocus();
        QTest::keyClick(d.edtBillName, Qt::Key_S, Qt::ControlModifier);
    }));
    paths.push_back(
        billRulePath(QStringLiteral("关闭 → 是"), [](auto& d) { d.actClose->trigger(); }));
    paths.push_back(billRulePath(QStringLiteral("Esc → 是"),
                                 [](auto& d) { QTest::keyClick(d.edtBillName, Qt::Key_Escape); }));

    // standRights recreates U2 under its name each row, so no reset is needed.
    paths.push_back(
        {QStringLiteral("用户资料 保存"), QStringLiteral("Pri_Save"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_YongHQuanXfrm page;
             QVERIFY(test::showActive(page));
             QVERIFY(test::moveTo(page.MainData, QStringLiteral("SU_ID"), QStringLiteral("U2")));
             admin::TSys_YongHQuanXDlg dialog(&page);
             openOver(dialog, page);
             dialog.edtName->setText(QStringLiteral("李库管"));
             changeRights();
             dialog.actSave->trigger();
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM Sys_user WHERE SU_NM = '李库管'")); }});

    paths.push_back(rolePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    // 权限分配 stores the pending role before it opens the rights (closed at once here).
    paths.push_back(rolePath(QStringLiteral("权限分配"), [](auto& d) {
        test::modalOpenedBy([&d] { d.btnSetPriv->click(); });
    }));

    // R2 holds no privileges after standRights, so any Pri_Open of '1' for R2 was stored by this
    // row; column 1 of row 0 is the open flag of the first menu of module 0.
    paths.push_back({QStringLiteral("权限分配 保存"), QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         admin::TSys_QunZQuanXfrm page;
                         QVERIFY(test::showActive(page));
                         admin::TSys_SystemConfigfrm dialog(&page);
                         dialog.RoleID = QStringLiteral("R2");
                         dialog.RoleName = QStringLiteral("后勤");
                         dialog.show();
                         dialog.selectModule(0);
                         QAbstractItemModel* model = dialog.grdPriv->model();
                         QVERIFY(model->rowCount() > 0);
                         model->setData(model->index(0, 1), Qt::Checked, Qt::CheckStateRole);
                         changeRights();
                         dialog.btnOK->click();
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM SYS_PRIVILEGES WHERE SR_ID = 'R2' AND Pri_Open = '1'"));
                     }});

    paths.push_back(noticePagePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    // A grid row left is posted, as a click on another row does.
    paths.push_back(noticePagePath(QStringLiteral("换行"), [](auto& d) {
        // Moving to hint 2 posts row 1; when the post is refused the move fails and the row stays
        // in edit, which the check accepts as well.
        QVERIFY(test::moveTo(d.EditQuery, QStringLiteral("Hint_ID"), QStringLiteral("2")) ||
                d.EditQuery->isEditing());
    }));

    paths.push_back({QStringLiteral("通用信息 保存"),
                     QStringLiteral("Pri_Save"),
                     [](const std::function<void()>& changeRights) {
                         admin::TSys_TongYongfrm page;
                         QVERIFY(test::showActive(page));
                         // Hint 1's memo is edited on the page itself; the reset gives it the text
                         // 旧文.
                         QVERIFY(page.memoOf(1));
                         page.memoOf(1)->setPlainText(QStringLiteral("新文"));
                         changeRights();
                         page.dxbtnSave->click();
                     },
                     [] {
                         return exists(QStringLiteral(
                             "SELECT 1 FROM sys_TongYongHint WHERE Hint_Memo = '新文'"));
                     },
                     {},
                     {"DELETE FROM sys_TongYongHint",
                      "INSERT INTO sys_TongYongHint (Hint_ID, Hint_Nm, Hint_Memo) VALUES (1, "
                      "'须知', '旧文')"}});

    paths.push_back(
        specialPricePath(QStringLiteral("保存"), [](auto& d) { d.actSave->trigger(); }));
    paths.push_back(specialPricePath(QStringLiteral("换行"), [](auto& d) {
        QVERIFY(test::moveTo(d.dataSet(), QStringLiteral("StartTime"), QStringLiteral("13:00")) ||
                d.dataSet()->isEditing());
    }));

    paths.push_back(
        {QStringLiteral("报表 保存"),
         QStringLiteral("Pri_Design"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_BanCiZLfrm page;
             QVERIFY(test::showActive(page));
             report::TPub_RptAddDlg dialog(&page);
             dialog.CallerForm = &page;
             dialog.MenuName = page.caption();
             dialog.show();
             // A new report is begun, given code 09 and saved after the rights change; the reset
             // deletes 09.
             dialog.actInsetExecute();
             dialog.edtCode->setText(QStringLiteral("09"));
             dialog.edtName->setText(QStringLiteral("班次表"));
             changeRights();
             dialog.actSaveExecute();
         },
         [] { return exists(QStringLiteral("SELECT 1 FROM Sys_Report WHERE RptCode = '09'")); },
         {},
         {"DELETE FROM Sys_Report WHERE RptCode = '09'"}});

    // A setup page's row stored by its 保存, and by leaving it for another row.
    paths.push_back(shiftPath(QStringLiteral("保存"), [](auto& page) { page.actSave->trigger(); }));
    paths.push_back(shiftPath(QStringLiteral("换行"), [](auto& page) {
        framework::DataSet* rows = page.MainData;
        // Moves to the other of the first two rows, which posts the edited one; a refused post
        // leaves the row in edit, which the check also accepts.
        QVERIFY(rows->moveTo(rows->currentRow() == 0 ? 1 : 0) || rows->isEditing());
    }));
    // A work page with its own editable grids (系统基础资料): a row left is stored too.
    paths.push_back(
        {QStringLiteral("系统基础资料 换行"),
         QStringLiteral("Pri_Save"),
         [](const std::function<void()>& changeRights) {
             admin::TSys_JiChuZLfrm page;
             QVERIFY(test::showActive(page));
             framework::DataSet* rows = page.MainData;
             QVERIFY(rows->rowCount() > 1);
             page.gridOfList(rows)->setFocus();
             page.actEdit->trigger();
             QVERIFY(rows->isEditing());
             rows->setValue(QStringLiteral("Certificate_Nm"), QStringLiteral("改过的证件"));
             changeRights();
             // Leaving the row is the write; a refusal keeps the row in edit, so the check accepts
             // either result.
             QVERIFY(rows->moveTo(rows->currentRow() == 0 ? 1 : 0) || rows->isEditing());
         },
         [] {
             return exists(QStringLiteral(
                 "SELECT 1 FROM sys_certificate WHERE Certificate_Nm = '改过的证件'"));
         },
         {},
         {"UPDATE sys_certificate SET Certificate_Nm = '证件' WHERE Certificate_Nm = "
          "'改过的证件'"}});
    // The grouped paths follow the single ones, so their indices come after them.
    addCardPaths(paths);
    addDeskPaths(paths);
    addStockPaths(paths);
    addOrderDeskPaths(paths);
    addVenueAndTrainerPaths(paths);
    addDeskOperationPaths(paths);
    addCheckoutOperationPaths(paths);
    addQuestionedPagePaths(paths);
    addAuditAndDeletePaths(paths);
    return paths;
}

} // namespace

// Every action that writes asks the rights at the moment it writes: a clerk whose standing
// changed after the screen was opened is refused with the rights message and nothing is
// stored, whichever way the write is reached; with the rights standing, each way stores.
class TstSaveRights : public QObject {
    Q_OBJECT

    // The database of the path the last row ran, with its data module: the rows of one path
    // share them.
    std::unique_ptr<test::TestDatabase> fixture_;
    std::unique_ptr<TPubDM> dm_;
    // -1 before any row, so the first row always builds a database.
    int fixturePath_ = -1;

    // Leaves both pointers empty; the next row that needs a database builds both again.
    void dropFixture() {
        dm_.reset(); // closes the connection before the database goes
        fixture_.reset();
    }

private slots:
    // Drops the last path's module and database after the last row.
    void cleanupTestCase() { dropFixture(); }

    void everySaveAsksTheRightsNow_data() {
        QTest::addColumn<int>("path");
        QTest::addColumn<bool>("superUser"); // the clerk's standing when the screen opens
        QTest::addColumn<QString>("change"); // "withdraw": the path's own right withdrawn
        QTest::addColumn<bool>("refused");
        // One change of standing: superUser is how UL starts, sql runs while the screen is open,
        // and refused is the outcome expected.
        struct Change {
            const char* name;
            bool superUser;
            const char* sql;
            bool refused;
        };
        // The two rows where rights stand must store; each of the other six takes UL's standing
        // away in one way and must be refused.
        const Change changes[] = {
            {"rights stand", false, "", false},
            {"super user, rights stand", true, "", false},
            {"user disabled", false, "UPDATE Sys_user SET isDisabled = 'y' WHERE SU_ID = 'UL'",
             true},
            {"user's role disabled", false,
             "UPDATE Sys_Roles SET isDisabled = 'y' WHERE SR_ID = 'R1'", true},
            {"user moved to a role without the right", false,
             "UPDATE Sys_user SET SR_ID = 'R0' WHERE SU_ID = 'UL'", true},
            {"user's role deleted", false, "DELETE FROM Sys_Roles WHERE SR_ID = 'R1'", true},
            {"right withdrawn", false, "withdraw", true},
            {"super-user flag cleared", true, "UPDATE Sys_user SET SU_ST = 'n' WHERE SU_ID = 'UL'",
             true},
        };
        // Paths outer, changes inner, so the eight rows of a path run one after another and share
        // its database; a row name reads, for one, 单据规则 保存 / user disabled.
        const std::vector<SavePath> paths = savePaths();
        for (int p = 0; p < int(paths.size()); ++p)
            for (const Change& c : changes)
                QTest::addRow("%s / %s", qPrintable(paths[size_t(p)].name), c.name)
                    << p << c.superUser << QString::fromUtf8(c.sql) << c.refused;
    }

    void everySaveAsksTheRightsNow() {
        QFETCH(int, path);
        QFETCH(bool, superUser);
        QFETCH(QString, change);
        QFETCH(bool, refused);
        // The paths are built anew for each row and the one at the row's index is taken.
        const SavePath savePath = savePaths()[size_t(path)];
        // A new database and module are made only when the row's path differs from the last row's;
        // the seed then runs once on them.
        if (fixturePath_ != path) {
            dropFixture();
            fixture_ = std::make_unique<test::TestDatabase>();
            dm_ = std::make_unique<TPubDM>();
            fixturePath_ = path;
            if (savePath.seed)
                savePath.seed();
        }
        // One commit for the whole restore: each statement of its own would wait for the disk.
        const QStringList& reset = savePath.reset;
        db::runOperation([superUser, &reset] {
            standRights(superUser);
            for (const QString& sql : reset)
                db::execute(sql);
        });
        // Parameters are reloaded after the restore and UL logs in with its standing as restored,
        // before any screen opens.
        dm_->reloadParameter();
        QVERIFY(dm_->openLogin(QStringLiteral("UL")));
        ScriptedMessages msgs; // every question answered 是
        // The role's right withdrawn: a page right in SYS_PRIVILEGES, a function right in the
        // role's row.
        if (change == QLatin1String("withdraw"))
            change = (savePath.right.startsWith(QLatin1String("Pri_"))
                          ? QStringLiteral("UPDATE SYS_PRIVILEGES SET %1 = '0' WHERE SR_ID = 'R1'")
                          : QStringLiteral("UPDATE Sys_Roles SET %1 = 'n' WHERE SR_ID = 'R1'"))
                         .arg(savePath.right);
        // The change runs while the path's screen is open, and the messages shown before it are
        // dropped, so only the write's outcome counts; for the deposit path, withdraw has become
        // UPDATE Sys_Roles SET isShouYaJin = 'n' WHERE SR_ID = 'R1'.
        savePath.run([&msgs, &change] {
            if (!change.isEmpty())
                db::execute(change);
            msgs.clear();
        });
        const QStringList shown = msgs.texts();
        const QString said = shown.join(QStringLiteral(" | "));
        // Stored must be the opposite of refused; on failure the shown texts, joined by " | ", are
        // the message.
        QVERIFY2(savePath.stored() == !refused, qPrintable(said));
        // The checkout's own refusal is the rights text without its exclamation mark.
        const bool rightsRefusal =
            shown.contains(noRightText()) || shown.contains(noRightText().chopped(1));
        QVERIFY2(rightsRefusal == refused, qPrintable(said));
        // A refusal must not also report a successful save.
        if (refused)
            QVERIFY2(!shown.contains(savedText()), qPrintable(said));
    }
};

QTEST_MAIN(TstSaveRights)
#include "tst_save_rights.moc"
