#include "ModalRunner.h"
#include "ShownValues.h"
#include "WalkDesk.h"

#include "app/Screens.h"
#include "db/Sql.h"
#include "db/TextChecks.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/ShowOnTabs.h"
#include "shell/ScreenCatalogue.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextDocumentFragment>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace vadu;
using framework::DataSet;
using framework::FieldBinding;
using shell::CatalogueEntry;
using shell::EntryKind;
using shell::ScreenCatalogue;

namespace too_long {

// The grid layout among `layout` and the layouts inside it that holds `w` itself.
QGridLayout* gridHolding(QLayout* layout, QWidget* w) {
    if (!layout)
        return nullptr;
    if (auto* grid = qobject_cast<QGridLayout*>(layout); grid && grid->indexOf(w) >= 0)
        return grid;
    for (int i = 0; i < layout->count(); ++i)
        if (QGridLayout* inner = gridHolding(layout->itemAt(i)->layout(), w))
            return inner;
    return nullptr;
}

// The caption shown beside `box`: the label before it in its grid line (the box or the
// widget holding it), or the title of a group box around it; the red star of a required
// field left out.
QString shownCaption(QWidget* box, QWidget* window) {
    for (QWidget* w = box; w && w != window; w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        if (!parent)
            break;
        if (QGridLayout* grid = gridHolding(parent->layout(), w)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(w), &row, &column, &rows, &columns);
            QLayoutItem* before = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
            if (auto* label = before ? qobject_cast<QLabel*>(before->widget()) : nullptr) {
                const QString text =
                    QTextDocumentFragment::fromHtml(label->text()).toPlainText().trimmed();
                return text.endsWith(u'*') ? text.chopped(1).trimmed() : text;
            }
        }
        if (auto* group = qobject_cast<QGroupBox*>(parent))
            return group->title();
    }
    return {};
}

struct TextBox {
    QPointer<QWidget> box;
    DataSet* ds = nullptr;
    QString field;
};

// The text boxes of `window` bound to a field of a dataset that saves to a table.
std::vector<TextBox> textBoxes(QWidget* window) {
    std::vector<TextBox> out;
    for (FieldBinding* b : window->findChildren<FieldBinding*>()) {
        auto* w = qobject_cast<QWidget*>(b->parent());
        if (!w || !b->dataSet() || b->dataSet()->updateTable().isEmpty())
            continue;
        // A date box reads its text as a date: a long text is refused as no date.
        if (qobject_cast<framework::EntryDateEdit*>(w))
            continue;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            out.push_back({w, b->dataSet(), b->fieldName()});
    }
    return out;
}

// Puts `text` into the box as typed: the box's own text replaced, key by key.
void typeInto(QWidget* box, const QString& text) {
    framework::showOnTabs(box);
    box->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->selectAll();
        QTest::keyClicks(line, text);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) {
        memo->selectAll();
        QTest::keyClicks(memo, text);
    }
}

bool takesTyping(QWidget* box) {
    if (!box || !box->isEnabled())
        return false;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return !line->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        return !memo->isReadOnly();
    return false;
}

int maxLength(QWidget* box) {
    auto* line = qobject_cast<QLineEdit*>(box);
    return line ? line->maxLength() : 1 << 30;
}

// The enabled action of the page with this text (its toolbar's 编辑, 新增, 保存).
QAction* pageAction(QWidget* page, const QString& text) {
    for (QAction* a : page->findChildren<QAction*>())
        if (a->text() == text && a->isEnabled())
            return a;
    return nullptr;
}

void cancelEdits(QWidget* window) {
    for (DataSet* ds : window->findChildren<DataSet*>())
        if (ds->isEditing())
            ds->cancel();
}

} // namespace too_long

using namespace too_long;

