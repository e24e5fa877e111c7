#include "devices/cards/Pub_JinCard.h"

#include "devices/cards/CardLibraries.h"
#include "framework/MessageBox.h"

#include <exception>

namespace vadu::devices {

bool JinCardOpen(const QString& settings) {
    int result = 0;
    try {
        result = stripeLibrary().Init_com(settings);
    } catch (const std::exception&) {
        result = 0;
    }
    if (result == 1)
        return true;
    ShowPlainMsg(QStringLiteral("刷卡器初始化失败!"));
    return false;
}

bool JinCardWrite(const QString& text) {
    int result = 0;
    try {
        result = stripeLibrary().Wcard(text, 1);
    } catch (const std::exception&) {
        result = 0;
    }
    if (result == 1)
        return true;
    ShowPlainMsg(QStringLiteral("写卡失败!"));
    return false;
}

QString JinCardRead() {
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
