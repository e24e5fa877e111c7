/*
 * Checks that a page still showing a document as unaudited refuses to edit-save or delete it once
 * another desk has audited it, and that the stored row and what the audit set stay unchanged. The
 * kinds() table holds one StaleKind per document type. Each entry carries its insert SQL, a page
 * factory, the other desk's audit, the change to type, a comparison query and the expected refusal
 * texts. The data function pairs each kind with edit and with delete. Each row seeds a fresh
 * database, opens the page, picks the row by date, audits behind the page's back, then triggers
 * the page actions with scripted message answers. A second test drives TableWriter directly to
 * show its answers follow the stored row.
 */
#include "db/DbError.h"
#include "db/Dialect.h"
#include "db/Sql.h"
#include "framework/Clock.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/TableWriter.h"
#include "framework/pages/TBase_WorkFrm.h"
#include "framework/refusal/Refusal.h"
#include "members/MemberFixtures.h"
#include "members/leave/MemberLeave.h"
#include "members/leave/THY_leavefrm.h"
#include "staff/StaffFixture.h"
#include "staff/documents/PersonnelProcedures.h"
#include "staff/documents/THR_dimissfrm.h"
#include "staff/documents/THR_leavefrm.h"
#include "staff/documents/THR_perchfrm.h"
#include "staff/documents/THR_repufrm.h"
#include "stock/stocktake/TSp_TakeStockfrm.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;

