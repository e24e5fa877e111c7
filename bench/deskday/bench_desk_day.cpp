// A day at the front desk through the program's own pages (offscreen), at club scale: the
// member page and a member found on it by card, the admission of a member by card with a
// wristband, the order desk and the ordering dialog with two items ordered by mnemonic, the
// checkout dialog opened and committed, and the shift hand-over report. Each step's first run
// and the median of the later ones (warm) are printed against their goals (0.2 s first, 0.1 s
// warm); a line ending in SLOW missed it. The history holds the members' card ledger rows and
// past checkouts imported with one checkout time, as a migration from another system leaves
// them. Any step that is refused, or that does not leave what it should in the database,
// ends the bench with a non-zero exit code.
// A new SQLite database in a temporary folder (or the file VADU_BENCH_SQLITE names, kept), or
// PostgreSQL when VADU_BENCH_PG names a database as host:port/database (VADU_BENCH_PG_USER,
// VADU_BENCH_PG_PASSWORD). Arguments: members (default 100000), repetitions (default 7).
#include "db/Database.h"
#include "db/Dialect.h"
#include "db/LocalConfig.h"
#include "db/Sql.h"
#include "db/Transaction.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "frontdesk/pages/TSY_KRRC.h"
#include "members/pages/MemberQueryPanel.h"
#include "members/pages/THY_Memberfrm.h"
#include "orderdesk/checkout/CheckoutPaymentGrid.h"
#include "orderdesk/checkout/TSY_ItemJZDlg.h"
#include "orderdesk/openbills/TSY_XDJZ.h"
#include "orderdesk/ordering/TSY_ItemXDDlg.h"
#include "reports/pages/TRpt_SYJBfrm.h"
#include "shell/ScreenCatalogue.h"
#include "shell/mainwindow/TMain_frm.h"
#include "support/BenchDatabase.h"
#include "support/SeriesFill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace vadu;

