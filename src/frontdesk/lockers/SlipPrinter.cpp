/*
 * Routes slip lines either to a replaceable sink, kept in one function-local static, or to the
 * ticket writer.
 */
#include "frontdesk/lockers/SlipPrinter.h"

#include "frontdesk/tickets/TicketWriter.h"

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
    TicketWriter writer;
    // Line k goes to row k, so skipped empty lines leave gaps; the first line is written even when
    // empty, at size 13.
    for (int k = 0; k < lines.size(); ++k) {
        if (k == 0)
            writer.line(0, lines.at(0), 13);
        else if (!lines.at(k).isEmpty())
            writer.line(k, lines.at(k));
    }
    writer.print();
}

} // namespace vadu::frontdesk