// On every record page, a text longer than its column typed into a box and saved is refused
// by the caption shown beside the box, never by the column's name: one line per box that
// takes such a text, in a table over every page's boxes.
class TstTooLongBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllScreens(); }

    void refusalsNameTheCaption() {
        test::walk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        // The seeded members already hold every required value, so only the typed box can refuse.
        db::execute(QStringLiteral("UPDATE HY_Member SET MemberName = CardCode, ChipCode = "
                                   "CardCode WHERE COALESCE(MemberName, '') = ''"));
        ScriptedMessages boxes(false);
        const ProgramEndHandler ending = setProgramEndHandler([] {});
        const auto restoreEnding = qScopeGuard([&] { setProgramEndHandler(ending); });
        QStringList faults, otherwise;
        int tried = 0;
        QMap<QString, int> triedOn;
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (!catalogue.isBuilt(e.action) || e.kind != EntryKind::Page)
                continue;
            std::unique_ptr<QWidget> page(catalogue.pageFactory(e.action)(nullptr));
            page->resize(1200, 760);
            page->show();
            QPointer<QWidget> alive(page.get());
            const std::vector<TextBox> texts = textBoxes(page.get());
            for (const TextBox& t : texts) {
                if (!alive)
                    break;
                const int width = db::columnWidths(t.ds->updateTable()).value(t.field.toLower());
                if (!t.box || width <= 0 || maxLength(t.box) <= width)
                    continue;
                // The record opened as the clerk opens it: 编辑 on a saved one, else 新增.
                for (const QString& open : {QStringLiteral("编辑"), QStringLiteral("新增")}) {
                    if (t.ds->isEditing() && takesTyping(t.box))
                        break;
                    cancelEdits(page.get());
                    framework::showOnTabs(t.box);
                    if (QAction* a = pageAction(page.get(), open))
                        test::walk::runOpeningModals([a] { a->trigger(); }, [](QDialog*) {});
                    if (!alive || !t.box)
                        break;
                }
                if (!alive || !t.box || !t.ds->isEditing() || !takesTyping(t.box)) {
                    if (alive)
                        cancelEdits(page.get());
                    continue;
                }
                const QString caption = shownCaption(t.box, page.get());
                const QString typed(width + 1, u'x');
                typeInto(t.box, typed);
                const size_t from = boxes.shown().size();
                if (QAction* save = pageAction(page.get(), QStringLiteral("保存")))
                    test::walk::runOpeningModals([save] { save->trigger(); }, [](QDialog*) {});
                if (!alive)
                    break;
                const QString expected = db::textTooLongRefusal(caption, typed, width);
                QStringList said;
                for (size_t i = from; i < boxes.shown().size(); ++i)
                    said << boxes.shown()[i].text;
                // A save refused for another reason first (a required box left empty, a code
                // that finds nothing) says nothing about the length.
                const auto saying = [&](const QString& what) {
                    return std::any_of(said.cbegin(), said.cend(),
                                       [&](const QString& s) { return s.contains(what); });
                };
                if (!saying(QStringLiteral("的内容太长"))) {
                    otherwise << QStringLiteral("%1 | %2 | said: %3")
                                     .arg(e.caption, test::walk::nameOf(t.box, t.field),
                                          said.join(QStringLiteral(" / ")));
                    cancelEdits(page.get());
                    continue;
                }
                ++tried;
                ++triedOn[e.caption];
                if (caption.isEmpty() || !saying(expected))
                    faults << QStringLiteral("%1 | %2 | caption \"%3\" | said: %4")
                                  .arg(e.caption, test::walk::nameOf(t.box, t.field), caption,
                                       said.join(QStringLiteral(" / ")));
                cancelEdits(page.get());
            }
            if (alive)
                page->hide();
        }
        std::fputs(
            qPrintable(QStringLiteral("too-long texts refused in %1 boxes; refused first for "
                                      "another reason:\n%2\n")
                           .arg(tried)
                           .arg(otherwise.join(u'\n'))),
            stdout);
        for (auto it = triedOn.cbegin(); it != triedOn.cend(); ++it)
            std::fputs(qPrintable(QStringLiteral("%1: %2 boxes\n").arg(it.key()).arg(it.value())),
                       stdout);
        if (!faults.isEmpty())
            std::fputs(qPrintable(faults.join(u'\n') + u'\n'), stdout);
        QVERIFY(tried > 0);
        QVERIFY2(faults.isEmpty(), "too-long texts refused without the box's caption, above");
    }
};

QTEST_MAIN(TstTooLongBoxes)
#include "tst_too_long_boxes.moc"
