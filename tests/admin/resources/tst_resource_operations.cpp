/*
 * Tests the save and delete rules of resource types and items for wristbands, lockers and venues,
 * each case on a fresh TestDatabase seeded through ResourceFixture. Each slot builds a
 * ResourceItemInput or ResourceTypeInput and calls saveResourceItem, saveResourceType or a delete
 * function. It then compares the refusal text and reads columns back to see what was written. A
 * refused save must leave the row as seeded. editOf gives the edit input that most cases start
 * from.
 */
#include "ResourceFixture.h"
#include "admin/resources/ResourceOperations.h"
#include "db/DbError.h"
#include "db/Sql.h"
#include "support/Refusals.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace vadu;
using namespace vadu::admin;

namespace {

// Builds an edit of an existing type 01 item that keeps its code but changes its name, so a test
// can tell whether anything was written; venues also get the V1 billing item their checks require.
ResourceItemInput editOf(const ResourceKind& kind, const QString& code, bool stop) {
    ResourceItemInput in;
    in.inserting = false;
    in.previousCode = code;
    in.code = code;
    in.typeCode = QStringLiteral("01");
    in.name = kind.noun + QStringLiteral("改名");
    in.stop = stop;
    in.orderId = 10;
    if (kind.isVenue)
        in.itemCode = QStringLiteral("V1");
    return in;
}

using vadu::test::refusalText;

} // namespace

