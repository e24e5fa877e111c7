// The walk's work left on an inner tab that is not shown: 保存, the page's close, the exit.

#include "HiddenTabWalk.h"

#include "ClosingWalk.h"
#include "GridWalkParts.h"
#include "ModalRunner.h"
#include "ScreenWalker.h"
#include "ShownValues.h"
#include "StoredValues.h"
#include "WalkShell.h"
#include "WalkTyping.h"

#include "framework/MessageBox.h"
#include "framework/dataset/DataSet.h"
#include "framework/dataset/FieldBinders.h"
#include "framework/dataset/UnboundBoxes.h"
#include "framework/pages/TBasePage_frm.h"
#include "framework/pickers/EntryDateEdit.h"
#include "framework/pickers/PickerKeys.h"
#include "framework/screens/ShowOnTabs.h"
#include "shell/mainwindow/TMain_frm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vadu::test::walk {

using framework::EntryDateEdit;

namespace {

// A refused date, a refused number, a text typed into a box bound to the page's row, and a
// text typed into an unbound box that the page's own save stores (a notice, a résumé).
enum class Kind { Date, Number, Text, SavedText };

// While it lives: the question whether to leave the program is answered 是, the question about
// unsaved work as given (取消 by default) and every other question 否; the texts told are kept.
class Answers {
public:
    explicit Answers(std::optional<bool> unsaved = std::nullopt)
        : previous_(
              setMessageHandler([this, unsaved](const MessageRequest& r) -> std::optional<bool> {
                  said_ << r.text;
                  if (r.text == kUnsavedQuestion)
                      return unsaved;
                  return r.text == QStringLiteral("确定要退出本系统吗？");
              })) {}
    ~Answers() {
        setMessageHandler(previous_);
        if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
            qInfo().noquote() << "  told:" << told();
    }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    const QStringList& said() const { return said_; }
    bool asked() const { return said_.contains(kUnsavedQuestion); }
    // Whether a text told names `typed` (the refusal of what was typed).
    bool named(const QString& typed) const {
        return std::any_of(said_.cbegin(), said_.cend(),
                           [&](const QString& t) { return t.contains(typed); });
    }
    QString told() const {
        return said_.isEmpty() ? QStringLiteral("nothing told") : said_.join(u'/');
    }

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

bool isTyped(Kind kind) {
    return kind == Kind::Text || kind == Kind::SavedText;
}

// The dataset row the box is bound to (nullptr for an unbound box).
framework::DataSet* dataSetOf(QWidget* box) {
    for (framework::FieldBinding* b : box->findChildren<framework::FieldBinding*>())
        if (b->dataSet())
            return b->dataSet();
    return nullptr;
}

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

// A box bound to a text field of the row that takes `typed` as it stands: no key, no code of a
// pick list (typing there is a look-up), no password, no number.
bool isTextBox(QWidget* box, const QString& typed) {
    const auto* edit = qobject_cast<QLineEdit*>(box);
    if (!edit && !qobject_cast<QPlainTextEdit*>(box))
        return false;
    if (edit && (edit->echoMode() != QLineEdit::Normal || edit->maxLength() < typed.size() ||
                 !edit->inputMask().isEmpty() || framework::pickListButton(edit)))
        return false;
    if (const QValidator* v = edit ? edit->validator() : nullptr) {
        QString probe = typed;
        int at = 0;
        if (v->validate(probe, at) != QValidator::Acceptable)
            return false;
    }
    for (framework::FieldBinding* b : box->findChildren<framework::FieldBinding*>()) {
        framework::DataSet* ds = b->dataSet();
        if (ds && !ds->field(b->fieldName()).isNumeric() && !isKey(ds, b->fieldName()))
            return true;
    }
    return false;
}

// The boxes of `kind` on the inner tabs of `page` (not in its query panel), in the page's order.
std::vector<TabBox> tabBoxes(framework::TBasePage_frm* page, Kind wanted) {
    std::vector<TabBox> found;
    const auto take = [&](Kind kind, QWidget* box, const QString& typed) {
        if (kind != wanted || page->pnlGongYChaX->isAncestorOf(box))
            return;
        if (QTabWidget* tabs = tabsOf(box, page))
            found.push_back({kind, box, tabs, typed});
    };
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // A box the page's own settings switch off (a feature not in use) takes no typing.
        if (!w->isEnabledTo(page))
            continue;
        if (qobject_cast<EntryDateEdit*>(w) && framework::isBoundBox(w))
            take(Kind::Date, w, QStringLiteral("20290230"));
        else if (isNumberBox(w))
            take(Kind::Number, w, QStringLiteral("3元"));
        else if (w->property("vaduLoadedText").isValid())
            take(Kind::SavedText, w, QStringLiteral("走查"));
        else if (isTextBox(w, QStringLiteral("走查")))
            take(Kind::Text, w, QStringLiteral("走查"));
    }
    return found;
}

QString textOf(const QWidget* box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(box))
        return edit->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(box))
        return memo->toPlainText();
    return {};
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
    case Kind::SavedText:
        return QStringLiteral("saved text");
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

