#include "PickerFixture.h"

#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/pages/PickCodeBox.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/pickers/TPub_ItemChoiceDlg.h"
#include "framework/screens/TBase_frm.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QtTest>

using namespace vadu;
using namespace pickers_fixture;

namespace {

// A form with a code box of each kind of opener: a "…" button beside the box, a pick icon
// inside it, and the item picker behind a button. Each pick fills the name box beside it.
struct CodeForm {
    TBase_frm screen;
    QFormLayout* form = new QFormLayout(&screen);
    QLineEdit* storeByButton = addPickCodeBox(&screen, form, QStringLiteral("仓库"), &screen,
                                              [this] { return pickStore(); });
    QLineEdit* storeByIcon = new QLineEdit(&screen);
    QLineEdit* storeByIconName = new QLineEdit(&screen);
    QLineEdit* item = addPickCodeBox(&screen, form, QStringLiteral("项目"), &screen, [this] {
        framework::TPub_ItemChoiceDlg picker(&screen);
        if (picker.exec() != QDialog::Accepted)
            return false;
        screen.PickValues = {picker.ChosenItemCode, picker.ChosenItemName};
        return true;
    });
    QLineEdit* after = new QLineEdit(&screen);

    CodeForm() {
        QAction* icon = framework::addPickIcon(storeByIcon);
        QObject::connect(icon, &QAction::triggered, &screen, [this] {
            if (pickStore()) {
                storeByIcon->setText(screen.PickValues.value(0).toString());
                storeByIconName->setText(screen.PickValues.value(1).toString());
            }
        });
        form->addRow(QStringLiteral("本机对应仓库"), storeByIcon);
        form->addRow(QStringLiteral("仓库名称"), storeByIconName);
        form->addRow(QStringLiteral("备注"), after);
        screen.show();
        QApplication::setActiveWindow(&screen);
    }
    bool pickStore() {
        return screen.PickFromSql(QStringLiteral("SELECT storeCode, storeName FROM Sp_store "
                                                 "WHERE COALESCE(isStop, 'n') = 'n' ORDER BY "
                                                 "storeCode"),
                                  {QStringLiteral("编码"), QStringLiteral("名称")}, {0, 1});
    }
    QLineEdit* box(const QString& kind) const {
        return kind == QLatin1String("button") ? storeByButton
               : kind == QLatin1String("icon") ? storeByIcon
                                               : item;
    }
};

// The name box laid out after `code` in its row (addPickCodeBox's third widget).
QString nameBeside(QLineEdit* code) {
    const QList<QLineEdit*> boxes = code->parentWidget()->findChildren<QLineEdit*>();
    const qsizetype i = boxes.indexOf(code);
    return i >= 0 && i + 1 < boxes.size() ? boxes.at(i + 1)->text() : QString();
}

} // namespace

class TstTypedCodePick : public QObject {
    Q_OBJECT

private slots:
    // A code typed into a box with a pick list, whatever opens the list, is looked up when the
    // box is left: the code it is, exactly and after trimming, fills what the pick fills; an
    // unknown code, a code the list does not offer (stopped) and a code in the wrong case are
    // refused with "[code]不存在,请查证!", kept as typed, and the box keeps the focus.
    void typedCodeIsAnExactPick_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name"); // empty: refused
        for (const char* opener : {"button", "icon"}) {
            const auto row = [opener](const char* what) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(opener),
                                                                             QLatin1String(what))))
                       << QString::fromLatin1(opener);
            };
            row("upper case") << "E1"
                              << "总仓";
            row("lower case of another code") << "e1"
                                              << "小仓";
            row("trimmed") << " E1 "
                           << "总仓";
            row("unknown") << "ZZ9"
                           << "";
            row("stopped") << "T1"
                           << "";
            row("wrong case") << "s1"
                              << "";
        }
        QTest::newRow("item: code") << "item"
                                    << "D01"
                                    << "矿泉水";
        QTest::newRow("item: wrong case") << "item"
                                          << "d01"
                                          << "";
        QTest::newRow("item: not listed for its stopped type") << "item"
                                                               << "X01"
                                                               << "";
        QTest::newRow("item: unknown") << "item"
                                       << "ZZ9"
                                       << "";
    }
    void typedCodeIsAnExactPick() {
        QFETCH(QString, opener);
        QFETCH(QString, typed);
        QFETCH(QString, name);
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        db::execute("INSERT INTO Sp_store (storeCode, storeName, isStop) VALUES ('E1', '总仓', "
                    "'n'), ('e1', '小仓', 'n'), ('S1', '分仓', 'n'), ('T1', '旧仓', 'y')");
        itemType(QStringLiteral("01"), QStringLiteral("饮料"), QStringLiteral("n"), 10);
        itemType(QStringLiteral("09"), QStringLiteral("停用"), QStringLiteral("y"), 90);
        unit(QStringLiteral("01"), QStringLiteral("瓶"));
        item("01", "D01", "矿泉水", 10, "nnnn ", "01");
        item("09", "X01", "旧货", 10, "nnnn ", "01");
        CodeForm f;
        QLineEdit* box = f.box(opener);
        box->setFocus();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        const QString shownName =
            opener == QLatin1String("icon") ? f.storeByIconName->text() : nameBeside(box);
        if (!name.isEmpty()) {
            QVERIFY2(msgs.shown().empty(), qPrintable(msgs.lastText()));
            QCOMPARE(box->text(), typed.trimmed());
            QCOMPARE(shownName, name);
            return;
        }
        QCOMPARE(msgs.texts(),
                 QStringList{QStringLiteral("[%1]不存在,请查证!").arg(typed.trimmed())});
        QCOMPARE(box->text(), typed);
        QCOMPARE(shownName, QString());
        QCOMPARE(QApplication::focusWidget(), box);
    }
};

QTEST_MAIN(TstTypedCodePick)
#include "tst_typed_code_pick.moc"
