#include "ModalRunner.h"
#include "ShownValues.h"
#include "WalkDesk.h"

#include "app/Screens.h"
#include "framework/MessageBox.h"
#include "framework/ProgramEnd.h"
#include "framework/PubDM.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/pages/PageRights.h"
#include "shell/ScreenCatalogue.h"
#include "support/TestDatabase.h"

#include "framework/pickers/EntryDateEdit.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSpinBox>
#include <QtTest>
#include <cstdio>
#include <memory>

using namespace vadu;
using framework::DataSet;
using framework::FieldBinding;
using shell::CatalogueEntry;
using shell::EntryKind;
using shell::ScreenCatalogue;

namespace unbound_walk {

// A window that edits records through bound boxes: one binding is enough to tell it.
bool editsRecords(QWidget* window) {
    for (FieldBinding* b : window->findChildren<FieldBinding*>())
        if (auto* w = qobject_cast<QWidget*>(b->parent()); w && w->window() == window)
            return true;
    return false;
}

// The shown, enabled action of a window with this text (新增, 编辑).
QAction* actionOf(QWidget* window, const QString& text) {
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->text() != text || !a->isVisible() || !a->isEnabled())
            continue;
        for (QObject* o : a->associatedObjects())
            if (auto* w = qobject_cast<QWidget*>(o); w && w->window() == window && w->isVisible())
                return a;
    }
    return nullptr;
}

void cancelRows(QWidget* window) {
    for (DataSet* ds : window->findChildren<DataSet*>())
        if (ds->isEditing())
            ds->cancel();
}

// Collects the unbound boxes of record windows, each once, as "screen | box | class".
class Finder {
public:
    void look(QWidget* window, const QString& screen) {
        if (!window || !editsRecords(window))
            return;
        // VADU_WALK_TRACE=1 lists every record window looked at.
        static const bool trace = qEnvironmentVariableIntValue("VADU_WALK_TRACE") != 0;
        if (trace)
            qInfo().noquote() << "unbound boxes:" << screen;
        for (QWidget* box : framework::unboundBoxes(window)) {
            const QString line = QStringLiteral("%1 | %2 | %3")
                                     .arg(screen, test::walk::nameOf(box),
                                          QString::fromLatin1(box->metaObject()->className()));
            if (!lines_.contains(line))
                lines_ << line;
        }
    }
    const QStringList& lines() const { return lines_; }

private:
    QStringList lines_;
};

QString titleOf(const QWidget* w) {
    return w->windowTitle().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                      : w->windowTitle();
}

} // namespace unbound_walk

using namespace unbound_walk;

// On a screen that edits records, every box the operator can change is bound to its field or
// marked unbound on purpose (a filter, a query condition, an input its OK reads): a box that
// is neither drops what is typed into it unless its screen reads it by hand.
class TstUnboundBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::registerAllScreens(); }

    // The check on a small record dialog: which boxes it lists.
    void listsOnlyBoxesNeitherBoundNorMarked() {
        DataSet ds;
        ds.field(QStringLiteral("name"));
        QDialog window;
        auto* bound = new QLineEdit(&window);
        framework::bindLineEdit(bound, &ds, QStringLiteral("name"));
        auto* loose = new QLineEdit(&window);
        loose->setObjectName(QStringLiteral("loose"));
        auto* looseCheck = new QCheckBox(&window);
        looseCheck->setObjectName(QStringLiteral("looseCheck"));
        auto* marked = new QLineEdit(&window);
        framework::markUnbound(marked, QStringLiteral("search"));
        auto* holder = new QWidget(&window);
        framework::markUnbound(holder, QStringLiteral("query conditions"));
        new QComboBox(holder);
        auto* readOnly = new QLineEdit(&window);
        readOnly->setReadOnly(true);
        auto* disabled = new QPlainTextEdit(&window);
        disabled->setEnabled(false);
        auto* hidden = new QLineEdit(&window);
        hidden->hide();
        new QDateEdit(&window); // its own line edit is not listed apart
        auto* spin = new QSpinBox(&window);
        spin->setObjectName(QStringLiteral("spin"));
        window.show();
        QStringList names;
        for (QWidget* w : framework::unboundBoxes(&window))
            names << w->objectName();
        names.sort();
        QCOMPARE(names, (QStringList{QString(), "loose", "looseCheck", "spin"}));
        QVERIFY(framework::isMarkedUnbound(holder->findChild<QComboBox*>()));
        QVERIFY(framework::isBoundBox(bound));
    }

    void everyScreen() {
        test::walk::WalkDesk desk;
        QVERIFY(desk.loggedIn());
        QVERIFY2(desk.refused().isEmpty(), qPrintable(desk.refused().join(u'\n')));
        // Questions are answered No: nothing is deleted and no window stays on a question.
        ScriptedMessages boxes(false);
        const ProgramEndHandler ending = setProgramEndHandler([] {});
        const auto restoreEnding = qScopeGuard([&] { setProgramEndHandler(ending); });
        Finder finder;
        const auto lookAtDialog = [&finder](const QString& screen) {
            return [&finder, screen](QDialog* d) {
                finder.look(d, screen + QStringLiteral(" > ") + titleOf(d));
            };
        };
        const ScreenCatalogue& catalogue = ScreenCatalogue::instance();
        for (const CatalogueEntry& e : catalogue.entries()) {
            if (!catalogue.isBuilt(e.action))
                continue;
            switch (e.kind) {
            case EntryKind::Page: {
                std::unique_ptr<QWidget> page(catalogue.pageFactory(e.action)(nullptr));
                page->resize(1200, 760);
                page->show();
                QPointer<QWidget> alive(page.get());
                finder.look(page.get(), e.caption);
                // The record dialogs and panels that adding and editing open.
                for (const QString& text : {QStringLiteral("新增"), QStringLiteral("编辑")}) {
                    if (!alive)
                        break;
                    QAction* a = actionOf(page.get(), text);
                    if (!a)
                        continue;
                    try {
                        test::walk::runOpeningModals([a] { a->trigger(); },
                                                     lookAtDialog(e.caption + u' ' + text));
                    } catch (const std::exception&) {
                        // An action that fails is the walk's to report; the boxes it shows
                        // are still looked at.
                    }
                    if (!alive)
                        break;
                    finder.look(page.get(), e.caption + u' ' + text);
                    cancelRows(page.get());
                }
                if (alive)
                    page->hide();
                break;
            }
            case EntryKind::Dialog: {
                std::unique_ptr<QDialog> dialog(catalogue.dialogFactory(e.action)(nullptr));
                test::walk::runOpeningModals([&] { dialog->exec(); }, lookAtDialog(e.caption));
                break;
            }
            case EntryKind::ShopSale:
            case EntryKind::Program:
                break;
            }
        }
        for (const char* key : {shell::kLocalConfigDialog, shell::kEarlyWarningDialog}) {
            if (const shell::DialogFactory factory = catalogue.dialogFactory(key)) {
                std::unique_ptr<QDialog> dialog(factory(nullptr));
                test::walk::runOpeningModals([&] { dialog->exec(); },
                                             lookAtDialog(QString::fromLatin1(key)));
            }
        }
        if (!finder.lines().isEmpty())
            std::fputs(qPrintable(QStringLiteral("boxes neither bound nor marked unbound:\n") +
                                  finder.lines().join(u'\n') + u'\n'),
                       stdout);
        QVERIFY2(finder.lines().isEmpty(), "boxes neither bound nor marked unbound, listed above");
    }
};

QTEST_MAIN(TstUnboundBoxes)
#include "tst_unbound_boxes.moc"