namespace {

constexpr double kWarmGoalMs = 100;
constexpr double kFirstGoalMs = 200;

QString cardOf(int i) {
    return QStringLiteral("C%1").arg(i, 8, 10, QLatin1Char('0'));
}

void generate(int members) {
    const bench::SeriesFill fill;
    const QString card = QStringLiteral("'C' || ") + fill.padded(QStringLiteral("i"), 8);
    const QString memberOfRow =
        QStringLiteral("'C' || ") + fill.padded(QStringLiteral("i % :members"), 8);
    const bool sqlite = db::Database::dialect().isSqlite();
    const QVariantMap count{{QStringLiteral("members"), members}};
    db::Transaction tx;
    db::execute("INSERT INTO HY_CardType (CardTypeCode, CardTypeName, DiscountRate, OrderID) "
                "VALUES ('01', '九折卡', 0.9, 1)");
    db::execute("INSERT INTO Sp_ItemType (ItemTypeCode, ItemTypeName, OrderID) VALUES ('01', "
                "'饮料', 1)");
    db::execute("INSERT INTO Sp_Unit (UnitCode, UnitName, OrderID) VALUES ('01', '个', 1)");
    db::execute("INSERT INTO Sp_store (storeCode, storeName) VALUES ('S1', '前台仓')");
    db::execute("INSERT INTO Bas_ShouPaiType (ShouPaiTypeCode, ShouPaiTypeName) VALUES ('01', "
                "'男宾')");
    db::execute("INSERT INTO Bas_ShouPai (ShouPaiCode, ShouPaiTypeCode, ShouPaiName, Status) "
                "VALUES ('W01', '01', '1号手牌', 'KX')");
    // The two items ordered and a thousand others, their mnemonics spread over the alphabet.
    db::execute("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, "
                "UnitCode, price, isDiscount, isJRKC, isGive, isJiFen, isEditPrice, isHWF, "
                "isPriceRule) VALUES ('01', '1001', '矿泉水', 'KQS', '01', 10, 'y', 'n', 'y', "
                "'y', 'n', 'n', 'n'), ('01', '2001', '毛巾', 'MJ', '01', 20, 'y', 'y', 'y', 'y', "
                "'n', 'n', 'n')");
    fill("INSERT INTO Sp_ItemDetail (ItemTypeCode, ItemCode, ItemName, mnemonicCode, UnitCode, "
         "price, isDiscount, isJRKC, isGive, isJiFen, isEditPrice, isHWF, isPriceRule)",
         QStringLiteral("'01', 'G' || %1, '商品' || %1, 'Z' || %1, '01', 15, 'y', 'n', 'y', "
                        "'y', 'n', 'n', 'n'")
             .arg(fill.padded(QStringLiteral("i"), 4)),
         1000);
    // Towels on the desk store's shelf, enough for every checkout of the run.
    db::execute("INSERT INTO Sp_stock (ItemCode, storeCode, StoreSpaceCode, kcNumber, kcMoney, "
                "kcPrice) VALUES ('2001', 'S1', '', 100000, 800000, 8)");
    fill("INSERT INTO HY_Member (CardCode, ChipCode, MemberType, CardTypeCode, CardStatus, "
         "MemberName, Sex, CardYuE, CardJiFen, JiFenTotal, XFMoneyTotal, isOverdraft, Overdraft, "
         "CardEndDate, CreateDateTime)",
         card + QStringLiteral(", 'X' || ") + fill.padded(QStringLiteral("i"), 8) +
             QStringLiteral(", '1', '01', '1', '会员' || %1, '1', 100000, 0, 0, 0, 'n', 0, %2, %3")
                 .arg(fill.padded(QStringLiteral("i"), 8),
                      sqlite ? QStringLiteral("'2099-12-31'") : QStringLiteral("DATE '2099-12-31'"),
                      sqlite ? QStringLiteral("'2023-01-01 09:00:00'")
                             : QStringLiteral("TIMESTAMP '2023-01-01 09:00:00'")),
         members);
    // Two ledger rows per member over the last two years: a recharge and a payment.
    const QString ledgerDay = sqlite ? QStringLiteral("date('2024-01-01', '+' || (i % 700) || "
                                                      "' days')")
                                     : QStringLiteral("DATE '2024-01-01' + (i % 700)");
    fill("INSERT INTO HY_Cardio (vouCode, vouDate, bill_no, CardCode, MemberType, CardTypeCode, "
         "AddMoney, ZsMoney, AddShipFree, BanCiCode, CreateUser, CreateDateTime)",
         QStringLiteral("'L' || %1, %2, CASE WHEN i % 2 = 0 THEN 'CZ' ELSE 'XF' END, %3, '1', "
                        "'01', CASE WHEN i % 2 = 0 THEN 100 ELSE -50 END, 0, 0, '01', 'admin', %4")
             .arg(fill.padded(QStringLiteral("i"), 9), ledgerDay, memberOfRow,
                  sqlite ? ledgerDay + QStringLiteral(" || ' 10:00:00'")
                         : QStringLiteral("TIMESTAMP '2024-01-01 10:00:00' + (i % 700) * "
                                          "INTERVAL '1 day'")),
         members * 2, count);
    // Past checkouts brought over from the old system: every one with the import's time.
    const QString imported = sqlite ? QStringLiteral("'2023-06-30 00:00:00'")
                                    : QStringLiteral("TIMESTAMP '2023-06-30 00:00:00'");
    const int checkouts = std::max(1, members / 2);
    fill("INSERT INTO SY_CheckOrder (vouCode, opvouCode, vouDate, ItemMoney, ItemMoneyisGive, "
         "ItemDiscountMoney, HWFTotal, TotalMoney, TotalMoneyTotalDiscountMoney, LtGiveMoney, "
         "DiscountTotal, YaJiMoney, RealMoney, BanCiCode, CheckOutUser, CheckOutDateTime, "
         "isCheckOut)",
         QStringLiteral("'HJ' || %1, 'HK' || %1, %2, 60, 0, 0, 0, 60, 0, 0, 0, 0, 60, '01', "
                        "'admin', %2, 'y'")
             .arg(fill.padded(QStringLiteral("i"), 9), imported),
         checkouts);
    fill("INSERT INTO SY_CheckDetail (vouCode, CheckoutTypeCode, CheckoutMoney)",
         QStringLiteral("'HJ' || %1, 'Cash', 60").arg(fill.padded(QStringLiteral("i"), 9)),
         checkouts);
    tx.commit();
    QSqlQuery(db::Database::connection())
        .exec(sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
}

// A step's timings: its first run and the later ones.
struct Step {
    const char* name;
    std::vector<double> ms;
};

class DeskDay {
public:
    explicit DeskDay(int members) : members_(members) {}

    // Runs the day once for the member `i`; false when a step was refused.
    bool run(int i) {
        const QString card = cardOf(i);
        std::unique_ptr<members::THY_Memberfrm> memberPage;
        bool ok = true;
        ok = time("member page (first rows)",
                  [&] {
                      memberPage = std::make_unique<members::THY_Memberfrm>(
                          QStringLiteral("1"), QStringLiteral("储值卡会员"));
                      memberPage->resize(1200, 800);
                      memberPage->show();
                      QCoreApplication::processEvents();
                      return expect(memberPage->MainData->rowCount() > 0,
                                    "the member page lists nobody");
                  }) &&
             ok;
        ok = time("find member by card",
                  [&] {
                      memberPage->queryPanel()->textEdit(QStringLiteral("CardCode"))->setText(card);
                      memberPage->actOKExecute();
                      return expect(memberPage->MainData->rowCount() == 1 &&
                                        memberPage->MainData->text(QStringLiteral("CardCode")) ==
                                            card,
                                    "the card was not found on the member page");
                  }) &&
             ok;
        memberPage.reset();

        if (!admission_) {
            admission_ = std::make_unique<frontdesk::TSY_KRRC>();
            admission_->promptInput = [](const QString&) {
                return std::optional<QString>(QStringLiteral("W01"));
            };
            admission_->resize(1200, 800);
            admission_->show();
            QCoreApplication::processEvents();
        }
        QString bill;
        ok = time("admission by card",
                  [&] {
                      admission_->edtCardCode->setText(card);
                      admission_->AdmitMemberByCard();
                      bill = db::scalar(
                                 QStringLiteral("SELECT vouCode FROM SY_OpenOrder WHERE CardCode = "
                                                ":c AND ShouPaiCode = 'W01' AND isCheckOut = 'n'"),
                                 {{QStringLiteral("c"), card}})
                                 .toString();
                      return expect(!bill.isEmpty(), "the member was not admitted");
                  }) &&
             ok;
        if (bill.isEmpty())
            return false;

        ok = time("order desk (open bills)",
                  [&] {
                      orderdesk::TSY_XDJZ desk;
                      desk.resize(1200, 800);
                      desk.show();
                      QCoreApplication::processEvents();
                      return expect(desk.MainData->locate(QStringLiteral("vouCode"), bill),
                                    "the open bill is not on the order desk");
                  }) &&
             ok;

        ok = time("ordering dialog open",
                  [&] {
                      ordering_ = std::make_unique<orderdesk::TSY_ItemXDDlg>();
                      ordering_->OrderVouCode = bill;
                      ordering_->show();
                      QCoreApplication::processEvents();
                      return true;
                  }) &&
             ok;
        for (const char* mnemonic : {"KQS", "MJ"}) {
            ok = time("order by mnemonic",
                      [&] {
                          ordering_->edtItemCode->setText(QString::fromLatin1(mnemonic));
                          ordering_->edtItemCodeButtonClick();
                          return true;
                      }) &&
                 ok;
        }
        ok = expect(db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_OrderDetail WHERE vouCode "
                                              "= :b"),
                               {{QStringLiteral("b"), bill}})
                            .toInt() == 2,
                    "the two items were not ordered") &&
             ok;
        ordering_.reset();

        std::unique_ptr<orderdesk::TSY_ItemJZDlg> checkout;
        ok = time("checkout dialog open",
                  [&] {
                      checkout = std::make_unique<orderdesk::TSY_ItemJZDlg>();
                      checkout->CheckVouCode = bill;
                      checkout->show();
                      QCoreApplication::processEvents();
                      return true;
                  }) &&
             ok;
        ok = time("checkout commit",
                  [&] {
                      return expect(checkout->CommitCheckout(), "the checkout was not committed");
                  }) &&
             ok;
        checkout.reset();
        ok = expect(db::scalar(QStringLiteral("SELECT COUNT(*) FROM SY_CheckOrder WHERE "
                                              "opvouCode = :b"),
                               {{QStringLiteral("b"), bill}})
                            .toInt() == 1,
                    "no checkout was written") &&
             ok;

        ok = time("shift hand-over report",
                  [&] {
                      reports::TRpt_SYJBfrm handover;
                      handover.resize(1200, 800);
                      handover.show();
                      QCoreApplication::processEvents();
                      handover.actOKExecute();
                      return expect(handover.MainData->number(QStringLiteral("Field80")) >= 27.0,
                                    "the hand-over misses the day's checkout");
                  }) &&
             ok;
        return ok;
    }

