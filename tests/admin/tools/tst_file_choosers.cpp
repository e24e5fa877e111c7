/*
 * Checks that each file chooser the program opens from its screens is read-only and leaves no
 * delete, rename or new-folder action usable, and that the cash-drawer chooser lists folders and
 * executable programs. ChooserProbe drives each chooser from a 5 ms timer while the screen's call
 * blocks in the chooser's modal loop. The probe sends the chooser to a temporary folder holding a
 * 'club' subfolder, asks for the context menu on that entry, records which writing actions are
 * live, and rejects the chooser. The tests' own save, open and preview hooks are cleared first so
 * the program's real dialogs appear, and the save and open hooks are put back at the end.
 */
#include "admin/backup/TSys_Init.h"
#include "admin/localconfig/TSys_LocalConfigfrm.h"
#include "db/LocalConfig.h"
#include "framework/MessageBox.h"
#include "framework/PubDM.h"
#include "framework/export/ExportWizardDialog.h"
#include "framework/pages/PageServices.h"
#include "framework/pages/PictureSlot.h"
#include "framework/report/ReportEngine.h"
#include "framework/report/ReportOutput.h"
#include "framework/report/designer/PropertyPanel.h"
#include "support/TestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace vadu;

namespace {

// What a file chooser offered on a folder: whether it was read-only, and which of delete,
// rename and new folder its context menu on the folder and its buttons left usable.
struct ChooserSeen {
    // Window title as it was when the chooser was first seen.
    QString title;
    // Read from the chooser's ReadOnly option when it was first seen.
    bool readOnly = false;
    // Set once the context menu popped up, even if it held nothing writable, so an empty
    // `writable` can be told apart from a menu that never appeared.
    bool menuShown = false;
    // Object names of the writing menu actions and of the new-folder button that were visible and
    // enabled; empty is the passing result.
    QStringList writable;
};

// Runs `act`; every file chooser it opens is taken to `place`, its context menu is opened on
// the folder `place` holds (as a right-click would) and read, and the chooser is cancelled.
// Any other modal window goes to `other`, which advances or closes it.
class ChooserProbe {
public:
    explicit ChooserProbe(QString place) : place_(std::move(place)) {}

    // The timer starts before `act` because `act` normally blocks inside the chooser's exec loop,
    // where the timer keeps firing. The 30 ms wait afterwards keeps the timer alive a little
    // longer for windows that open late. The result holds one entry per distinct chooser seen, so
    // a size other than one means none or several opened.
    std::vector<ChooserSeen> run(const std::function<void()>& act,
                                 const std::function<void(QWidget*)>& other = {}) {
        seen_.clear();
        other_ = other;
        QTimer watch;
        watch.setInterval(5);
        QObject::connect(&watch, &QTimer::timeout, [this] { tick(); });
        watch.start();
        act();
        QTest::qWait(30);
        watch.stop();
        return seen_;
    }

private:
    // One step of a small state machine, run every 5 ms. An open popup menu is read and closed
    // first. Otherwise the active modal window decides: a non-chooser goes to `other_` or is
    // closed; a new chooser is recorded and redirected; a chooser whose menu was asked for waits
    // for it and is then rejected; any other chooser is searched for the 'club' row.
    void tick() {
        // The popup is checked before the modal window because the chooser stays the active modal
        // widget while its menu is up, and would otherwise fall into the chooser branches again.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // An action counts only when its object name is one of these and it is both visible
            // and enabled, so a hidden or greyed-out action passes.
            static const QStringList writing = {QStringLiteral("qt_delete_action"),
                                                QStringLiteral("qt_rename_action"),
                                                QStringLiteral("qt_new_folder_action")};
            for (QAction* a : menu->actions())
                if (writing.contains(a->objectName()) && a->isVisible() && a->isEnabled())
                    seen_.back().writable << a->objectName();
            seen_.back().menuShown = true;
            menu->close();
            return;
        }
        // A non-chooser modal window, such as a message box or a print preview, would keep the
        // chooser from appearing; without `other_` it is simply closed.
        QWidget* modal = QApplication::activeModalWidget();
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser) {
            if (modal && other_)
                other_(modal);
            else if (modal)
                modal->close();
            return;
        }
        // A different pointer means a new chooser. Its title and ReadOnly option are recorded as
        // they were on opening, and it is sent to the probe folder; the row search starts on a
        // later tick.
        if (chooser != current_) {
            current_ = chooser;
            menuAsked_ = false;
            seen_.push_back({chooser->windowTitle(), chooser->testOption(QFileDialog::ReadOnly)});
            chooser->setDirectory(place_);
            return;
        }
        // After the menu was requested, the probe waits until the popup branch has read it. It
        // then also checks the new-folder button, which exists apart from the menu.
        if (menuAsked_) {
            if (!seen_.back().menuShown)
                return;
            if (auto* button = chooser->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
                button && button->isVisible() && button->isEnabled())
                seen_.back().writable << button->objectName();
            // Clearing `current_` before rejecting makes the next chooser count as new, even if it
            // lands at the same address.
            current_ = nullptr;
            chooser->reject();
            return;
        }
        // The folder appears once the chooser has read the place, in the view it shows (list
        // or details).
        QAbstractItemView* view = nullptr;
        // Both views are looked up and the visible one is used; if both were visible, treeView,
        // checked last, would win.
        for (const char* name : {"listView", "treeView"})
            if (auto* v = chooser->findChild<QAbstractItemView*>(QString::fromLatin1(name));
                v && v->isVisible())
                view = v;
        if (!view || !view->model())
            return;
        const QAbstractItemModel* model = view->model();
        // Only direct children of the shown folder are searched. Until they are listed, the loop
        // finds nothing and the next tick tries again.
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex index = model->index(r, 0, view->rootIndex());
            if (index.data().toString() != QLatin1String("club"))
                continue;
            // The centre of the row's rectangle, in viewport coordinates, is used as the position
            // a right-click would give.
            const QPoint at = view->visualRect(index).center();
            menuAsked_ = true;
            // Outside this timer's slot, so that the menu's own loop keeps the timer going.
            QMetaObject::invokeMethod(
                view, [view, at] { emit view->customContextMenuRequested(at); },
                Qt::QueuedConnection);
            return;
        }
    }

    // Folder that every chooser is sent to. It must hold a 'club' entry, or no menu is ever asked
    // for and the chooser is never rejected.
    QString place_;
    std::function<void(QWidget*)> other_;
    std::vector<ChooserSeen> seen_;
    // Chooser being handled; it is only compared by pointer, never dereferenced.
    QFileDialog* current_ = nullptr;
    // True from queuing the context-menu request until the chooser is rejected.
    bool menuAsked_ = false;
};

