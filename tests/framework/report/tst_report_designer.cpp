/*
 * Tests the report designer through its public calls and simulated mouse and key input: field
 * expressions, the template check, placing, moving, sizing and deleting objects, band heights,
 * saving, and the question asked on closing a modified design. Each test builds a ReportDesigner
 * over the sales dataset from ReportTestUtil, or over none, and reads the designed template to see
 * the effect. ScriptedMessages records the message boxes the designer shows and supplies the
 * answers to its questions.
 */
#include "ReportTestUtil.h"

#include "framework/MessageBox.h"
#include "framework/report/designer/DesignCanvas.h"
#include "framework/report/designer/FieldList.h"
#include "framework/report/designer/ReportDesigner.h"

#include <QMimeData>
#include <QtTest>

using namespace vadu;
using namespace vadu::report;

namespace {

// Canvas pixels per millimetre: the template stores positions in millimetres, so an offset of 20 ×
// k pixels becomes 20.
constexpr double k = DesignCanvas::kPixelsPerMm;

void drop(DesignCanvas* canvas, const QString& text, const QPointF& at) {
    // The drop must be accepted for the checks after it to mean anything.
    QVERIFY(canvas->dropText(text, at));
}

void dragMouse(QWidget* w, const QPointF& from, const QPointF& to) {
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from.toPoint());
    // The move event is built by hand so that it carries the held left button in its buttons state
    // between press and release.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to.toPoint());
}

} // namespace

class TstReportDesigner : public QObject {
    Q_OBJECT

private slots:
    void fieldExpressionsQuoteWhatNeedsIt_data() {
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("plain") << QStringLiteral("结账明细") << QStringLiteral("总金额") << QStringLiteral("[结账明细.\"总金额\"]");
        // A double quote inside the label is doubled.
        QTest::newRow("label with quote") << QStringLiteral("a") << QStringLiteral("x\"y") << QStringLiteral("[a.\"x\"\"y\"]");
        // A dataset name with a dot is quoted, while the plain row leaves it bare; the label is
        // quoted in every row.
        QTest::newRow("dataset with dot") << QStringLiteral("a.b") << QStringLiteral("f") << QStringLiteral("[\"a.b\".\"f\"]");
        // clang-format on
    }
    void fieldExpressionsQuoteWhatNeedsIt() {
        QFETCH(QString, dataSet);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        QCOMPARE(fieldExpression(dataSet, label), expected);
    }

    // The designer's check and preview name every field and word that prints as nothing.
    void checkAndPreviewListUnknownNames() {
        ScriptedMessages msgs;
        // The sales data offers dataset 销售明细 with fields labelled 单号, 类别 and 金额.
        ReportDesigner designer(ReportTemplate(), {test::salesData(3)}, {});
        designer.addBand(BandType::MasterData);
        designer.insertText(QStringLiteral("[销售明细.\"金额\"]"));
        // A known field gives no problems and the all-clear message.
        QCOMPARE(designer.checkTemplate(), QStringList());
        QCOMPARE(msgs.lastText(), QStringLiteral("检查完毕,没有发现问题。"));

        // 金额 outside the brackets is plain text, but [元] is read as an expression naming an
        // unknown word.
        designer.insertText(QStringLiteral("金额[元]"));
        designer.insertText(QStringLiteral("[销售明细.\"单价\"]"));
        const QStringList problems = designer.checkTemplate();
        // Two problems are reported, in the order the texts were inserted.
        QCOMPARE(problems.size(), 2);
        QVERIFY(problems[0].endsWith(QStringLiteral("不能识别的词: 元")));
        QVERIFY(problems[1].endsWith(QStringLiteral("字段不存在: 销售明细.\"单价\"")));
        // Each problem is also shown in the message.
        for (const QString& p : problems)
            QVERIFY2(msgs.lastText().contains(p), qPrintable(msgs.lastText()));

        designer.insertText(QStringLiteral("[1 +]"));
        // The unfinished expression is reported as the first problem.
        QVERIFY(designer.checkTemplate().value(0).contains(QStringLiteral("表达式不完整")));
    }

