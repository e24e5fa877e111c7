/*
 * Tests template storage, caller-side lookups and the template list dialog; tests that touch
 * storage create a test::TestDatabase first. saveTemplate's refusals are checked through
 * loadTemplates, and control values and offered datasets are gathered from a calling widget's
 * children. Printing and previewing run through printDefaultReport and
 * TPub_RptDesignfrm::RunReport, and TPub_RptAddDlg's actions are driven directly. Output goes to a
 * PDF through setPrintRedirect, preview and design go through setPreviewHandler and
 * setDesignHandler, and ScriptedMessages records message boxes and gives Yes/No answers. Tests
 * that set one of these hooks reset it at the end.
 */
#include "ReportTestUtil.h"
#include "support/PageFixtures.h"
#include "support/TestDatabase.h"

#include "db/Schema.h"
#include "db/Sql.h"
#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/DataSetReportSource.h"
#include "framework/pages/PageRights.h"
#include "framework/report/ReportCaller.h"
#include "framework/report/ReportDataSetObject.h"
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/ReportTemplateStore.h"
#include "framework/report/ReportTemplates.h"
#include "framework/report/ReportXml.h"
#include "framework/report/TPub_RptAddDlg.h"
#include "framework/report/TPub_RptDesignfrm.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vadu;
using namespace vadu::report;

namespace {

// The menu name that templates are saved under; in the rights test it is also the menu whose
// design right the user holds.
const QString kMenu = QStringLiteral("用户资料");

// isDefault is stored as y or n; rptFile is left empty.
TemplateRow row(const QString& code, bool isDefault, const QString& name = QStringLiteral("模板")) {
    TemplateRow r;
    r.rptCode = code;
    r.rptName = name;
    r.isDefault = isDefault ? QStringLiteral("y") : QStringLiteral("n");
    return r;
}

// Searches kMenu's stored rows for an exact code and gives nullopt when none matches; saveRules
// uses it to see renames and saved values.
std::optional<TemplateRow> stored(const QString& code) {
    for (const TemplateRow& r : loadTemplates(kMenu))
        if (r.rptCode == code)
            return r;
    return std::nullopt;
}

// A calling screen with a dataset and a few controls.
class Caller : public QWidget {
public:
    // Children in order: a ReportDataSetObject offering salesData(rows), then the controls that
    // GetControlValue reads. dtTo has optionalDateChecked false, which reads as *.
    explicit Caller(int rows = 3) {
        new ReportDataSetObject(test::salesData(rows), this);
        auto* name = new QLineEdit(QStringLiteral("张三"), this);
        name->setObjectName(QStringLiteral("edtName"));
        auto* label = new QLabel(QStringLiteral("营业报表"), this);
        label->setObjectName(QStringLiteral("lblTitle"));
        auto* from = new QDateEdit(QDate(2026, 1, 2), this);
        from->setObjectName(QStringLiteral("dtFrom"));
        auto* off = new QDateEdit(QDate(2026, 1, 2), this);
        off->setObjectName(QStringLiteral("dtTo"));
        off->setProperty("optionalDateChecked", false);
    }
};

// A screen's own kinds of edit, label and date box: read as what they derive from.
class DerivedEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

// Like DerivedEdit, these subclasses are read through their Qt base class, as controlValues
// checks.
class DerivedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

// A date box subclass; it prints its date as yyyy-MM-dd like QDateEdit itself.
class DerivedDate : public QDateEdit {
    Q_OBJECT
public:
    using QDateEdit::QDateEdit;
};

// listTemplate builds a list over the dataset's fields titled 销售列表. The added line asks for three
// control values, one by an upper-case name, and moves to y 8 in the first band. writeTemplate
// gives the bytes stored in rptFile.
QByteArray salesListTemplate() {
    ReportTemplate t = listTemplate(*test::salesData(1), QStringLiteral("销售列表"));
    t.bands.front().objects.push_back(
        test::textObject(QStringLiteral("制表:[GetControlValue('EDTNAME')] "
                                        "从[GetControlValue('dtFrom')]到[GetControlValue('dtTo')]"),
                         0, 150));
    t.bands.front().objects.back().rect.moveTop(8);
    return writeTemplate(t);
}

} // namespace