class TstResourceOperations : public QObject {
    Q_OBJECT

private slots:
    // Every row of the status table for the three kinds: the status an item has, whether it
    // is saved stopped, and the status it ends in ("refused": the save is refused with the
    // in-use warning and nothing changes).
    void statusTable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("from"); // "new": the item is created by the save
        QTest::addColumn<bool>("stop");
        QTest::addColumn<QString>("to");
        // One row gives the outcome for each kind; nullptr means the status does not occur for
        // that kind, and no test row is made for it.
        struct Row {
            const char* from;
            bool stop;
            const char* wristband;
            const char* locker;
            const char* venue;
        };
        const Row rows[] = {
            {"new", false, "KX", "KX", "KX"},
            {"new", true, "TY", "TY", "TY"},
            {"KX", false, "KX", "KX", "KX"},
            {"", false, "KX", "KX", "KX"},
            {"TY", false, "KX", "KX", "KX"},
            {"KX", true, "TY", "TY", "TY"},
            {"", true, "TY", "TY", "TY"},
            {"TY", true, "TY", "refused", "refused"},
            {"ZY", false, "ZY", nullptr, "ZY"},
            {"XP", false, "XP", nullptr, "XP"},
            {"CZ", false, nullptr, "CZ", nullptr},
            {"LZ", false, nullptr, "LZ", nullptr},
            {"YD", false, nullptr, nullptr, "YD"},
            {"ZY", true, "refused", nullptr, "refused"},
            {"XP", true, "refused", nullptr, "refused"},
            {"CZ", true, nullptr, "refused", nullptr},
            {"LZ", true, nullptr, "refused", nullptr},
            {"YD", true, nullptr, nullptr, "refused"},
        };
        // Expands each table row into one test row per kind that has an outcome, e.g. {"CZ",
        // false, nullptr, "CZ", nullptr} yields only "locker CZ in service".
        for (const Row& r : rows) {
            for (const auto& [kind, to] :
                 {std::pair{"wristband", r.wristband}, std::pair{"locker", r.locker},
                  std::pair{"venue", r.venue}}) {
                if (!to)
                    continue;
                // An empty from-status is tagged "empty" so that its tag stays readable.
                QTest::addRow("%s %s %s", kind, *r.from ? r.from : "empty",
                              r.stop ? "stopped" : "in service")
                    << QString::fromLatin1(kind) << QString::fromLatin1(r.from) << r.stop
                    << QString::fromLatin1(to);
            }
        }
    }
    void statusTable() {
        QFETCH(QString, kind);
        QFETCH(QString, from);
        QFETCH(bool, stop);
        QFETCH(QString, to);
        test::TestDatabase fixture;
        const ResourceKind& k = test::resourceKind(kind);
        test::addResourceType(k);
        // Only kinds without a chip get a bill, and only in statuses other than new, empty, KX or
        // TY; e.g. "LZ" on such a kind holds KD0001, while "KX" holds none.
        const bool holdsBill =
            !k.hasChip && from != "new" && from != "" && from != "KX" && from != "TY";
        ResourceItemInput in = editOf(k, QStringLiteral("A1"), stop);
        // For "new" the input becomes an insert with no previous code, and no row exists
        // beforehand.
        if (from == QLatin1String("new")) {
            in.inserting = true;
            in.previousCode.clear();
        } else {
            // The item is seeded stopped only when its status is TY, so the starting row's status
            // and isStop agree.
            test::addResourceItem(k, "A1", from, from == "TY" ? "y" : "n", "01",
                                  holdsBill ? QStringLiteral("KD0001") : QString());
        }
        const ResourceItemSaved saved = saveResourceItem(k, in);
        // A refusal must carry the kind's stop-refused text in a warning box and leave status and
        // name as seeded; the name changed by editOf would reveal any partial write.
        if (to == QLatin1String("refused")) {
            QCOMPARE(saved.refusalText(), k.stopRefusedText("A1"));
            QCOMPARE(saved.refusal->box, framework::Refusal::Box::Warning);
            QCOMPARE(test::itemColumn(k, "A1", "Status"), from);
            QCOMPARE(test::itemColumn(k, "A1", k.itemNameField), k.noun + "A1"); // nothing saved
        } else {
            // On success the returned status, the stored status and the stored isStop must all
            // match the expected row.
            QVERIFY2(!saved.refusal, qPrintable(saved.refusalText()));
            QCOMPARE(saved.status, to);
            QCOMPARE(test::itemColumn(k, "A1", "Status"), to);
            QCOMPARE(test::itemColumn(k, "A1", "isStop"), stop ? "y" : "n");
        }
        if (holdsBill) // the bill holding a rented, occupied or booked item stays with it
            QCOMPARE(test::itemColumn(k, "A1", "vouCode"), QStringLiteral("KD0001"));
    }

    // The checks of an item in their order, with the venue's extra ones.
    void itemChecks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QVariant>("lightId");
        QTest::addColumn<QString>("message"); // empty: saved
        // none is an empty QVariant, so the input gets no light-control number.
        const QVariant none;
        // clang-format off
        QTest::newRow("no code") << "locker" << "" << "" << "" << false << none << "请输入储物柜编码!";
        QTest::newRow("no name") << "wristband" << "B9" << "" << "" << false << none << "请输入手牌名称!";
        // A code of one space is not treated as missing, so this save succeeds.
        QTest::newRow("blank code passes") << "locker" << " " << "柜" << "" << false << none << "";
        QTest::newRow("venue no code") << "venue" << "" << "" << "" << false << none << "请输入场地编码!";
        QTest::newRow("venue no name") << "venue" << "C9" << "" << "" << false << none << "请输入场地名称!";
        // Unlike the code, a billing item of only spaces is refused as missing.
        QTest::newRow("blank item") << "venue" << "C9" << "一号场" << "  " << false << none << "请输入场地项目编码!";
        // G1 exists but is not a venue item, and it gets the same message as an unknown code.
        QTest::newRow("not a venue item") << "venue" << "C9" << "一号场" << "G1" << false << none << "请输入有效的场地项目编码!";
        QTest::newRow("unknown item") << "venue" << "C9" << "一号场" << "ZZ" << false << none << "请输入有效的场地项目编码!";
        QTest::newRow("stopped item") << "venue" << "C9" << "一号场" << "V2" << false << none << "此场地项目编码已停用,请重新输入!";
        QTest::newRow("light without number") << "venue" << "C9" << "一号场" << "V1" << true << none << "请输入灯控编号!";
        QTest::newRow("light with number") << "venue" << "C9" << "一号场" << "V1" << true << QVariant(7) << "";
        QTest::newRow("no light, no number") << "venue" << "C9" << "一号场" << "V1" << false << none << "";
        // A1 already exists under type 02, yet the invalid item is reported, so the item check
        // runs before the duplicate check.
        QTest::newRow("item checked before duplicate") << "venue" << "A1" << "一号场" << "G1" << false << none << "请输入有效的场地项目编码!";
        // The existing A1 belongs to type 02 and is still a duplicate, so codes must be unique
        // across types.
        QTest::newRow("duplicate under another type") << "locker" << "A1" << "柜" << "" << false << none << "[A1]不能建立重复数据,请查证!";
        // The tag "no type" makes itemChecks leave the type code empty.
        QTest::newRow("no type") << "wristband" << "B9" << "手牌" << "" << false << none << "请先新增手牌类型!";
        QTest::newRow("venue duplicate") << "venue" << "A1" << "一号场" << "V1" << false << none << "[A1]不能建立重复数据,请查证!";
        // clang-format on
    }
    void itemChecks() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, item);
        QFETCH(bool, light);
        QFETCH(QVariant, lightId);
        QFETCH(QString, message);
        test::TestDatabase fixture;
        const ResourceKind& k = test::resourceKind(kind);
        // Every row gets types 01 and 02 and an A1 under type 02, so code A1 always collides
        // across types.
        test::addResourceType(k, "01");
        test::addResourceType(k, "02");
        test::addResourceItem(k, "A1", "KX", "n", "02"); // under the other type
        ResourceItemInput in;
        in.code = code;
        // Keyed on the data tag because the table has no type column.
        in.typeCode =
            QTest::currentDataTag() == QByteArray("no type") ? QString() : QStringLiteral("01");
        in.name = name;
        in.orderId = 10;
        in.itemCode = item;
        in.lightControl = light;
        in.lightControlId = lightId;
        const ResourceItemSaved saved = saveResourceItem(k, in);
        QCOMPARE(saved.refusalText(), message);
        // After a refusal only the seeded A1 may remain, giving one row; after a save there are
        // two.
        const int rows =
            db::scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(k.itemTable)).toInt();
        QCOMPARE(rows, message.isEmpty() ? 2 : 1);
        // For a saved venue, the light flag is stored as y or n from lightControl.
        if (message.isEmpty() && k.isVenue)
            QCOMPARE(test::itemColumn(k, code, "isLightControl"), light ? "y" : "n");
    }

    // A type keeps its code or takes a free one; its items move with it.
    void typeCodes() {
        test::TestDatabase fixture;
        const ResourceKind& k = lockerKind();
        test::addResourceType(k, "01");
        test::addResourceType(k, "02");
        // A1 is in CZ with a bill under type 01, so renaming the type must carry the item along
        // without touching its status.
        test::addResourceItem(k, "A1", "CZ", "n", "01", "KD0001");
        ResourceTypeInput in;
        in.inserting = false;
        in.previousCode = "01";
        // Moving type 01 onto the existing code 02 is refused as a duplicate.
        in.code = "02";
        in.name = "大柜";
        in.orderId = 5;
        QCOMPARE(refusalText(saveResourceType(k, in)),
                 QStringLiteral("[02]不能建立重复数据,请查证!"));
        // Keeping its own code is not a duplicate.
        in.code = "01";
        QCOMPARE(refusalText(saveResourceType(k, in)), QString());
        // A free code is taken, and A1's type code follows to 03 while its status stays CZ, as the
        // next lines check.
        in.code = "03";
        QCOMPARE(refusalText(saveResourceType(k, in)), QString());
        QCOMPARE(test::itemColumn(k, "A1", "ChuWuGuiTypeCode"), QStringLiteral("03"));
        QCOMPARE(test::itemColumn(k, "A1", "Status"), QStringLiteral("CZ"));
        QCOMPARE(db::scalar("SELECT ChuWuGuiTypeName FROM Bas_ChuWuGuiType WHERE "
                            "ChuWuGuiTypeCode = '03'")
                     .toString(),
                 QStringLiteral("大柜"));

        // A new type goes through the same checks one at a time: taken code, empty code, then
        // empty name.
        ResourceTypeInput fresh;
        fresh.code = "02";
        fresh.name = "x";
        QCOMPARE(refusalText(saveResourceType(k, fresh)),
                 QStringLiteral("[02]不能建立重复数据,请查证!"));
        fresh.code.clear();
        QCOMPARE(refusalText(saveResourceType(k, fresh)), QStringLiteral("请输入储物柜类型编码!"));
        fresh.code = "04";
        fresh.name.clear();
        QCOMPARE(refusalText(saveResourceType(k, fresh)), QStringLiteral("请输入储物柜类型名称!"));
        fresh.name = "小柜";
        fresh.orderId = 10;
        // With all fields given, the type is saved and isStop is stored as n.
        QCOMPARE(refusalText(saveResourceType(k, fresh)), QString());
        QCOMPARE(db::scalar("SELECT isStop FROM Bas_ChuWuGuiType WHERE ChuWuGuiTypeCode = '04'")
                     .toString(),
                 QStringLiteral("n"));
    }

    // Deleting: a type with items is refused by the items screen's name; an item only
    // while it is free or stopped.
    void deletes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("itemMessage");
        // clang-format off
        QTest::newRow("free locker") << "locker" << "KX" << "";
        QTest::newRow("stopped venue") << "venue" << "TY" << "";
        QTest::newRow("no status wristband") << "wristband" << "" << "";
        QTest::newRow("rented locker") << "locker" << "LZ" << "[A1]在使用中,不允许删除!";
        QTest::newRow("booked venue") << "venue" << "YD" << "[A1]在使用中,不允许删除!";
        QTest::newRow("wristband in use") << "wristband" << "ZY" << "[A1]在使用中,不允许删除!";
        // clang-format on
    }
    void deletes() {
        QFETCH(QString, kind);
        QFETCH(QString, status);
        QFETCH(QString, itemMessage);
        test::TestDatabase fixture;
        const ResourceKind& k = test::resourceKind(kind);
        test::addResourceType(k, "01");
        // Type 01 still has A1 at its first delete, so that delete is refused in every row, naming
        // the items screen built from the noun.
        test::addResourceItem(k, "A1", status);
        QCOMPARE(refusalText(deleteResourceType(k, "01")),
                 QStringLiteral("[01]在【%1资料】已使用,请查证!").arg(k.noun));
        // Deleting the item is refused only for the in-use statuses; free, stopped and
        // empty-status items are removed.
        QCOMPARE(refusalText(deleteResourceItem(k, "A1")), itemMessage);
        const bool gone = itemMessage.isEmpty();
        // itemColumn gives an empty result for a missing row, so an empty code column means the
        // item was deleted.
        QCOMPARE(test::itemColumn(k, "A1", k.itemCodeField).isEmpty(), gone);
        if (gone) {
            // Once the item is gone, the type deletes and the type table ends up empty.
            QCOMPARE(refusalText(deleteResourceType(k, "01")), QString());
            QVERIFY(!db::exists(QStringLiteral("SELECT 1 FROM %1").arg(k.typeTable)));
        }
    }

    // A code changes only while the item is free or stopped; a rented locker keeps its code
    // (the bill refers to it), its status and its bill when only renamed.
    void itemCodeChanges() {
        test::TestDatabase fixture;
        const ResourceKind& k = lockerKind();
        test::addResourceType(k);
        // A1 is in CZ with a bill and A2 is stopped, so one item of each side of the code-change
        // rule exists.
        test::addResourceItem(k, "A1", "CZ", "n", "01", "KD0001");
        test::addResourceItem(k, "A2", "TY", "y");
        ResourceItemInput in = editOf(k, "A1", false);
        // Changing the code of an in-use item is refused, and the message names the old code.
        in.code = "A9";
        QCOMPARE(saveResourceItem(k, in).refusalText(),
                 QStringLiteral("储物柜编码[A1]在使用中,不允许修改编码!"));
        // Keeping the code, the rename is saved while status and bill stay as they were.
        in.code = "A1";
        QCOMPARE(saveResourceItem(k, in).refusalText(), QString());
        QCOMPARE(test::itemColumn(k, "A1", "ChuWuGuiName"), QStringLiteral("储物柜改名"));
        QCOMPARE(test::itemColumn(k, "A1", "Status"), QStringLiteral("CZ"));
        QCOMPARE(test::itemColumn(k, "A1", "vouCode"), QStringLiteral("KD0001"));
        ResourceItemInput stopped = editOf(k, "A2", false);
        // A stopped item may change its code, and saving it in service sets status KX under the
        // new code.
        stopped.code = "A8";
        QCOMPARE(saveResourceItem(k, stopped).refusalText(), QString());
        QCOMPARE(test::itemColumn(k, "A8", "Status"), QStringLiteral("KX"));
        // An item another workstation deleted meanwhile is reported, not silently re-created.
        db::execute("DELETE FROM Bas_ChuWuGui WHERE ChuWuGuiCode = 'A8'");
        // The input now refers to A8, which was deleted above, so the save throws DbError instead
        // of returning a refusal.
        stopped.previousCode = "A8";
        QVERIFY_THROWS_EXCEPTION(db::DbError, saveResourceItem(k, stopped));
    }

    // Two wristbands may carry the same chip number.
    void chipNumbersMayRepeat() {
        test::TestDatabase fixture;
        const ResourceKind& k = wristbandKind();
        test::addResourceType(k);
        // Both inserts use the same chipCode and must save; the count then confirms that both rows
        // carry it.
        for (const char* code : {"S1", "S2"}) {
            ResourceItemInput in;
            in.code = code;
            in.typeCode = "01";
            in.name = code;
            in.chipCode = "CHIP";
            QVERIFY(!saveResourceItem(k, in).refusal);
        }
        QCOMPARE(
            db::scalar("SELECT COUNT(*) FROM Bas_ShouPai WHERE ShouPaiChipCode = 'CHIP'").toInt(),
            2);
    }
};

// A core application is enough because only database operations run here.
QTEST_GUILESS_MAIN(TstResourceOperations)
#include "tst_resource_operations.moc"
