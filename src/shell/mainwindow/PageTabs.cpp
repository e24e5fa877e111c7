#include "shell/mainwindow/PageTabs.h"

#include "framework/pages/TBasePage_frm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vadu::shell {

namespace {

const char* kPageProperty = "vaduPage";

bool isEditor(const QWidget* w) {
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !line->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox*>(w) != nullptr;
}

// What a page's first control is looked for as: a box to type into, a grid of rows, or any
// control that takes the focus.
enum class Wanted { Editor, Grid, Any };

// The page's first control in tab order that can take the focus and is what is wanted.
QWidget* firstControl(QWidget* page, Wanted wanted) {
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w) || w->focusProxy())
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(page))
            continue;
        if (wanted == Wanted::Any || (wanted == Wanted::Editor && isEditor(w)) ||
            (wanted == Wanted::Grid && qobject_cast<QTableView*>(w)))
            return w;
    }
    return nullptr;
}

// Gives the page the focus: the control of it that had or asked for the focus last, else its
// first editor in tab order, else its first grid (a list page's rows, not the tree of groups
// beside them, so that the page's keys act on its rows at once), else its first control that
// takes the focus. Works before the window is shown too: the control then gets the focus when
// the window is activated.
void focusPage(QWidget* page) {
    if (!page)
        return;
    QWidget* chosen = page->focusWidget();
    if (!chosen || chosen == page || !chosen->isVisibleTo(page) || !chosen->isEnabled())
        chosen = nullptr;
    for (Wanted wanted : {Wanted::Editor, Wanted::Grid, Wanted::Any}) {
        if (!chosen)
            chosen = firstControl(page, wanted);
    }
    if (chosen)
        chosen->setFocus(Qt::OtherFocusReason);
}

} // namespace

PageTabs::PageTabs(QWidget* parent) : QTabWidget(parent) {
    setObjectName("cxPCMain");
    setMovable(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    tabBar()->installEventFilter(this);
    setStyleSheet(R"(
QTabWidget#cxPCMain::pane { border: 1px solid #8db2e3; background: #ffffff; top: -1px; }
QTabWidget#cxPCMain QTabBar::tab {
    padding: 4px 14px; border: 1px solid #a9c1e1; border-bottom: none; margin-right: 1px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f3f7fd, stop:1 #d7e4f5);
    color: #1e395b; border-top-left-radius: 3px; border-top-right-radius: 3px;
}
QTabWidget#cxPCMain QTabBar::tab:selected { background: #ffffff; color: #0b3a75; }
)");
    hide();
}

int PageTabs::indexOfCaption(const QString& caption) const {
    const QString key = caption.trimmed();
    for (int i = 0; i < count(); ++i) {
        if (tabText(i).trimmed() == key)
            return i;
    }
    return -1;
}

QWidget* PageTabs::pageAt(int index) const {
    QWidget* sheet = widget(index);
    return sheet ? qobject_cast<QWidget*>(sheet->property(kPageProperty).value<QObject*>())
                 : nullptr;
}

QWidget* PageTabs::OpenPage(const QString& caption, const QIcon& icon,
                            const std::function<QWidget*(QWidget* sheet)>& create) {
    if (isHidden())
        show();
    const int existing = indexOfCaption(caption);
    if (existing >= 0) {
        setCurrentIndex(existing);
        focusPage(pageAt(existing));
        return pageAt(existing);
    }
    auto* sheet = new QWidget;
    sheet->setObjectName("pageSheet");
    sheet->setAutoFillBackground(true);
    QPalette palette = sheet->palette();
    palette.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(palette);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    setCurrentIndex(addTab(sheet, icon, caption.trimmed()));
    QWidget* page = create(sheet);
    if (page) {
        layout->addWidget(page);
        sheet->setProperty(kPageProperty, QVariant::fromValue<QObject*>(page));
        // A page that closes itself takes its tab sheet along.
        connect(page, &QObject::destroyed, sheet, [sheet] { sheet->deleteLater(); });
        page->show();
        focusPage(page);
    }
    return page;
}

bool PageTabs::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        // A window shown for the first time gives the focus to its first control in tab
        // order (this tab row) when nothing asked for it: the current page takes it instead.
        QTimer::singleShot(0, this, [this] {
            QWidget* focused = QApplication::focusWidget();
            if (isVisible() && (!focused || focused == window() || focused == tabBar()))
                focusPage(pageAt(currentIndex()));
        });
    }
    return QTabWidget::event(event);
}

void PageTabs::closeTab(int index) {
    QWidget* sheet = widget(index);
    if (!sheet)
        return;
    if (QWidget* page = pageAt(index))
        disconnect(page, nullptr, sheet, nullptr);
    removeTab(index);
    delete sheet;
}

void PageTabs::tabRemoved(int index) {
    QTabWidget::tabRemoved(index);
    if (count() == 0)
        hide();
}

bool PageTabs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar() && event->type() == QEvent::MouseButtonDblClick) {
        const int index = tabBar()->tabAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        // A page closes as its 关闭 does, so a row still being edited is asked about first.
        if (auto* page = qobject_cast<framework::TBasePage_frm*>(pageAt(index)))
            page->actClose->trigger();
        else if (index >= 0)
            closeTab(index);
        return true;
    }
    return QTabWidget::eventFilter(watched, event);
}

} // namespace vadu::shell
