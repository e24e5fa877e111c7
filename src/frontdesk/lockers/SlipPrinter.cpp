#include "frontdesk/lockers/SlipPrinter.h"

#include "framework/services/DatabaseServices.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

namespace vadu::frontdesk {

namespace {
SlipSink& sink() {
    static SlipSink s;
    return s;
}
} // namespace

SlipSink setSlipSink(SlipSink s) {
    SlipSink previous = sink();
    sink() = std::move(s);
    return previous;
}

void printSlip(const QStringList& lines) {
    if (sink()) {
        sink()(lines);
        return;
    }
    if (GetDefaultPrinter().isEmpty())
        return;
    QPrinter printer;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    QFont font = painter.font();
    font.setBold(true);
    const int h = QFontMetrics(font, &printer).height();
    for (int k = 0; k < lines.size(); ++k) {
        font.setPointSize(k == 0 ? 13 : 12);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(0, k * h + h, lines.at(k));
    }
    painter.end();
}

} // namespace vadu::frontdesk
