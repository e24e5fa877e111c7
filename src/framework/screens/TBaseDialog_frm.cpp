/*
 * Builds the OK/Cancel base dialog: a content panel, the 确定 and 取消 buttons, and a filter on 确定
 * that holds its press back until framework::takeTypedInput accepts the window's typed input.
 * Every close by Cancel, Esc or the frame goes through reject(), which asks about unsaved work,
 * then either runs saveUnsavedWork or drops the work. It ends in closeWithoutAsking, whose
 * closing_ flag lets a nested close pass without asking again. centreOnParent places this dialog
 * and others, the pick list among them.
 */
#include "framework/screens/TBaseDialog_frm.h"

#include "framework/CommonTexts.h"
#include "framework/MessageBox.h"
#include "framework/dataset/EditorCommit.h"
#include "framework/dataset/UnsavedWork.h"
#include "framework/pages/OwningPage.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace vadu {

namespace {

// Lets a press of 确定 (a click, Space, its shortcut) through only once the dialog's typed
// input is taken (framework::takeTypedInput): a refused date or number is told again and
// keeps the focus, and the dialog's own handler does not run on what the box had before.
class TakesTypedInput : public QObject {
public:
    explicit TakesTypedInput(QPushButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only events on the watched button that would complete a press are weighed; any other
        // event passes on untouched (false).
        if (watched != button_ || !pressesButton(event))
            return false;
        // With the typed input taken, the event goes on and the button's clicked signal fires as
        // usual.
        if (framework::takeTypedInput(button_->window()))
            return false;
        // Otherwise the press is undone: the button is released so it is not left drawn down, and
        // the event is consumed (true), so clicked never fires.
        button_->setDown(false);
        event->accept();
        return true;
    }

private:
    bool pressesButton(QEvent* event) const {
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A mouse release counts only for the left button released inside the button while it
            // is down, which is the same rule under which the button itself would click.
            return mouse->button() == Qt::LeftButton && button_->isDown() &&
                   button_->rect().contains(mouse->position().toPoint());
        }
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Space acts on its release; auto-repeated releases are skipped so that holding Space
            // counts once.
            return key->key() == Qt::Key_Space && !key->isAutoRepeat() && button_->isDown();
        }
        case QEvent::Shortcut:
            // A shortcut clicks the button directly, with no down state to check, so it always
            // counts as a press.
            return true;
        default:
            return false;
        }
    }

    QPushButton* button_;
};

} // namespace

TBaseDialog_frm::TBaseDialog_frm(QWidget* parent) : TBase_frm(parent) {
    // Only a title hint is kept with CustomizeWindowHint, so the caption bar shows no close or
    // other buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    RzPanel1 = new QFrame(this);
    RzPanel1->setObjectName(QStringLiteral("RzPanel1"));
    RzPanel1->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(RzPanel1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton* b : {btnOK, btnCancel}) {
        // With autoDefault off, a button that takes the focus does not become the dialog's default
        // button.
        b->setAutoDefault(false);
        b->setMinimumWidth(80);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    // The filter is made a child of btnOK, so it is deleted with the button.
    btnOK->installEventFilter(new TakesTypedInput(btnOK));
    connect(btnCancel, &QPushButton::clicked, this, &TBaseDialog_frm::btnCancelClick);
}

void TBaseDialog_frm::btnCancelClick() {
    reject();
}

bool TBaseDialog_frm::hasUnsavedWork() const {
    return framework::holdsUnsavedWork(this, framework::WorkScope::TableWriters);
}

framework::WriteRight TBaseDialog_frm::writeRight() const {
    // A right named through setWriteRight always wins over the page's right.
    if (writeRight_.named())
        return writeRight_;
    if (const framework::TBasePage_frm* page = framework::owningPage(this))
        return framework::WriteRight::toOpen(page->caption());
    return {};
}

void TBaseDialog_frm::reject() {
    // While closeWithoutAsking runs, or once the dialog is hidden, the close goes straight to the
    // base without any question, so a re-entrant close cannot ask twice.
    if (closing_ || !isVisible()) {
        QDialog::reject();
        return;
    }
    if (hasUnsavedWork()) {
        switch (AskSaveMsg(askSaveUnsavedText())) {
        case SaveAnswer::Save:
            // The dialog closes here only when the save answered true, the dialog is still shown
            // (the handler may already have closed it) and nothing is left unsaved. With the
            // default saveUnsavedWork answering false, the 确定 handler must close the dialog
            // itself.
            if (saveUnsavedWork() && isVisible() && !hasUnsavedWork())
                closeWithoutAsking();
            return;
        case SaveAnswer::Stay:
            return;
        case SaveAnswer::Discard:
            break;
        }
    }
    // This is reached on Discard or when nothing was unsaved; the table writers' work is dropped
    // before the close.
    framework::dropUnsavedWork(this, framework::WorkScope::TableWriters);
    closeWithoutAsking();
}

bool TBaseDialog_frm::saveUnsavedWork() {
    // As a press of the button: what was typed is taken first.
    if (framework::takeTypedInput(this))
        btnOK->click();
    return false;
}

void TBaseDialog_frm::closeWithoutAsking() {
    // closing_ brackets the base close, so a reject() that re-enters during it passes straight
    // through.
    closing_ = true;
    QDialog::reject();
    closing_ = false;
}

void centreOnParent(QWidget* dialog) {
    // A dialog never resized takes its size hint first, so the centring uses the size it will be
    // shown at.
    if (!dialog->testAttribute(Qt::WA_Resized))
        dialog->adjustSize();
    QRect area;
    if (QWidget* p = dialog->parentWidget())
        area = p->window()->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // With a parent frame at (100,100) sized 800x600, QRect::center gives (499,399); a 400x300
    // dialog is then moved to (299,249).
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

} // namespace vadu
