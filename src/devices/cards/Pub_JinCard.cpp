/*
 * Wraps the stripe library's calls for the program: a result of 1 is success, and any other result
 * or a thrown std::exception shows a plain message box. Open and write go through succeeds and
 * return a bool, read returns whatever text the buffer holds, and close swallows every error.
 */
#include "devices/cards/Pub_JinCard.h"

#include "devices/cards/CardLibraries.h"
#include "framework/MessageBox.h"

#include <exception>
#include <functional>

namespace vadu::devices {

namespace {

// Runs a reader call that answers 1 on success; any other answer, or a failure of the
// reader, shows `failure` and answers false.
bool succeeds(const std::function<int()>& call, const QString& failure) {
    int result = 0;
    try {
        result = call();
    } catch (const std::exception&) {
        result = 0;
    }
    if (result == 1)
        return true;
    ShowPlainMsg(failure);
    return false;
}

} // namespace

bool JinCardOpen(const QString& settings) {
    return succeeds([&] { return stripeLibrary().Init_com(settings); },
                    QStringLiteral("刷卡器初始化失败!"));
}

bool JinCardWrite(const QString& text) {
    return succeeds([&] { return stripeLibrary().Wcard(text, 1); }, QStringLiteral("写卡失败!"));
}

QString JinCardRead() {
    // Zero-initialised, so the text comes back empty when the library writes nothing into it.
    CardTextBuffer buffer{};
    int result = 0;
    try {
        result = stripeLibrary().Rcard(buffer, 1);
    } catch (const std::exception&) {
        ShowPlainMsg(QStringLiteral("读卡失败!"));
        return QString();
    }
    if (result != 1)
        ShowPlainMsg(QStringLiteral("读卡失败!"));
    return bufferText(buffer);
}

void JinCardClose() {
    try {
        stripeLibrary().close_com();
    } catch (const std::exception&) {
    }
}

} // namespace vadu::devices