    // Prints each step's first run and the median of the later ones; false when one missed
    // its goal.
    bool print() const {
        bool met = true;
        std::printf("%-28s %10s %10s\n", "step", "first ms", "warm ms");
        for (const Step& s : steps_) {
            const double first = s.ms.front();
            std::vector<double> warm(s.ms.begin() + 1, s.ms.end());
            double median = first;
            if (!warm.empty()) {
                std::sort(warm.begin(), warm.end());
                median = warm[warm.size() / 2];
            }
            const bool slow = first > kFirstGoalMs || median > kWarmGoalMs;
            met = met && !slow;
            std::printf("%-28s %10.1f %10.1f%s\n", s.name, first, median, slow ? "  SLOW" : "");
        }
        return met;
    }

private:
    bool expect(bool what, const char* refusal) {
        if (!what) {
            std::fprintf(stderr, "refused: %s", refusal);
            if (!messages_.shown().empty())
                std::fprintf(stderr, " (%s)", qPrintable(messages_.lastText()));
            std::fprintf(stderr, "\n");
        }
        return what;
    }

    bool time(const char* name, const std::function<bool()>& step) {
        messages_.clear();
        QElapsedTimer t;
        t.start();
        const bool ok = step();
        const double ms = t.nsecsElapsed() / 1e6;
        auto it = std::find_if(steps_.begin(), steps_.end(),
                               [name](const Step& s) { return qstrcmp(s.name, name) == 0; });
        if (it == steps_.end())
            it = steps_.insert(steps_.end(), Step{name, {}});
        it->ms.push_back(ms);
        // A box shown by a step is a refusal the clerk would have seen.
        if (ok && !messages_.shown().empty()) {
            std::fprintf(stderr, "refused: %s showed \"%s\"\n", name,
                         qPrintable(messages_.lastText()));
            return false;
        }
        return ok;
    }

