// The walk's work left on an inner tab that is not shown: 保存, the page's close, the exit.

#include "HiddenTabWalk.h"

#include "ClosingWalk.h"
#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/screens/ShowOnTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>
#include <vector>

namespace vadu::test::walk {

using framework::EntryDateEdit;

namespace {

enum class Kind { Date, Number, Text };

// While it lives: the question whether to leave the program is answered 是, the question about
// unsaved work 取消 and every other question 否; the texts told are kept.
class Answers {
public:
    Answers()
        : previous_(setMessageHandler([this](const MessageRequest& r) -> std::optional<bool> {
              said_ << r.text;
              if (r.text == kUnsavedQuestion)
                  return std::nullopt;
              return r.text == QStringLiteral("确定要退出本系统吗？");
          })) {}
    ~Answers() { setMessageHandler(previous_); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    const QStringList& said() const { return said_; }

private:
    QStringList said_;
    MessageHandler previous_;
};

struct TabBox {
    Kind kind;
    QPointer<QWidget> box;
    QPointer<QTabWidget> tabs; // the inner tabs it is on
    QString typed;
};

// The nearest tab widget that holds `box` on one of its tabs, inside `page`.
QTabWidget* tabsOf(QWidget* box, QWidget* page) {
    for (QWidget* w = box->parentWidget(); w && w != page; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->count() > 1)
            return tabs;
    return nullptr;
}

bool isNumberBox(QWidget* box) {
    if (!qobject_cast<QLineEdit*>(box))
        return false;
    for (framework::FieldBinding* b : box->findChildren<framework::FieldBinding*>())
        if (b->dataSet() && b->dataSet()->field(b->fieldName()).numberRule())
            return true;
    return false;
}

// The first box of each kind on the inner tabs of `page` (not in its query panel).
std::vector<TabBox> tabBoxes(framework::TBasePage_frm* page) {
    std::vector<TabBox> found;
    const auto take = [&](Kind kind, QWidget* box, const QString& typed) {
        for (const TabBox& b : found)
            if (b.kind == kind)
                return;
        if (page->pnlGongYChaX->isAncestorOf(box))
            return;
        if (QTabWidget* tabs = tabsOf(box, page))
            found.push_back({kind, box, tabs, typed});
    };
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (qobject_cast<EntryDateEdit*>(w) && framework::isBoundBox(w))
            take(Kind::Date, w, QStringLiteral("20290230"));
        else if (isNumberBox(w))
            take(Kind::Number, w, QStringLiteral("3元"));
        else if (w->property("vaduLoadedText").isValid())
            take(Kind::Text, w, QStringLiteral("走查"));
    }
    return found;
}

bool takesTyping(QWidget* box) {
    if (!box || !box->isEnabled())
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        return !edit->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
        return !memo->isReadOnly();
    if (auto* date = qobject_cast<EntryDateEdit*>(box))
        return !date->isReadOnly();
    return false;
}

QString kindName(Kind kind) {
    switch (kind) {
    case Kind::Date:
        return QStringLiteral("date");
    case Kind::Number:
        return QStringLiteral("number");
    case Kind::Text:
        return QStringLiteral("text");
    }
    return {};
}

void press(QWidget* page, const QString& text) {
    if (QAction* a = pageActionOf(page, text))
        runOpeningModals([&] { a->trigger(); }, [](QDialog*) {});
    settle();
}

// Shows another tab than the box's.
void leaveTab(const TabBox& b) {
    const int own = b.tabs->currentIndex();
    b.tabs->setCurrentIndex(own == 0 ? 1 : 0);
    settle();
}

void walkBox(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
             const QString& caption, QPointer<QWidget> page, const TabBox& b) {
    const QString name = b.box->objectName().isEmpty() ? kindName(b.kind) : b.box->objectName();
    const QString what = QStringLiteral("\"%1\" typed, another tab shown").arg(b.typed);
    framework::showOnTabs(b.box);
    settle();
    if (!takesTyping(b.box)) {
        // 编辑 acts on the list the keyboard is in: the box's, on a row of it.
        for (framework::FieldBinding* binding : b.box->findChildren<framework::FieldBinding*>())
            if (binding->dataSet() && !binding->dataSet()->hasCurrent() &&
                binding->dataSet()->rowCount() > 0)
                binding->dataSet()->moveTo(0);
        b.box->setFocus(Qt::TabFocusReason);
        press(page, QStringLiteral("编辑"));
        framework::showOnTabs(b.box);
        settle();
    }
    if (!takesTyping(b.box)) {
        // A page whose 编辑 goes to its list: the row of the box is put into edit directly.
        for (framework::FieldBinding* binding : b.box->findChildren<framework::FieldBinding*>())
            if (binding->dataSet() && binding->dataSet()->hasCurrent() &&
                !binding->dataSet()->isEditing())
                binding->dataSet()->edit();
        settle();
    }
    if (!takesTyping(b.box)) {
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "hidden tab:" << caption << name << "takes no typing";
        return;
    }
    b.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : b.typed) {
        // A key of another script comes as its text, as an input method gives it.
        if (c.unicode() < 128)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    if (b.kind != Kind::Text)
        QTest::keyClick(b.box, Qt::Key_Tab);
    settle();
    if (!b.box)
        return;
    leaveTab(b);

    if (b.kind != Kind::Text && pageActionOf(page, QStringLiteral("保存"))) {
        const size_t from = boxes.shown().size();
        press(page, QStringLiteral("保存"));
        const QStringList said = boxesFrom(boxes, from);
        if (saidSaved(said) || said.isEmpty())
            walker.fault(
                caption, name,
                what + QStringLiteral(", 保存: %1")
                           .arg(said.isEmpty() ? QStringLiteral("nothing told") : said.join(u'/')));
        else if (b.box && !b.box->isVisible())
            walker.fault(caption, name, what + QStringLiteral(", 保存: the box is not shown"));
        if (!b.box || !b.tabs)
            return;
        leaveTab(b);
    }

    // The page's 关闭: the refusal is told, or the work asked about (取消); the page stays.
    {
        const Answers answers;
        press(page, QStringLiteral("关闭"));
        const bool told = b.kind == Kind::Text ? answers.said().contains(kUnsavedQuestion)
                                               : !answers.said().isEmpty();
        if (!told)
            walker.fault(caption, name,
                         what + QStringLiteral(", the page's 关闭: %1")
                                    .arg(answers.said().isEmpty() ? QStringLiteral("nothing told")
                                                                  : answers.said().join(u'/')));
        if (!page) {
            walker.fault(caption, name, what + QStringLiteral(", the page's 关闭: it closed"));
            return;
        }
        if (b.tabs)
            leaveTab(b);
    }
    // The program's 关闭: asked about the page, 取消 keeps the program.
    {
        const Answers answers;
        QAction* close = shell.main().toolbarAction(QStringLiteral("关闭"));
        runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
        settle();
        if (!answers.said().contains(kUnsavedQuestion))
            walker.fault(caption, name,
                         what + QStringLiteral(", the program's 关闭: no question (%1)")
                                    .arg(answers.said().join(u'/')));
        if (shell.ends() > 0)
            walker.fault(caption, name, what + QStringLiteral(", the program's 关闭: it ends"));
    }
}

} // namespace

void walkHiddenTabWork(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
                       const QString& caption) {
    QPointer<QWidget> opened = shell.open(caption);
    auto* page = qobject_cast<framework::TBasePage_frm*>(opened.data());
    if (!page) {
        shell.closeTab(caption);
        return;
    }
    const std::vector<TabBox> found = tabBoxes(page);
    for (const TabBox& b : found) {
        if (!opened)
            opened = shell.open(caption);
        if (!opened || !b.box || !b.tabs)
            break;
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "hidden tab:" << caption << kindName(b.kind);
        walkBox(walker, boxes, shell, caption, opened, b);
        // The work dropped for the next box: 取消 where the page has it, else the tab goes.
        if (opened)
            press(opened, QStringLiteral("取消"));
        if (opened && qobject_cast<framework::TBasePage_frm*>(opened.data())->hasUnsavedWork())
            shell.closeTab(caption);
    }
    shell.closeTab(caption);
}

} // namespace vadu::test::walk