    void designWithTheMouse() {
        ScriptedMessages msgs;
        auto data = test::salesData(3);
        ReportDesigner designer(ReportTemplate(), {data}, {});
        designer.show();
        DesignCanvas* canvas = designer.canvas();

        designer.addBand(BandType::PageFooter);
        // Added second but placed above the page footer, so it is band 0.
        designer.addBand(BandType::MasterData); // goes above the page footer
        // t is a reference, so the later checks see each change the canvas makes.
        const ReportTemplate& t = designer.designedTemplate();
        QCOMPARE(t.bands.size(), size_t(2));
        QCOMPARE(t.bands[0].type, BandType::MasterData);
        // The band is bound to the dataset by its display name.
        QCOMPARE(t.bands[0].dataSet, QStringLiteral("销售明细")); // the only offered dataset

        // A field dropped on the data band becomes a text object where it was dropped.
        const QRectF band = canvas->bandRect(0);
        drop(canvas, fieldExpression(QStringLiteral("销售明细"), QStringLiteral("金额")),
             band.topLeft() + QPointF(20 * k, 1 * k));
        QCOMPARE(t.bands[0].objects.size(), size_t(1));
        const ReportObject& o = t.bands[0].objects[0];
        QCOMPARE(o.text, QStringLiteral("[销售明细.\"金额\"]"));
        // The drop point, taken relative to the band and converted to millimetres, gives (20, 1).
        QCOMPARE(o.rect.topLeft(), QPointF(20, 1));
        // The new object, band 0 object 0, is selected.
        QCOMPARE(canvas->selection(), (DesignSelection{0, 0}));

        // Dragging moves it 10 mm right; the corner handle makes it 5 mm wider.
        const QPointF centre = canvas->objectRect(0, 0).center();
        // Pressing in the middle of the object moves it, so x goes from 20 to 30.
        dragMouse(canvas, centre, centre + QPointF(10 * k, 0));
        QCOMPARE(o.rect.x(), 30.0);
        const QRectF r = canvas->objectRect(0, 0);
        // Pressing on the bottom-right corner resizes: a width of 35 after a 5 mm drag means the
        // dropped object was 30 mm wide, and its x stays 30.
        dragMouse(canvas, r.bottomRight(), r.bottomRight() + QPointF(5 * k, 0));
        QCOMPARE(o.rect.width(), 35.0);
        QCOMPARE(o.rect.x(), 30.0);

        // The band's lower edge sets its height.
        const double before = t.bands[0].height;
        const QPointF edge(canvas->bandRect(0).center().x() + 60 * k, canvas->bandRect(0).bottom());
        // Dragging the band's lower edge down 4 mm adds 4 to its height.
        dragMouse(canvas, edge, edge + QPointF(0, 4 * k));
        QCOMPARE(t.bands[0].height, before + 4);

        // Delete removes the selected object.
        canvas->setSelection({0, 0});
        // Delete acts on the current selection, which is set explicitly just before.
        QTest::keyClick(canvas, Qt::Key_Delete);
        QVERIFY(t.bands[0].objects.empty());

        // Saving records the datasets the design uses.
        designer.insertText(QStringLiteral("[销售明细.\"单号\"]"));
        designer.accept();
        // The dataset is recorded by both its internal name frxDataSet1 and its display name.
        QCOMPARE(
            designer.designedTemplate().dataSets,
            (std::vector<DataSetRef>{{QStringLiteral("frxDataSet1"), QStringLiteral("销售明细")}}));
    }

    void closingAModifiedDesignAsks() {
        ScriptedMessages msgs;
        ReportDesigner designer(ReportTemplate(), {}, {});
        designer.show();
        // Adding a band marks the design modified.
        designer.addBand(BandType::ReportTitle);
        // The first answer is no, so the dialog closes as rejected.
        msgs.answer(false);
        designer.reject();
        QCOMPARE(msgs.lastText(), QStringLiteral("报表设计已修改,是否保存？"));
        QCOMPARE(designer.result(), int(QDialog::Rejected));
        // Shown again because reject closed it.
        designer.show();
        // Answering yes saves the design, so the result is Accepted even though reject was called.
        msgs.answer(true);
        designer.reject();
        QCOMPARE(designer.result(), int(QDialog::Accepted));
    }

    void objectsNeedABand() {
        ScriptedMessages msgs;
        ReportDesigner designer(ReportTemplate(), {}, {});
        // With no band, the object is refused with a message and no band is created for it.
        designer.addObject(ObjectKind::Text);
        QCOMPARE(msgs.lastText(), QStringLiteral("请先添加报表带!"));
        QVERIFY(designer.designedTemplate().bands.empty());
    }
};

// QTEST_MAIN creates the application object that the designer's widgets need.
QTEST_MAIN(TstReportDesigner)
#include "tst_report_designer.moc"