    int members_;
    ScriptedMessages messages_;
    std::vector<Step> steps_;
    std::unique_ptr<frontdesk::TSY_KRRC> admission_;
    std::unique_ptr<orderdesk::TSY_ItemXDDlg> ordering_;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int members = std::max(10, bench::intArgument(argc, argv, 1, 100000));
    const int reps = std::max(2, bench::intArgument(argc, argv, 2, 7));
    bench::BenchDatabase database;
    if (!database.isOpen())
        return 1;
    if (db::scalar(QStringLiteral("SELECT COUNT(*) FROM HY_Member")).toLongLong() == 0) {
        QElapsedTimer gen;
        gen.start();
        generate(members);
        std::printf("generated %d members, %d ledger rows, %d imported checkouts in %.0f ms\n",
                    members, members * 2, std::max(1, members / 2), gen.elapsed() * 1.0);
    }
    TPubDM dm;
    dm.openLogin(QStringLiteral("admin"));
    // This computer's workstation row, as the pages find it.
    db::insertLocalConfigIfMissing(GetMachineName());
    dm.openLocalConfig(GetMachineName());
    dm.setLocalConfigValue(QStringLiteral("storeCode"), QStringLiteral("S1"));
    dm.setLocalConfigValue(QStringLiteral("isDefaultCheckMoney"), QStringLiteral("y"));
    std::printf("-- %s, %d members\n", db::Database::dialect().isSqlite() ? "SQLite" : "PostgreSQL",
                members);

    // The program shows its main window after the login, before the clerk opens any page:
    // the first window's costs (fonts, style, icons) are paid there, not by the first page.
    shell::TMain_frm mainWindow(shell::ScreenCatalogue::instance());
    mainWindow.FormCreate();
    mainWindow.resize(1400, 900);
    mainWindow.show();
    QCoreApplication::processEvents();

    DeskDay day(members);
    bool refused = false;
    for (int r = 0; r < reps; ++r)
        refused = !day.run((r * 7919 + 13) % members) || refused;
    const bool met = day.print();
    if (refused) {
        std::printf("a step was refused\n");
        return 1;
    }
    if (!met)
        std::printf("a step missed its goal\n");
    return 0;
}