// Searches toolbar actions only, matching their text exactly, and does nothing when none matches.
// The trigger is queued, so it runs from the event loop after the caller's timer slot has
// returned.
void triggerAction(QWidget* window, const QString& text) {
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == text) {
                QMetaObject::invokeMethod(
                    a, [a] { a->trigger(); }, Qt::QueuedConnection);
                return;
            }
}

// Returns the first push button whose text matches exactly, or null; callers click the result
// without checking.
QPushButton* buttonNamed(QWidget* parent, const QString& text) {
    for (QPushButton* b : parent->findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

class TstFileChoosers : public QObject {
    Q_OBJECT

private slots:
    // Every file chooser of the program, opened by its screen, offers no delete or rename on
    // a folder and no new folder: a clerk with no rights cannot remove the program folder
    // through one.
    void noChooserChangesFiles() {
        // The local settings row for WS1 is created if absent before it is opened, and admin then
        // logs in.
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing(QStringLiteral("WS1")));
        dm.openLocalConfig(QStringLiteral("WS1"));
        QVERIFY(dm.openLogin(QStringLiteral("admin")));
        // Choosers of the tests' own are set aside: the program's dialogs are under test.
        const auto savedSave = framework::setSaveFileChooser({});
        const auto savedOpen = framework::setOpenFileChooser({});
        // Cleared so that the preview entry opens the real print preview with its 导出PDF action.
        report::setPreviewHandler({});

        // The 'club' subfolder is what the probe right-clicks; it must still be a directory after
        // every chooser has run.
        QTemporaryDir place;
        QVERIFY(QDir(place.path()).mkdir(QStringLiteral("club")));
        ChooserProbe probe(place.path());

        admin::TSys_LocalConfigfrm settings;
        settings.show();
        admin::TSys_Init tools;
        // One-cell model, so the wizard has a table to export and a default target inside the
        // probe folder.
        QStandardItemModel rows(1, 1);
        exporting::ExportWizardDialog wizard(exporting::ExportTable(&rows),
                                             place.filePath(QStringLiteral("rows.xls")));
        // One band holding one picture object, selected in the panel, so that the panel offers the
        // 选择图片... button clicked below.
        report::ReportTemplate layout;
        layout.bands.push_back({});
        layout.bands.back().objects.push_back({.kind = report::ObjectKind::Picture});
        report::PropertyPanel properties(&layout, {});
        properties.showSelection({.band = 0, .object = 0});
        // A report with an empty layout on A4 paper in millimetres, for the preview entry.
        report::PreparedReport prepared;
        prepared.layout = std::make_shared<report::ReportTemplate>();
        prepared.paperSize = QSizeF(210, 297);
        bool pdfAsked = false;

        // `name` labels failure messages; `other` handles the modal windows that come before the
        // chooser.
        struct Chooser {
            const char* name;
            std::function<void()> open;
            std::function<void(QWidget*)> other;
        };
        const Chooser choosers[] = {
            {"备份数据库", [&] { tools.btnBackUpClick(); }, {}},
            {"恢复数据库", [&] { tools.chooseRestoreFile(place.path()); }, {}},
            {"导出到文件 of a grid",
             [&] {
                 framework::chooseSaveFile(nullptr, QStringLiteral("导出到文件"),
                                           place.filePath(QStringLiteral("rows.xls")),
                                           QStringLiteral("(*.xls)"));
             },
             {}},
            {"导出到文件 of the wizard",
             [&] { buttonNamed(&wizard, QStringLiteral("浏览..."))->click(); },
             {}},
            {"载入照片",
             [&] { framework::choosePictureFile(nullptr, QStringLiteral("载入照片")); },
             {}},
            {"选择图片 of the designer",
             [&] { buttonNamed(&properties, QStringLiteral("选择图片..."))->click(); },
             {}},
            {"导出PDF of the preview", [&] { report::previewReport(prepared, nullptr); },
             [&](QWidget* modal) {
                 // The first print preview gets its 导出PDF toolbar action queued. Every modal
                 // window seen after that is closed, including the preview itself once the PDF
                 // chooser has been rejected, which lets previewReport return.
                 if (qobject_cast<QPrintPreviewDialog*>(modal) && !pdfAsked) {
                     pdfAsked = true;
                     triggerAction(modal, QStringLiteral("导出PDF"));
                 } else if (pdfAsked) {
                     modal->close();
                 }
             }},
            {"钱箱程序", [&] { settings.edtCashBoxPathButtonClick(); }, {}},
        };
        // For each entry, exactly one chooser must open, its menu must have been shown, nothing
        // writable may be live, and its ReadOnly option must be set.
        for (const Chooser& c : choosers) {
            const std::vector<ChooserSeen> seen = probe.run(c.open, c.other);
            QVERIFY2(seen.size() == 1, c.name);
            QVERIFY2(seen.front().menuShown, c.name);
            QVERIFY2(seen.front().writable.isEmpty(),
                     qPrintable(QString::fromUtf8(c.name) + QLatin1String(": ") +
                                seen.front().writable.join(QLatin1Char(','))));
            QVERIFY2(seen.front().readOnly, c.name);
        }
        QVERIFY(QFileInfo(place.filePath(QStringLiteral("club"))).isDir());
        framework::setSaveFileChooser(savedSave);
        framework::setOpenFileChooser(savedOpen);
    }

    // 钱箱程序's chooser offers the folders and the programs of the folder it shows.
    void drawerChooserOffersPrograms() {
        TPubDM dm;
        test::TestDatabase fixture;
        ScriptedMessages msgs;
        QVERIFY(db::insertLocalConfigIfMissing(QStringLiteral("WS1")));
        dm.openLocalConfig(QStringLiteral("WS1"));
        // Both files get the same content, but only 'drawer' is executable for its owner, so the
        // permission alone separates them.
        QTemporaryDir place;
        QVERIFY(QDir(place.path()).mkdir(QStringLiteral("club")));
        for (const auto& [name, program] :
             {std::pair{"drawer", true}, std::pair{"logo.jpg", false}}) {
            QFile f(place.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner |
                             (program ? QFile::ExeOwner : QFile::Permissions()));
        }
        admin::TSys_LocalConfigfrm settings;
        settings.show();
        QStringList offered;
        QTimer watch;
        watch.setInterval(5);
        // Runs inside the chooser's modal loop. The first tick moves the chooser to the temporary
        // folder; later ticks re-read the visible view's rows. Once two or more rows are listed
        // the chooser is rejected, and `offered` keeps that last reading.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!chooser)
                return;
            if (chooser->directory().path() != place.path()) {
                chooser->setDirectory(place.path());
                return;
            }
            for (const char* name : {"listView", "treeView"}) {
                auto* view = chooser->findChild<QAbstractItemView*>(QString::fromLatin1(name));
                if (!view || !view->isVisible())
                    continue;
                const QAbstractItemModel* model = view->model();
                offered.clear();
                for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
                    offered << model->index(r, 0, view->rootIndex()).data().toString();
            }
            // The expected rows are the 'club' folder and 'drawer', so two rows are enough;
            // listing logo.jpg would make three, and the comparison would fail.
            if (offered.size() >= 2)
                chooser->reject();
        });
        watch.start();
        settings.edtCashBoxPathButtonClick();
        watch.stop();
        // Sorted so that the comparison does not depend on the view's row order.
        offered.sort();
        QCOMPARE(offered, (QStringList{"club", "drawer"}));
    }
};

QTEST_MAIN(TstFileChoosers)
#include "tst_file_choosers.moc"