// Walks the work left in box `b`; false when the box takes no typing after 编辑 (a box the page
// only shows).
bool walkBox(ScreenWalker& walker, ScriptedMessages& boxes, WalkShell& shell,
             const QString& caption, QPointer<QWidget> page, TabBox b) {
    const QString name = b.box->objectName().isEmpty() ? kindName(b.kind) : b.box->objectName();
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
    if (!takesTyping(b.box))
        return false;
    // A text typed over the same text is no work: another one then.
    if (isTyped(b.kind) && textOf(b.box) == b.typed)
        b.typed += QStringLiteral("二");
    const QString what = QStringLiteral("\"%1\" %2, another tab shown")
                             .arg(b.typed, b.kind == Kind::Number ? QStringLiteral("pasted")
                                                                  : QStringLiteral("typed"));
    // The row as stored before the typing: a refused save writes nothing to it.
    const StoredRow row(dataSetOf(b.box));
    const QString stored = row.whole();
    b.box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
    if (b.kind == Kind::Number) {
        // Pasted whole, the number is refused with no digit of it taken first: the row keeps
        // the value before, and only the box's refusal is work.
        QApplication::clipboard()->setText(b.typed);
        QTest::keyClick(b.box, Qt::Key_V, Qt::ControlModifier);
    }
    for (const QChar c : b.kind == Kind::Number ? QString() : b.typed) {
        // A key of another script comes as its text, as an input method gives it.
        if (c.unicode() < 128)
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    if (!isTyped(b.kind))
        QTest::keyClick(b.box, Qt::Key_Tab);
    settle();
    if (!b.box)
        return true;
    leaveTab(b);
    // A page that posts a tab's row when another tab is shown has stored the text: no work
    // is left to ask about.
    if (isTyped(b.kind) && row.isValid() && row.whole() != stored &&
        row.whole().contains(b.typed) &&
        !qobject_cast<framework::TBasePage_frm*>(page.data())->hasUnsavedWork())
        return true;

    // 保存: the refusal is told (its text names what was typed), on the box's own tab brought
    // forward, and nothing is stored.
    if (!isTyped(b.kind) && pageActionOf(page, QStringLiteral("保存"))) {
        const size_t from = boxes.shown().size();
        press(page, QStringLiteral("保存"));
        const QStringList said = boxesFrom(boxes, from);
        const auto told = [&] {
            return said.isEmpty() ? QStringLiteral("nothing told") : said.join(u'/');
        };
        if (saidSaved(said) || said.isEmpty())
            walker.fault(caption, name, what + QStringLiteral(", 保存: ") + told());
        else if (!said.join(u'/').contains(b.typed))
            walker.fault(caption, name,
                         what + QStringLiteral(", 保存: another refusal (%1)").arg(told()));
        if (b.box && b.tabs &&
            (!b.box->isVisible() || !b.tabs->currentWidget() ||
             !b.tabs->currentWidget()->isAncestorOf(b.box)))
            walker.fault(caption, name, what + QStringLiteral(", 保存: the box is not shown"));
        if (row.isValid() && row.whole() != stored)
            walker.fault(caption, name, what + QStringLiteral(", 保存: the row was written"));
        if (!b.box || !b.tabs)
            return true;
        leaveTab(b);
    }

    // The page's 关闭 and a double-click on its tab: the refusal is told, or the work asked
    // about (取消); the page stays.
    const std::pair<QString, std::function<void()>> closings[] = {
        {QStringLiteral("the page's 关闭"), [&] { press(page, QStringLiteral("关闭")); }},
        {QStringLiteral("a double-click on its tab"), [&] { shell.doubleClickTab(caption); }},
    };
    for (const auto& [how, close] : closings) {
        const Answers answers;
        close();
        if (!answers.asked() && (isTyped(b.kind) || !answers.named(b.typed)))
            walker.fault(caption, name, what + QStringLiteral(", %1: %2").arg(how, answers.told()));
        if (!page) {
            walker.fault(caption, name, what + QStringLiteral(", %1: it closed").arg(how));
            return true;
        }
        if (b.tabs)
            leaveTab(b);
    }
    // The program's 关闭: asked about the page; 取消 keeps the program. Where the work is a
    // refusal, 是 saves: the save is refused, the program stays and nothing is stored.
    std::vector<std::optional<bool>> exitAnswers{std::nullopt};
    if (!isTyped(b.kind))
        exitAnswers.push_back(true);
    for (const std::optional<bool> answer : exitAnswers) {
        const QString how = answer ? QStringLiteral("the program's 关闭, 是")
                                   : QStringLiteral("the program's 关闭");
        const Answers answers(answer);
        const int ends = shell.ends();
        QAction* close = shell.main().toolbarAction(QStringLiteral("关闭"));
        runOpeningModals([&] { close->trigger(); }, [](QDialog*) {});
        settle();
        if (!answers.asked())
            walker.fault(caption, name,
                         what + QStringLiteral(", %1: no question (%2)").arg(how, answers.told()));
        else if (answer && !answers.named(b.typed))
            walker.fault(caption, name,
                         what + QStringLiteral(", %1: the save told %2").arg(how, answers.told()));
        if (shell.ends() > ends) {
            walker.fault(caption, name, what + QStringLiteral(", %1: it ends").arg(how));
            return true;
        }
        if (row.isValid() && row.whole() != stored)
            walker.fault(caption, name,
                         what + QStringLiteral(", %1: the row was written").arg(how));
        if (!page || !b.tabs)
            return true;
        leaveTab(b);
    }
    return true;
}

} // namespace

