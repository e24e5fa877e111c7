#include "LinesWalk.h"

#include "ModalRunner.h"
#include "ScreenWalker.h"

#include "framework/MessageBox.h"
#include "framework/lines/LineGatherer.h"
#include "framework/numbers/NumberEdit.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace vadu::test::walk {

using framework::LineGatherer;

namespace {

// Chooses through the chooser's pick list as the operator does: F4, then Enter on the row
// the list shows first. True when something was chosen.
bool chooseByKeys(LineGatherer* lines) {
    lines->chooserEdit->clear();
    lines->focusChooser();
    runOpeningModals([&] { QTest::keyClick(lines->chooserEdit, Qt::Key_F4); },
                     [](QDialog* list) {
                         QWidget* focus = QApplication::focusWidget();
                         QTest::keyClick(focus && focus->window() == list ? focus : list,
                                         Qt::Key_Return);
                     });
    return !lines->chooserEdit->text().trimmed().isEmpty();
}

void typeAmount(LineGatherer* lines, const QString& amount, bool enter) {
    QLineEdit* box = lines->amountEdit;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, amount);
    if (enter)
        QTest::keyClick(box, Qt::Key_Return);
}

// A part of a dialog switched on by a checked box (a recharge's wallet or fee part) is
// switched on as the operator does, by Space on its box.
void switchOn(LineGatherer* lines) {
    for (QWidget* up = lines->parentWidget(); up; up = up->parentWidget())
        if (auto* part = qobject_cast<QGroupBox*>(up);
            part && part->isCheckable() && !part->isChecked()) {
            part->setFocus();
            QTest::keyClick(part, Qt::Key_Space);
        }
}

QPushButton* okOf(QDialog* dialog) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text().remove(u'&').trimmed() == QStringLiteral("确定") && b->isVisible() &&
            b->isEnabled())
            return b;
    return nullptr;
}

} // namespace

LinesTried walkLines(ScreenWalker& walker, ScriptedMessages& boxes, QDialog* dialog,
                     const QString& screen) {
    const QList<LineGatherer*> all = dialog->findChildren<LineGatherer*>();
    if (all.isEmpty())
        return LinesTried::None;
    LinesTried tried = LinesTried::NotReady;
    QPointer<QDialog> open(dialog);
    for (QPointer<LineGatherer> lines : all) {
        if (!open || !open->isVisible() || !lines || !lines->isVisible())
            continue;
        const QString name =
            QStringLiteral("lines at %1")
                .arg(lines->objectName().isEmpty() ? lines->chooserEdit->objectName()
                                                   : lines->objectName());
        activate(dialog);
        switchOn(lines);
        // One line added by Enter, so that the typed one stands beside a line of the grid.
        const int before = lines->count();
        if (!chooseByKeys(lines))
            continue;
        // An amount with cents (the walk's 0.3, which a ticket must print as 0.30); a whole
        // quantity where the lines take no cents.
        QString amount = QStringLiteral("0.3");
        typeAmount(lines, amount, true);
        if (lines && lines->count() == before) {
            amount = QStringLiteral("1");
            typeAmount(lines, amount, true);
        }
        if (!lines || lines->count() != before + 1)
            continue;
        tried = LinesTried::Tried;
        for (const QString& typed : {QStringLiteral("2o"), amount}) {
            if (!open || !open->isVisible() || !lines)
                break;
            QPushButton* ok = okOf(dialog);
            if (!ok || !chooseByKeys(lines))
                break;
            typeAmount(lines, typed, false);
            const int count = lines->count();
            const size_t from = boxes.shown().size();
            runOpeningModals([&] { QTest::keyClick(ok, Qt::Key_Space); }, [](QDialog*) {});
            // A box that reports the work done ("充值成功!") tells nothing of the line.
            bool told = false;
            for (size_t i = from; i < boxes.shown().size(); ++i)
                told = told || !boxes.shown()[i].text.contains(QStringLiteral("成功"));
            const bool taken = lines && lines->count() > count;
            if (!told && !taken)
                walker.fault(screen, name,
                             QStringLiteral("\"%1\" typed without Enter beside a line, 确定 "
                                            "dropped it without a word")
                                 .arg(typed));
            else if (typed == QStringLiteral("2o") && !told)
                walker.fault(screen, name,
                             QStringLiteral("\"2o\" typed without Enter, 确定 took it"));
        }
    }
    return tried;
}

} // namespace vadu::test::walk
