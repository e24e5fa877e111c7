/*
 * Marks a grid with a frame that is a child of the grid, found again by its object name among the
 * grid's direct children, so each grid has at most one mark, made on first use and afterwards only
 * shown or hidden. The frame follows the grid's size through an event filter on the grid. Marking
 * or unmarking also sets or clears a dot icon on every tab between the grid and its page.
 */
#include "framework/pages/EditSessionMark.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QTabWidget>

namespace vadu::framework {

namespace {

// The object name markOf() looks for; the constructor gives it to every frame.
const char* const kMarkName = "editSessionMark";

// Null for a null grid or for a grid never marked; a hidden frame is still returned.
EditSessionMark* markOf(const QAbstractItemView* grid) {
    return grid ? grid->findChild<EditSessionMark*>(QLatin1String(kMarkName),
                                                    Qt::FindDirectChildrenOnly)
                : nullptr;
}

// A dot of the mark's colour before a tab's caption (a caption's colour may be fixed by the
// tab bar's style sheet, an icon is not).
QIcon tabMark(const QColor& colour) {
    // A 10×10 transparent pixmap with an antialiased, unoutlined circle of diameter 8 inset by one
    // pixel, so its edge is not clipped.
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 8, 8);
    painter.end();
    return QIcon(dot);
}

} // namespace

QColor EditSessionMark::colour() {
    return QColor(0xe0, 0x6c, 0x00);
}

// The grid is the parent, so the frame is deleted with it; mouse events pass through to the cells
// beneath.
EditSessionMark::EditSessionMark(QAbstractItemView* grid) : QFrame(grid), grid_(grid) {
    setObjectName(QLatin1String(kMarkName));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("QFrame#%1 { border: 2px solid %2; background: transparent; }")
                      .arg(QLatin1String(kMarkName), colour().name()));
    // A child's geometry is in the grid's own coordinates, so rect() covers the whole grid.
    setGeometry(grid->rect());
    grid->installEventFilter(this);
}

bool EditSessionMark::eventFilter(QObject* watched, QEvent* event) {
    // Raised again on each resize so the frame stays above children the grid adds later.
    if (watched == grid_ && event->type() == QEvent::Resize) {
        setGeometry(grid_->rect());
        raise();
    }
    // Never consumes the event; the grid still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void EditSessionMark::mark(QAbstractItemView* grid, QWidget* page, bool marked) {
    if (!grid)
        return;
    EditSessionMark* frame = markOf(grid);
    // Nothing to do when the state already matches (for instance marking a grid whose frame is
    // shown); the tabs are then left alone too.
    if (marked == (frame && !frame->isHidden()))
        return;
    if (marked) {
        if (!frame)
            frame = new EditSessionMark(grid);
        // Geometry and stacking are set again before showing, so the frame covers the grid and
        // lies above any child added while it was hidden.
        frame->setGeometry(grid->rect());
        frame->raise();
        frame->show();
    } else if (frame) {
        // Kept hidden rather than deleted, for reuse by the next mark.
        frame->hide();
    }
    colourTabs(grid, page, marked);
}

bool EditSessionMark::isMarked(const QAbstractItemView* grid) {
    const EditSessionMark* frame = markOf(grid);
    return frame && !frame->isHidden();
}

// Walks up from the grid's parent and stops before `page`, or at the top-level widget when `page`
// is not an ancestor. In each QTabWidget met, only the tab whose page contains the grid changes,
// so nested tab widgets each get a dot. Unmarking sets an empty icon, which also removes any other
// icon that tab had.
void EditSessionMark::colourTabs(QWidget* grid, QWidget* page, bool marked) {
    // Every tab between the grid and the page that holds it.
    for (QWidget* w = grid->parentWidget(); w && w != page; w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            continue;
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i) && tabs->widget(i)->isAncestorOf(grid))
                tabs->setTabIcon(i, marked ? tabMark(colour()) : QIcon());
        }
    }
}

} // namespace vadu::framework