class TstReportTemplates : public QObject {
    Q_OBJECT

private slots:
    // existing seeds rows as code:y or code:n; an empty oldCode means a new row; an empty refusal
    // means the save must succeed, otherwise refusal is the exact message.
    void saveRules_data() {
        QTest::addColumn<QStringList>("existing"); // "code:y" or "code:n"
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("oldCode"); // empty: a new row
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("refusal"); // empty: saved
        const QStringList two = {QStringLiteral("01:y"), QStringLiteral("02:n")};
        // clang-format off
        QTest::newRow("new row") << two << kMenu << QString() << QStringLiteral("03") << false << QString();
        // A duplicate code is refused with the code in brackets.
        QTest::newRow("duplicate code") << two << kMenu << QString() << QStringLiteral("02")
                                        << false << QStringLiteral("[02]不能建立重复数据,请查证!");
        // Codes are trimmed before the duplicate check, so " 02 " collides with 02.
        QTest::newRow("duplicate after trimming")
            << two << kMenu << QString() << QStringLiteral(" 02 ") << false
            << QStringLiteral("[02]不能建立重复数据,请查证!");
        // Each menu may hold only one default.
        QTest::newRow("second default on new row")
            << two << kMenu << QString() << QStringLiteral("03") << true
            << QStringLiteral("已存在缺省打印,不允许再设置!");
        // With no current default, a new row may become the default.
        QTest::newRow("first default on new row")
            << QStringList{QStringLiteral("02:n")} << kMenu << QString() << QStringLiteral("03")
            << true << QString();
        // An edited row is never a duplicate of itself, and keeping its own default is allowed.
        QTest::newRow("edit keeps own code and default")
            << two << kMenu << QStringLiteral("01") << QStringLiteral("01") << true << QString();
        QTest::newRow("edit to another row's code")
            << two << kMenu << QStringLiteral("02") << QStringLiteral("01") << false
            << QStringLiteral("[01]不能建立重复数据,请查证!");
        // Saving an edited row with a new code moves it: the old code is gone afterwards.
        QTest::newRow("edit to a free code") << two << kMenu << QStringLiteral("02") << QStringLiteral("05") << false << QString();
        QTest::newRow("edit makes a second default")
            << two << kMenu << QStringLiteral("02") << QStringLiteral("02") << true
            << QStringLiteral("已存在缺省打印,不允许再设置!");
        // Clearing the only default leaves the menu with none, which is allowed.
        QTest::newRow("clearing the one default") << two << kMenu << QStringLiteral("01") << QStringLiteral("01") << false << QString();
        // A menu name missing from Sys_Menu is refused with an Info box.
        QTest::newRow("menu missing")
            << QStringList() << QStringLiteral("无此菜单") << QString() << QStringLiteral("01")
            << false << QStringLiteral("菜单名称[无此菜单]不存在,请查证");
        // clang-format on
    }
    void saveRules() {
        QFETCH(QStringList, existing);
        QFETCH(QString, menu);
        QFETCH(QString, oldCode);
        QFETCH(QString, code);
        QFETCH(bool, isDefault);
        QFETCH(QString, refusal);
        test::TestDatabase database;
        // Seeds are saved under kMenu as new rows, and each one must succeed.
        for (const QString& e : existing) {
            TemplateRow r = row(e.section(u':', 0, 0), e.endsWith(QLatin1String(":y")));
            QVERIFY(saveTemplate(kMenu, r, std::nullopt).ok());
        }
        // The edited row comes from storage, so saveTemplate compares against what was really
        // saved.
        std::optional<TemplateRow> old;
        if (!oldCode.isEmpty())
            old = stored(oldCode);
        TemplateRow r = row(code, isDefault, QStringLiteral("新名称"));
        const auto result = saveTemplate(menu, r, old);
        if (refusal.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(result.message()));
            // The row is looked up by the trimmed code, which is how it is stored.
            const auto back = stored(code.trimmed());
            QVERIFY(back);
            QCOMPARE(back->rptName, QStringLiteral("新名称"));
            QCOMPARE(back->isDefault, isDefault ? QStringLiteral("y") : QStringLiteral("n"));
            // A rename must not leave the old code behind.
            if (old && oldCode != code.trimmed())
                QVERIFY(!stored(oldCode));
        } else {
            QVERIFY(result.refused());
            QCOMPARE(result.message(), refusal);
            // Menu refusals use an Info box and rule refusals an Error box; only duplicate codes
            // point at kTemplateCodeField.
            const bool menuRefusal = refusal.startsWith(QStringLiteral("菜单名称"));
            QCOMPARE(result.refusal->box,
                     menuRefusal ? framework::Refusal::Box::Info : framework::Refusal::Box::Error);
            QCOMPARE(result.refusal->field == kTemplateCodeField,
                     refusal.contains(QStringLiteral("重复数据")));
            // A refusal stores nothing: the row count still equals the seeds.
            QCOMPARE(int(loadTemplates(kMenu).size()), int(existing.size()));
        }
    }

    // Drops the unique index on menu names so a second Sys_Menu row with kMenu's name fits; saving
    // then refuses because the menu is ambiguous.
    void menuNamedTwiceCannotSave() {
        test::TestDatabase database;
        db::execute(QStringLiteral("DROP INDEX UX_Sys_Menu_Name"));
        db::execute(QStringLiteral("INSERT INTO Sys_Menu (MN_ID, MN_Name) VALUES ('999999', :n)"),
                    {{QStringLiteral("n"), kMenu}});
        TemplateRow r = row(QStringLiteral("01"), false);
        const auto result = saveTemplate(kMenu, r, std::nullopt);
        QVERIFY(result.refused());
        QCOMPARE(result.message(), QStringLiteral("菜单名称[用户资料]存在多个,请查证"));
        QCOMPARE(result.refusal->box, framework::Refusal::Box::Info);
    }

    // name is written as a template would write it; expected is the text GetControlValue should
    // give.
    void controlValues_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("line edit, any letter case") << QStringLiteral("EDTNAME") << QStringLiteral("张三");
        QTest::newRow("label") << QStringLiteral("lblTitle") << QStringLiteral("营业报表");
        QTest::newRow("date") << QStringLiteral("dtFrom") << QStringLiteral("2026-01-02");
        // An optional date switched off reads as * instead of its date.
        QTest::newRow("optional date switched off") << QStringLiteral("dtTo") << QStringLiteral("*");
        QTest::newRow("derived edit") << QStringLiteral("edtDerived") << QStringLiteral("x");
        QTest::newRow("derived label") << QStringLiteral("lblDerived") << QStringLiteral("15.20");
        QTest::newRow("derived date") << QStringLiteral("dtDerived") << QStringLiteral("2026-03-04");
        // Push buttons are not read, so the lookup gives an empty string, the same as a missing
        // name.
        QTest::newRow("other class") << QStringLiteral("btnOther") << QString();
        QTest::newRow("no such control") << QStringLiteral("edtNone") << QString();
        // clang-format on
    }
    void controlValues() {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Caller supplies the plain controls; the derived ones and a button are added beside them.
        Caller caller;
        (new DerivedEdit(QStringLiteral("x"), &caller))
            ->setObjectName(QStringLiteral("edtDerived"));
        (new DerivedLabel(QStringLiteral("15.20"), &caller))
            ->setObjectName(QStringLiteral("lblDerived"));
        (new DerivedDate(QDate(2026, 3, 4), &caller))->setObjectName(QStringLiteral("dtDerived"));
        (new QPushButton(QStringLiteral("确定"), &caller))
            ->setObjectName(QStringLiteral("btnOther"));
        // ResolveControlValue matches objectName in any letter case.
        QCOMPARE(ResolveControlValue(&caller, name), expected);
    }

    // The label at child index 0 makes the dataset the second child, so it is named frxDataSet1. A
    // ReportDataSetObject with an empty report name is skipped.
    void offeredDataSetsAreNamedByTheirPlaceAmongTheScreensObjects() {
        QWidget caller;
        new QLabel(&caller);
        new ReportDataSetObject(test::salesData(1), &caller);
        new ReportDataSetObject(
            std::make_shared<MemoryDataSet>(QString(), QString(), QList<ReportField>{}),
            &caller); // no report name: not offered
        const ReportDataSets offered = collectReportDataSets(&caller);
        QCOMPARE(offered.size(), size_t(1));
        QCOMPARE(offered[0]->name(), QStringLiteral("frxDataSet1"));
        QCOMPARE(offered[0]->userName(), QStringLiteral("销售明细"));
    }

    // A framework::DataSet with a report name is offered through DataSetReportSource and named by
    // its place, index 0 here.
    void screenQueriesWithAReportNameAreOffered() {
        QWidget caller;
        auto* query = new framework::DataSet(&caller, QStringLiteral("qryUser"));
        query->defineFields(
            {QStringLiteral("SU_ID"), QStringLiteral("SU_NM"), QStringLiteral("SU_PS")});
        query->setDisplayLabels({{QStringLiteral("SU_ID"), QStringLiteral("用户编号")},
                                 {QStringLiteral("SU_NM"), QStringLiteral("用户姓名")}});
        // Hidden fields are left out of the offered fields.
        query->field(QStringLiteral("SU_PS")).setVisible(false);
        query->setReportName(QStringLiteral("用户资料"));
        for (const char* id : {"0001", "0002"}) {
            QVERIFY(query->append());
            query->setValue(QStringLiteral("SU_ID"), QString::fromLatin1(id));
            query->setValue(QStringLiteral("SU_NM"), QStringLiteral("张三"));
            query->setValue(QStringLiteral("SU_PS"), QStringLiteral("secret"));
            QVERIFY(query->post());
        }
        new framework::DataSet(&caller, QStringLiteral("qryOther"));              // no report name
        (new framework::DataSet(&caller))->setReportName(QStringLiteral("无名")); // no name
        // Has a report name but never receives a row or opens, so it is not offered.
        auto* closed = new framework::DataSet(&caller, QStringLiteral("qryClosed"));
        closed->setReportName(QStringLiteral("未打开"));
        const ReportDataSets offered = collectReportDataSets(&caller);
        QCOMPARE(offered.size(), size_t(1)); // not the closed query
        QVERIFY(dynamic_cast<const framework::DataSetReportSource*>(offered[0].get()));
        QCOMPARE(offered[0]->name(), QStringLiteral("frxDataSet0"));
        QCOMPARE(offered[0]->userName(), QStringLiteral("用户资料"));
        QCOMPARE(offered[0]->fields().size(), 2); // the hidden field is not offered
        ReportTemplate t;
        t.bands.push_back(test::band(
            BandType::MasterData, 6,
            {test::textObject(
                QStringLiteral("[用户资料.\"用户编号\"] [用户资料.\"用户姓名\"][用户资料.SU_PS]"),
                0, 80)},
            QStringLiteral("用户资料")));
        // One MasterData band over two rows gives two items; [用户资料.SU_PS] names a field that is
        // not offered, so it prints nothing and the last item reads "0002 张三".
        const PreparedReport r = ReportEngine(t, offered).prepare();
        QCOMPARE(r.pages[0].items.size(), size_t(2));
        QCOMPARE(r.pages[0].items[1].text, QStringLiteral("0002 张三"));
    }

    // Before a default exists, printDefaultReport returns false with a hint; after one is saved it
    // prints 25 rows into the redirected PDF.
    void printingTheDefaultTemplate() {
        test::TestDatabase database;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        setPrintRedirect(pdf);
        Caller caller(25);
        {
            // Scoped so that its record holds only the first call's messages.
            ScriptedMessages msgs;
            QVERIFY(!printDefaultReport(kMenu, &caller));
            QCOMPARE(msgs.lastText(), QStringLiteral("请先设置缺省报表!"));
            QCOMPARE(msgs.lastTitle(), QStringLiteral("提示信息"));
        }
        // The saved row is the default for kMenu and carries the list template with the control
        // line.
        TemplateRow r = row(QStringLiteral("01"), true);
        r.rptFile = salesListTemplate();
        QVERIFY(saveTemplate(kMenu, r, std::nullopt).ok());
        QVERIFY(printDefaultReport(kMenu, &caller));
        setPrintRedirect(QString());
        const QString text = test::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("销售列表")), qPrintable(text));
        // Control values from Caller: the upper-case EDTNAME finds edtName, and the switched-off
        // dtTo gives *.
        QVERIFY(text.contains(QStringLiteral("制表:张三 从2026-01-02到*")));
        QVERIFY(text.contains(QStringLiteral("JZ00025")));
        // The count line and the 487.50 total both show that all 25 rows went in.
        QVERIFY(text.contains(QStringLiteral("共25条")));
        QVERIFY(text.contains(QStringLiteral("487.50"))); // 1.5 * (1 + ... + 25)
        QVERIFY(text.contains(QStringLiteral("第1页/共1页")));
    }

    // Bytes that are not one of this system's templates make RunReport return false after a
    // message titled 操作错误.
    void badStoredTemplateIsReportedAndKept() {
        StoredTemplate broken(QByteArray("<TfrxReport Version=\"4\"/>"));
        QWidget caller;
        ScriptedMessages msgs;
        TPub_RptDesignfrm runner(&caller);
        QVERIFY(!runner.RunReport(&broken, &caller, TPub_RptDesignfrm::Print));
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QVERIFY(msgs.lastText().contains(QStringLiteral("不是本系统的报表模板")));
    }

    // A template whose text would exhaust the stack is refused with a message at print and
    // preview; the program goes on.
    void malformedTemplateTextIsRefused_data() {
        // The text goes into the last band of the receipt template, which is then written and run
        // as a stored template.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        const QString parens =
            QStringLiteral("[%1 1 %2]").arg(QString(15000, u'('), QString(15000, u')'));
        // 20000 pairs of minus sign and parenthesis before a field reach the depth limit.
        const QString minus =
            QStringLiteral("合计[%1销售明细.\"金额\"]").arg(QStringLiteral("-(").repeated(20000));
        QTest::newRow("nested parentheses, print") << parens << int(TPub_RptDesignfrm::Print);
        QTest::newRow("nested parentheses, preview") << parens << int(TPub_RptDesignfrm::Preview);
        QTest::newRow("minus and parentheses, print") << minus << int(TPub_RptDesignfrm::Print);
    }
    // RunReport must fail before any output: the preview handler is never called, and the message
    // stays under 300 characters although the expression runs to tens of thousands.
    void malformedTemplateTextIsRefused() {
        QFETCH(QString, text);
        QFETCH(int, mode);
        ReportTemplate t = checkoutReceiptTemplate();
        t.bands.back().objects.push_back(test::textObject(text, 0, 50));
        StoredTemplate field(writeTemplate(t));
        Caller caller;
        QTemporaryDir dir;
        setPrintRedirect(dir.filePath(QStringLiteral("out.pdf")));
        bool previewed = false;
        setPreviewHandler([&](const PreparedReport&) { previewed = true; });
        ScriptedMessages msgs;
        TPub_RptDesignfrm runner(&caller);
        QVERIFY(!runner.RunReport(&field, &caller, mode));
        setPrintRedirect(QString());
        setPreviewHandler({});
        QVERIFY(!previewed);
        QCOMPARE(msgs.lastTitle(), QStringLiteral("操作错误"));
        QVERIFY2(msgs.lastText().contains(QStringLiteral("表达式嵌套过深")),
                 qPrintable(msgs.lastText()));
        QVERIFY(msgs.lastText().size() < 300);
    }

    // A new database holds a seeded default template for 结账单打印, and it must print the bill.
    void seededCheckoutReceiptPrints() {
        test::TestDatabase database;
        const auto data = defaultTemplate(QStringLiteral("结账单打印"));
        QVERIFY(data);
        // The two datasets carry explicit component names, frxDataSet3 and frxDataSet5.
        auto head = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet3"), QStringLiteral("结账明细"),
            QList<ReportField>{{QStringLiteral("CheckCode"), QStringLiteral("结账单号")},
                               {QStringLiteral("YSMoney"), QStringLiteral("应收金额")},
                               {QStringLiteral("SSMoney"), QStringLiteral("实收金额")}});
        head->addRow({QStringLiteral("JZ2026000001"), 86.0, 100.0});
        auto lines = std::make_shared<MemoryDataSet>(
            QStringLiteral("frxDataSet5"), QStringLiteral("下单明细"),
            QList<ReportField>{{QStringLiteral("ItemName"), QStringLiteral("项目名称")},
                               {QStringLiteral("Qty"), QStringLiteral("数量")},
                               {QStringLiteral("Money"), QStringLiteral("金额")}});
        lines->addRow({QStringLiteral("游泳单次"), 2, 60.0});
        lines->addRow({QStringLiteral("矿泉水"), 1, 26.0});
        // A bill of twenty lines, one with a name too long for its column.
        lines->addRow({QStringLiteral("私人教练课程十二节套餐含体测"), 1, 0.0});
        for (int i = 4; i <= 20; ++i)
            lines->addRow({QStringLiteral("饮料%1").arg(i), 1, 0.0});
        QWidget caller;
        new ReportDataSetObject(head, &caller);
        new ReportDataSetObject(lines, &caller);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("receipt.pdf"));
        setPrintRedirect(pdf);
        StoredTemplate field(*data);
        TPub_RptDesignfrm runner(&caller);
        // CallerForm is set to the same widget that supplies the datasets.
        runner.CallerForm = &caller;
        QVERIFY(runner.RunReport(&field, &caller, TPub_RptDesignfrm::Print));
        setPrintRedirect(QString());
        const QString text = test::pdfText(pdf);
        for (const char* part : {"结账单", "JZ2026000001", "游泳单次", "60.00", "矿泉水", "86.00",
                                 "100.00", "饮料20", "谢谢惠顾"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), qPrintable(text));
        // One piece of roll paper, as long as the bill; the long name on two lines.
        QCOMPARE(test::pdfPages(pdf).size(), 1);
        // The long name wraps, so its start and its end appear as separate pieces of text.
        QVERIFY2(text.contains(QStringLiteral("私人教练课程十")) &&
                     text.contains(QStringLiteral("体测")),
                 qPrintable(text));
    }

    // A receipt seeded before roll paper goes onto continuous paper, its item names wrap, and
    // the rest of the design stays.
    void seededReceiptMovesToRollPaper() {
        // Builds an older receipt: cut paper, nothing wraps or grows, and a changed title that
        // must survive the migration.
        test::TestDatabase database;
        ReportTemplate old = checkoutReceiptTemplate();
        old.continuous = false;
        for (ReportBand& b : old.bands)
            for (ReportObject& o : b.objects)
                o.wordWrap = o.grow = false;
        old.bands.front().objects.front().text = QStringLiteral("本店结账单");
        // The older receipt replaces the seeded row 001, and deleting the migration record makes
        // db::migrate run that migration again and report its id.
        db::execute(QStringLiteral("UPDATE Sys_Report SET RptFile = :file WHERE RptCode = '001'"),
                    {{QStringLiteral("file"), writeTemplate(old)}});
        db::execute(QStringLiteral("DELETE FROM Sys_SchemaVersion WHERE MigrationId = "
                                   "'report/0002-receipt-roll-paper'"));
        QCOMPARE(db::migrate(), QStringList{QStringLiteral("report/0002-receipt-roll-paper")});
        // After the migration the receipt is on continuous paper, keeps its custom title, and has
        // exactly one object that both grows and wraps.
        const ReportTemplate now = readTemplate(*defaultTemplate(QStringLiteral("结账单打印")));
        QVERIFY(now.continuous);
        QCOMPARE(now.bands.front().objects.front().text, QStringLiteral("本店结账单"));
        int growing = 0;
        for (const ReportBand& b : now.bands)
            for (const ReportObject& o : b.objects)
                if (o.grow && o.wordWrap)
                    ++growing;
        QCOMPARE(growing, 1);
    }

    // The design handler is used instead of the designer: it counts calls and adds a 10 mm title
    // band to the template it receives.
    void templateListAddDesignSaveAndClose() {
        test::TestDatabase database;
        test::FixedRights rights;
        Caller caller;
        ScriptedMessages msgs;
        int designs = 0;
        setDesignHandler([&designs](ReportTemplate& t) {
            ++designs;
            t.bands.push_back(test::band(BandType::ReportTitle, 10,
                                         {test::textObject(QStringLiteral("设计过"), 0, 30)}));
            return true;
        });
        // In Browse with no rows, the code field is read-only and Save is disabled.
        TPub_RptAddDlg dialog(&caller);
        dialog.CallerForm = &caller;
        dialog.MenuName = kMenu;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("用户资料 - 报表"));
        QVERIFY(dialog.rows().empty());
        QVERIFY(dialog.edtCode->isReadOnly());
        QVERIFY(!dialog.actSave->isEnabled());

        // Insert enables Save and disables Design and Insert until the row is saved.
        dialog.actInsetExecute();
        QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Insert);
        QVERIFY(dialog.actSave->isEnabled() && !dialog.actDesign->isEnabled() &&
                !dialog.actInset->isEnabled());
        dialog.edtCode->setText(QStringLiteral("01"));
        dialog.edtName->setText(QStringLiteral("会员列表"));
        dialog.chkDefault->setChecked(true);
        // A saved row has no template bytes until it is designed.
        QVERIFY(dialog.actSaveExecute());
        QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Browse);
        QCOMPARE(stored(QStringLiteral("01"))->isDefault, QStringLiteral("y"));
        QVERIFY(stored(QStringLiteral("01"))->rptFile.isEmpty());

        // Designing puts the row into edit; cancelling drops the design.
        dialog.actDesignExecute();
        QCOMPARE(designs, 1);
        QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Edit);
        QVERIFY(!dialog.shownRow().rptFile.isEmpty());
        dialog.actCancelExecute();
        QVERIFY(stored(QStringLiteral("01"))->rptFile.isEmpty());

        // Designing again and saving stores it.
        dialog.actDesignExecute();
        // One band after saving shows that the cancelled design was not kept.
        QVERIFY(dialog.actSaveExecute());
        QCOMPARE(readTemplate(stored(QStringLiteral("01"))->rptFile).bands.size(), size_t(1));

        // A second default is refused; the row stays in edit with its values.
        dialog.actInsetExecute();
        dialog.edtCode->setText(QStringLiteral("02"));
        dialog.chkDefault->setChecked(true);
        // The save fails, and the state and typed values stay so the user can correct them.
        QVERIFY(!dialog.actSaveExecute());
        QCOMPARE(msgs.lastText(), QStringLiteral("已存在缺省打印,不允许再设置!"));
        QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Insert);
        QCOMPARE(dialog.edtCode->text(), QStringLiteral("02"));

        // Closing while editing: Yes saves, and a refused save keeps the dialog open.
        msgs.answer(true);
        // Yes tries to save; the refusal is the last message, so the unsaved-data prompt is second
        // to last, and the dialog stays open.
        dialog.actCloseExecute();
        QVERIFY(dialog.isVisible());
        QCOMPARE(msgs.shown().at(msgs.shown().size() - 2).text,
                 QStringLiteral("数据未保存，是否保存？"));
        // No cancels and closes with OK.
        msgs.answer(false);
        // No drops the pending row and closes with Accepted; only 01 stays stored.
        dialog.actCloseExecute();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(loadTemplates(kMenu).size(), size_t(1));
        setDesignHandler({});
    }

    // As a new user would: from a list page, add a template, design it from the page's
    // fields, save it as default, preview it and print it.
    void fromAListPageToAPrintedReport() {
        // 60 users plus the admin row the database starts with make 61 rows, enough for two pages.
        test::TestDatabase database;
        test::FixedRights rights;
        for (int i = 1; i <= 60; ++i)
            db::execute(
                QStringLiteral("INSERT INTO Sys_user (SU_ID, SU_NM) VALUES (:id, :nm)"),
                {{QStringLiteral("id"), QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0'))},
                 {QStringLiteral("nm"), QStringLiteral("员工%1号").arg(i)}});
        QWidget page;
        auto* query = new framework::DataSet(&page, QStringLiteral("qryUser"));
        query->setSql(QStringLiteral("SELECT SU_ID, SU_NM FROM Sys_user ORDER BY SU_ID"));
        query->setDisplayLabels({{QStringLiteral("SU_ID"), QStringLiteral("用户编号")},
                                 {QStringLiteral("SU_NM"), QStringLiteral("用户姓名")}});
        query->setReportName(QStringLiteral("用户资料"));
        query->open();
        // The design handler builds the template from the page's offered dataset, as a user would
        // from its fields.
        setDesignHandler([&page](ReportTemplate& t) {
            const ReportDataSets offered = collectReportDataSets(&page);
            t = listTemplate(*offered.at(0), QStringLiteral("用户名单"));
            return true;
        });
        ScriptedMessages msgs;
        TPub_RptAddDlg dialog(&page);
        dialog.CallerForm = &page;
        dialog.MenuName = kMenu;
        dialog.show();
        dialog.actInsetExecute();
        dialog.edtCode->setText(QStringLiteral("01"));
        dialog.edtName->setText(QStringLiteral("用户名单"));
        dialog.chkDefault->setChecked(true);
        // The row is saved first, then designed and saved again with its template.
        QVERIFY(dialog.actSaveExecute());
        dialog.actDesignExecute();
        QVERIFY(dialog.actSaveExecute());
        setDesignHandler({});

        std::optional<PreparedReport> previewed;
        // The preview handler captures the prepared report instead of opening a window; the 61
        // rows fill 2 pages.
        setPreviewHandler([&previewed](const PreparedReport& r) { previewed = r; });
        dialog.actPreviewExecute();
        setPreviewHandler({});
        QVERIFY(previewed);
        QCOMPARE(previewed->pages.size(), size_t(2));

        // Escape closes the dialog before printing from the page.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("users.pdf"));
        setPrintRedirect(pdf);
        // printDefaultReport finds the default saved for kMenu and prints it with the page's
        // datasets.
        QVERIFY(printDefaultReport(kMenu, &page));
        setPrintRedirect(QString());
        const QStringList pages = test::pdfPages(pdf);
        QCOMPARE(pages.size(), 2);
        QVERIFY2(pages[0].contains(QStringLiteral("用户名单")), qPrintable(pages[0]));
        QVERIFY(pages[0].contains(QStringLiteral("员工1号")));
        QVERIFY(pages[1].contains(QStringLiteral("员工60号")));
        QVERIFY(pages[1].contains(QStringLiteral("共61条"))); // admin is there from the start
        QVERIFY(pages[1].contains(QStringLiteral("第2页/共2页")));
        // No message box appeared anywhere along the way.
        QVERIFY(msgs.shown().empty());
    }

    // Rows 01 and 02 are stored; row index 1 is 02.
    void templateListDelete() {
        test::TestDatabase database;
        test::FixedRights rights;
        for (const char* code : {"01", "02"}) {
            TemplateRow r = row(QString::fromLatin1(code), false);
            QVERIFY(saveTemplate(kMenu, r, std::nullopt).ok());
        }
        ScriptedMessages msgs;
        TPub_RptAddDlg dialog;
        // No calling form is passed.
        dialog.LoadTemplates(nullptr, kMenu);
        dialog.setCurrentRow(1);
        // No on the confirmation keeps both rows; Yes deletes 02, and the dialog then shows 01.
        msgs.answer(false);
        dialog.actDeleteExecute();
        QCOMPARE(msgs.lastText(), QStringLiteral("确定要删除此报表吗？"));
        QCOMPARE(loadTemplates(kMenu).size(), size_t(2));
        msgs.answer(true);
        dialog.actDeleteExecute();
        QCOMPARE(loadTemplates(kMenu).size(), size_t(1));
        QCOMPARE(loadTemplates(kMenu).front().rptCode, QStringLiteral("01"));
        QCOMPARE(dialog.edtCode->text(), QStringLiteral("01"));
    }

    // Without the design right of the menu name (here the checkout's receipt, "结账单打印")
    // the list is read-only: its templates are previewed and printed, not added, designed,
    // changed or deleted, also when the actions are called past the hidden buttons.
    void templateListWithoutDesignRightIsReadOnly() {
        // setRightsProvider returns the previous provider, which is put back at the end.
        test::TestDatabase database;
        const QString receipt = QStringLiteral("结账单打印");
        // Every right but 设计 for the receipt; every right elsewhere.
        const framework::RightsProvider previous =
            framework::setRightsProvider([receipt](const QString& caption) {
                return caption == receipt ? QStringLiteral("111111111011") : QString(12, u'1');
            });
        // The stored default is kept so the test can show it is unchanged afterwards.
        const std::optional<QByteArray> before = defaultTemplate(receipt);
        QVERIFY(before); // a new database has the 80 mm receipt
        ScriptedMessages msgs;
        int designs = 0;
        setDesignHandler([&designs](ReportTemplate&) {
            ++designs;
            return true;
        });
        Caller caller;
        {
            TPub_RptAddDlg dialog(&caller);
            dialog.CallerForm = &caller;
            dialog.MenuName = receipt;
            dialog.show();
            QVERIFY(!dialog.designAllowed());
            QCOMPARE(int(dialog.rows().size()), 1);
            // Every editing action is hidden and disabled, while preview and print stay available.
            for (QAction* a : {dialog.actInset, dialog.actSave, dialog.actCancel, dialog.actDelete,
                               dialog.actDesign})
                QVERIFY2(!a->isVisible() && !a->isEnabled(), qPrintable(a->text()));
            QVERIFY(dialog.actPreview->isEnabled() && dialog.actPrint->isEnabled());
            // Calling the action directly still shows the refusal and stays in Browse.
            dialog.actInsetExecute();
            QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
            QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Browse);
            msgs.clear();
            // Design and delete each show one refusal, and the design handler is never called.
            dialog.actDesignExecute();
            dialog.actDeleteExecute();
            QCOMPARE(int(msgs.shown().size()), 2);
            QCOMPARE(msgs.lastText(), QStringLiteral("没有此功能的操作权限!"));
            QCOMPARE(designs, 0);
            QCOMPARE(dialog.state(), TPub_RptAddDlg::State::Browse);
            QVERIFY(dialog.edtName->isReadOnly());
            // The dialog is destroyed at the closing brace, before the stored templates are
            // checked.
            dialog.actCloseExecute();
        }
        QCOMPARE(loadTemplates(receipt).size(), size_t(1));
        QCOMPARE(defaultTemplate(receipt), before);
        {
            // The same user designs the templates of a page whose design right he holds.
            TPub_RptAddDlg dialog(&caller);
            // LoadTemplates with a caller and kMenu reads the rights of that menu, which the
            // provider grants in full.
            dialog.LoadTemplates(&caller, kMenu);
            QVERIFY(dialog.designAllowed());
            QVERIFY(dialog.actInset->isVisible() && dialog.actInset->isEnabled());
        }
        // Reset the design handler and the rights provider.
        setDesignHandler({});
        framework::setRightsProvider(previous);
    }
};

QTEST_MAIN(TstReportTemplates)
#include "tst_report_templates.moc"