void walkHiddenTabWork(ScreenWalker& walker, ScriptedMessages& boxes,
                       std::unique_ptr<WalkShell>& shell, const QString& caption) {
    QPointer<QWidget> opened;
    // The page of `caption`, opened again where the walk closed it, in a main window that has
    // not been ended (a program the walk ended asks nothing more).
    const auto pageNow = [&]() -> framework::TBasePage_frm* {
        if (!shell || shell->ends() > 0) {
            shell = std::make_unique<WalkShell>();
            opened = nullptr;
        }
        if (!opened)
            opened = shell->open(caption);
        return qobject_cast<framework::TBasePage_frm*>(opened.data());
    };
    for (const Kind kind : {Kind::Date, Kind::Number, Kind::Text, Kind::SavedText}) {
        // The first box of the kind that takes typing once its row is in edit; the boxes the
        // page only shows (names beside codes, dates it keeps) are passed by.
        QString shownOnly;
        bool tried = false;
        for (size_t i = 0;; ++i) {
            framework::TBasePage_frm* page = pageNow();
            const std::vector<TabBox> found = page ? tabBoxes(page, kind) : std::vector<TabBox>{};
            if (i >= found.size()) {
                // The desk has a row of every list: boxes of which none takes typing leave
                // the page untried.
                if (!shownOnly.isEmpty())
                    walker.fault(
                        caption, shownOnly,
                        QStringLiteral("no %1 box takes typing after 编辑").arg(kindName(kind)));
                break;
            }
            const TabBox& b = found[i];
            if (qEnvironmentVariableIntValue("VADU_WALK_TRACE"))
                qInfo().noquote() << "hidden tab:" << caption << kindName(b.kind)
                                  << b.box->objectName();
            tried = true;
            if (walkBox(walker, boxes, *shell, caption, opened, b))
                break;
            if (shownOnly.isEmpty())
                shownOnly = b.box->objectName();
        }
        // The work dropped for the next kind: 取消 where the page has it, else the tab goes.
        if (!tried || shell->ends() > 0 || !opened)
            continue;
        press(opened, QStringLiteral("取消"));
        if (opened && qobject_cast<framework::TBasePage_frm*>(opened.data())->hasUnsavedWork())
            shell->closeTab(caption);
    }
    if (shell->ends() == 0)
        shell->closeTab(caption);
}

} // namespace vadu::test::walk