namespace stale_documents {

// The fixed clock day set in init(); every document date in the table falls before it.
const QDate kDeskDay(2026, 3, 10);

using Page = framework::TBase_WorkFrm;

// A document another desk audits while this desk's page still shows it unaudited.
struct StaleKind {
    const char* name;
    const char* insert;     // the document, unaudited
    const char* dateColumn; // the list's row is found by this date
    QDate date;
    // Builds a new page for each test row; the test owns it through the unique_ptr.
    std::function<std::unique_ptr<Page>()> open;
    // Runs without the page, so the page's loaded data goes stale; the returned text is compared
    // with auditAnswer.
    std::function<QString()> audit; // the other desk's audit, its answer
    const char* auditAnswer;
    std::function<void(framework::DataSet&)> change; // what the stale page types
    // Read once after the audit and again after the refused write; where it joins HR_Personnel or
    // HY_Member, the record the audit updated is checked too.
    const char* stored; // the stored row (and what it governs), as compared
    const char* editRefusal;
    const char* deleteRefusal;
};

// Audits staff 0001's document of `date` as user u1 with the flag "1", returning only the result's
// text.
QString auditPersonnel(staff::PersonnelProcedure procedure, const QDate& date) {
    return staff::runPersonnelProcedure(procedure, QStringLiteral("0001"), date,
                                        QStringLiteral("u1"), QStringLiteral("1"))
        .text();
}

// A template so the table can hold one factory per page class; the page is made with no parent, so
// the returned unique_ptr alone owns it.
template <class P> std::unique_ptr<Page> openPage() {
    return std::make_unique<P>(nullptr);
}

// Built once on first call; the data function and the test both index it by position, so entries
// must keep their order.
const std::vector<StaleKind>& kinds() {
    static const std::vector<StaleKind> all = {
        {"人事异动",
         "INSERT INTO HR_perch (chDate, pnl, chCode, secCode1, pnlTypeCode1, zwCode1, secCode2, "
         "pnlTypeCode2, zwCode2) VALUES ('2026-03-01', '0001', '01', '0101', '01', '01', '0102', "
         "'01', '01')",
         "chDate", QDate(2026, 3, 1), openPage<staff::THR_perchfrm>,
         [] { return auditPersonnel(staff::pro_perch, QDate(2026, 3, 1)); }, "审核成功!",
         [](framework::DataSet& ds) { ds.setValue(QStringLiteral("secCode2"), "010201"); },
         "SELECT a.secCode2, a.shUser, b.secCode FROM HR_perch a "
         "JOIN HR_Personnel b ON b.pnl = a.pnl",
         "已审核不能编辑", "已审核不能删除"},
        {"奖惩登记",
         "INSERT INTO HR_perrepu (rpDate, pnl, rpCode, rpMoney) VALUES ('2026-03-02', '0001', "
         "'01', 100)",
         "rpDate", QDate(2026, 3, 2), openPage<staff::THR_repufrm>,
         [] { return auditPersonnel(staff::pro_perrepu, QDate(2026, 3, 2)); }, "审核成功!",
         [](framework::DataSet& ds) { ds.setValue(QStringLiteral("rpMoney"), 999); },
         "SELECT rpMoney, shUser FROM HR_perrepu", "已审核不能编辑", "已审核不能删除"},
        {"员工离职",
         "INSERT INTO HR_perdi (diDate, pnl, diCode) VALUES ('2026-03-03', '0001', '01')", "diDate",
         QDate(2026, 3, 3), openPage<staff::THR_dimissfrm>,
         [] { return auditPersonnel(staff::pro_perdi, QDate(2026, 3, 3)); }, "审核成功!",
         [](framework::DataSet& ds) { ds.setValue(QStringLiteral("Memo"), "改了"); },
         "SELECT a.Memo, a.shUser, b.didate FROM HR_perdi a JOIN HR_Personnel b ON b.pnl = a.pnl",
         "已审核不能编辑", "已审核不能删除"},
        {"员工请假",
         "INSERT INTO HR_perleave (lvDate, pnl, lvTypeCode, lvStatus, lvBegDate, lvEndDate) "
         "VALUES ('2026-03-09', '0001', '01', '1', '2026-03-09', '2026-03-11')",
         "lvDate", QDate(2026, 3, 9), openPage<staff::THR_leavefrm>,
         [] { return auditPersonnel(staff::pro_perlv, QDate(2026, 3, 9)); }, "审核成功!",
         [](framework::DataSet& ds) {
             // Goes through db::toDbDate so the value is in the same stored date form as the other
             // date columns.
             ds.setValue(QStringLiteral("lvEndDate"), db::toDbDate(QDate(2026, 3, 20)));
         },
         "SELECT lvEndDate, shUser FROM HR_perleave", "已审核不能编辑", "已审核不能删除"},
        // Lengthening an approved leave would later take back more days than it gave; deleting
        // it would leave the card its days for good.
        {"会员请假",
         "INSERT INTO HY_Cardleave (lvDate, CardCode, lvBegDate, lvEndDate, MemberType) VALUES "
         "('2026-03-01', 'C0001', '2026-03-02', '2026-03-11', '1')",
         "lvDate", QDate(2026, 3, 1), openPage<members::THY_leavefrm>,
         [] {
             // Member leave has its own audit, keyed by card C0001 and the leave date.
             return members::runMemberlv(QStringLiteral("C0001"), QDate(2026, 3, 1),
                                         QStringLiteral("u1"), QStringLiteral("1"));
         },
         "审核成功!",
         [](framework::DataSet& ds) {
             ds.setValue(QStringLiteral("lvEndDate"), db::toDbDate(QDate(2026, 3, 29)));
         },
         "SELECT a.lvEndDate, a.shUser, b.CardEndDate FROM HY_Cardleave a "
         "JOIN HY_Member b ON b.CardCode = a.CardCode",
         "已审核不能编辑", "已审核不能删除"},
        {"盘点作业",
         "INSERT INTO Sp_TakeStock (tkDate, storeCode, StoreSpaceCode, Memo) VALUES "
         "('2026-03-05', '01', '', '月中')",
         "tkDate", QDate(2026, 3, 5), openPage<stock::TSp_TakeStockfrm>,
         [] {
             // The stock-take audit is stood in for by setting shUser directly; only an update
             // touching exactly one row yields the success text.
             return db::execute("UPDATE Sp_TakeStock SET shUser = 'u1' WHERE storeCode = '01'") == 1
                        ? QStringLiteral("盘点成功")
                        : QStringLiteral("没有盘点");
         },
         "盘点成功", [](framework::DataSet& ds) { ds.setValue(QStringLiteral("Memo"), "改了"); },
         "SELECT Memo, shUser FROM Sp_TakeStock", "已盘点不能编辑", "已盘点不能删除"},
    };
    // A reference to the static, valid for the whole run.
    return all;
}

// The stored row's values in one line; "(none)" once it is gone.
QString storedRow(const char* sql) {
    // A missing row yields "(none)", so a deleted document still differs from its audited
    // snapshot.
    const auto row = db::firstRow(QString::fromUtf8(sql));
    if (!row)
        return QStringLiteral("(none)");
    // Joins every column with '|'; e.g. rpMoney 100 audited by u1 gives "100|u1".
    QStringList values;
    for (int i = 0; i < row->count(); ++i)
        values << row->value(i).toString();
    return values.join(QLatin1Char('|'));
}

// Moves to the first row whose date column equals `date`, returning moveTo's own answer; false
// when no row matches, which fails the QVERIFY.
bool selectDated(framework::DataSet& ds, const QString& column, const QDate& date) {
    for (int r = 0; r < ds.rowCount(); ++r) {
        if (db::readDate(ds.valueAt(r, ds.fieldIndex(column))) == date)
            return ds.moveTo(r);
    }
    return false;
}

} // namespace stale_documents

