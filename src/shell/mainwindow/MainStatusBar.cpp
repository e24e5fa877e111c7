/*
 * Builds the main window's nine status panels as plain-text labels. Panel 0 stretches at the left
 * as the hint line; panels 1 to 8 are permanent widgets at the right with minimum widths and
 * centred text. The setters address panels by index, so callers must pass 0 to 8.
 */
#include "shell/mainwindow/MainStatusBar.h"

#include "framework/routines/CalendarNames.h"

#include <QLabel>

namespace vadu::shell {

MainStatusBar::MainStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName("MainStatusBar");
    setSizeGripEnabled(false);
    setStyleSheet("QStatusBar#MainStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, "
                  "y2:1, stop:0 #e4edf8, stop:1 #c9daf0); color: #15428b; }"
                  "QStatusBar#MainStatusBar::item { border: none; }"
                  "QStatusBar#MainStatusBar QLabel { border-left: 1px solid #a9c1e1; "
                  "padding: 1px 8px; color: #15428b; }");
    // The first texts shown, which the window replaces with the real shift, operator, date, time,
    // weekday and keyboard state.
    const char* design[kPanels] = {"系统就绪", "",       "班次", "操作员",  "2012-03-01",
                                   "00:00",    "星期日", "INS",  "vadu软件"};
    // Panel 0's width is unused because it stretches.
    const int widths[kPanels] = {0, 40, 90, 110, 96, 56, 64, 48, 90};
    for (int i = 0; i < kPanels; ++i) {
        panels_[i] = new QLabel(QString::fromUtf8(design[i]), this);
        panels_[i]->setTextFormat(Qt::PlainText); // user and company names among them
        panels_[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        if (i == 0) {
            // Stretch 1 gives the hint panel all the width the permanent panels leave over.
            addWidget(panels_[i], 1);
        } else {
            panels_[i]->setMinimumWidth(widths[i]);
            panels_[i]->setAlignment(Qt::AlignCenter);
            addPermanentWidget(panels_[i]);
        }
    }
}

QString MainStatusBar::panelText(int index) const {
    return panels_[index]->text();
}

void MainStatusBar::setPanelText(int index, const QString& text) {
    panels_[index]->setText(text);
}

void MainStatusBar::setHint(const QString& hint) {
    // An empty hint puts back the ready text rather than leaving the panel blank.
    panels_[0]->setText(hint.isEmpty() ? QStringLiteral("系统就绪") : hint);
}

void MainStatusBar::showTime(const QDateTime& now) {
    // The date, time and weekday all come from the same `now`, so the three panels always agree.
    panels_[4]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    panels_[5]->setText(now.toString(QStringLiteral("HH:mm")));
    panels_[6]->setText(GetWeekName(now.date()));
}

} // namespace vadu::shell