using namespace stale_documents;

class TstStaleDocuments : public QObject {
    Q_OBJECT

private slots:
    // Pins the clock to 09:30 on kDeskDay so date-dependent page code sees the same day; cleanup
    // clears it with a null QDateTime.
    void init() { Clock::setFixed(QDateTime(kDeskDay, QTime(9, 30))); }
    void cleanup() { Clock::setFixed(QDateTime()); }

    // Desk A lists a document unaudited; desk B audits it; desk A, without reading the list
    // again, edits and saves it or deletes it. The write reads the stored row and refuses:
    // the document and what its audit set stay as the audit left them.
    void staleEditOrDeleteOfAnAuditedRow_data() {
        // Six kinds times edit and delete make twelve rows, each named by kind plus action.
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("deleting");
        for (size_t i = 0; i < kinds().size(); ++i) {
            for (const bool deleting : {false, true}) {
                const QByteArray name =
                    QByteArray(kinds()[i].name) + (deleting ? " 删除" : " 编辑保存");
                QTest::newRow(name.constData()) << int(i) << deleting;
            }
        }
    }

    void staleEditOrDeleteOfAnAuditedRow() {
        QFETCH(int, kind);
        QFETCH(bool, deleting);
        const StaleKind& k = kinds()[size_t(kind)];
        // Each row gets its own login, database and rights, so one kind's document or audit cannot
        // leak into another.
        TPubDM dm;
        test::TestDatabase fixture;
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        test::FixedRights rights;
        ScriptedMessages msgs;
        test::seedStaffSetting();
        test::addStaff({QStringLiteral("0001")});
        test::seedMemberCards();
        // Store 01 is needed by the stock-take document; staff 0001 and card C0001 by the other
        // kinds.
        db::execute("INSERT INTO Sp_store (storeCode, storeName, isStop, OrderID) VALUES "
                    "('01', '主仓', 'n', 1)");
        db::execute(QString::fromUtf8(k.insert));

        // The page is shown before the audit, so its list holds the row with an empty shUser.
        std::unique_ptr<Page> page = k.open();
        page->resize(1200, 760);
        page->show();
        QVERIFY(selectDated(*page->MainData, QString::fromLatin1(k.dateColumn), k.date));
        QCOMPARE(page->MainData->text(QStringLiteral("shUser")), QString());

        // The audit runs while the page stays unrefreshed; `audited` is the snapshot every refused
        // write is checked against.
        QCOMPARE(k.audit(), QString::fromUtf8(k.auditAnswer));
        const QString audited = storedRow(k.stored);

        // Cleared so lastText reflects only the action below.
        msgs.clear();
        if (deleting) {
            // Answers yes to the delete confirmation, so the delete reaches the write, which must
            // refuse.
            msgs.answer(true); // 是否删除此数据？
            page->actDelete->trigger();
            QCOMPARE(msgs.lastText(), QString::fromUtf8(k.deleteRefusal));
        } else {
            page->actEdit->trigger();
            // Editing is entered from the stale data, which still shows the row unaudited.
            QVERIFY(page->MainData->isEditing());
            k.change(*page->MainData);
            page->actSave->trigger();
            QCOMPARE(msgs.lastText(), QString::fromUtf8(k.editRefusal));
            QCOMPARE(msgs.shown().back().icon, QMessageBox::Warning);
            // The typed change stays on the page for the clerk to see, unsaved.
            QVERIFY(page->MainData->isEditing());
            // Cancel drops the unsaved change, leaving the page clean before the final comparison.
            page->actCancel->trigger();
        }
        // The write re-read the stored row, so nothing the page typed or deleted reached the
        // database.
        QCOMPARE(storedRow(k.stored), audited);
    }

    // The writer's answers by the stored row: an open row is written; a closed one refuses
    // even a save that changes nothing; a row that is gone is still "no longer there", not
    // audited.
    void writerAnswersByTheStoredRow() {
        // Row 03-02 is open (shUser NULL) and row 03-03 was audited by u1.
        test::TestDatabase fixture;
        db::execute("INSERT INTO HR_perrepu (rpDate, pnl, rpCode, rpMoney, shUser) VALUES "
                    "('2026-03-02', '0001', '01', 100, NULL), "
                    "('2026-03-03', '0001', '01', 100, 'u1')");
        // Rows are located by rpDate and pnl.
        framework::TableWriter writer(QStringLiteral("HR_perrepu"),
                                      {QStringLiteral("rpDate"), QStringLiteral("pnl")});
        const QStringList fields = {"rpDate", "pnl", "rpMoney"};
        // Values follow the order of `fields`.
        const auto row = [](const char* date, double money) {
            return std::vector<QVariant>{QString::fromLatin1(date), QStringLiteral("0001"), money};
        };
        // Turns each write into one text: "written" on success, a Refused's text, or a DbError's
        // message.
        const auto refusal = [&](const std::function<void()>& write) -> QString {
            try {
                write();
                return QStringLiteral("written");
            } catch (const framework::Refused& r) {
                return r.text();
            } catch (const db::DbError& e) {
                return e.message();
            }
        };
        const struct {
            const char* what;
            std::function<void()> write;
            const char* answer;
        } cases[] = {
            {"open row changed",
             [&] { writer.updateRow(fields, row("2026-03-02", 120), row("2026-03-02", 100)); },
             "written"},
            {"closed row changed",
             [&] { writer.updateRow(fields, row("2026-03-03", 120), row("2026-03-03", 100)); },
             "已审核不能编辑"},
            {"closed row saved unchanged",
             [&] { writer.updateRow(fields, row("2026-03-03", 100), row("2026-03-03", 100)); },
             "已审核不能编辑"},
            {"closed row deleted", [&] { writer.deleteRow(fields, row("2026-03-03", 100)); },
             "已审核不能删除"},
            {"missing row changed",
             [&] { writer.updateRow(fields, row("2026-03-09", 120), row("2026-03-09", 100)); },
             "要保存的记录已不存在(可能已被其他工作站删除或改了编码),保存失败!"},
            {"open row deleted", [&] { writer.deleteRow(fields, row("2026-03-02", 120)); },
             "written"},
        };
        // Cases run in order and share the table: "open row deleted" passes rpMoney 120 because
        // the first case stored it.
        for (const auto& c : cases)
            QVERIFY2(refusal(c.write) == QString::fromUtf8(c.answer), c.what);
        // Only audited row 03-03 remains, still at 100, so the result is "1|100".
        QCOMPARE(storedRow("SELECT COUNT(*), MAX(rpMoney) FROM HR_perrepu"),
                 QStringLiteral("1|100"));
    }
};

// Supplies main() for the QObject test class.
QTEST_MAIN(TstStaleDocuments)
#include "tst_stale_documents.moc"
