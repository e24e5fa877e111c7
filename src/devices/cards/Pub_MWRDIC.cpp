/*
 * Drives the SLE4442 contact reader through sle4442Library() and keeps one module-wide state: the
 * handle from RdIcInit and the card type from RdIcCheckCard, which every later call uses. The
 * calls expect the order init, check card, reads or writes of named areas, then exit. Reads and
 * writes decide by the stored type and do not ask the reader for it. Each write presents the
 * security code from the settings, writes the encoded text and reads the area back to confirm it.
 */
#include "devices/cards/Pub_MWRDIC.h"

#include "devices/cards/CardLibraries.h"
#include "devices/cards/CardReaderSettings.h"
#include "devices/cards/IcChipTypes.h"
#include "devices/cards/Sle4442Areas.h"

#include <QtGlobal>

#include <array>
#include <exception>
#include <optional>

namespace vadu::devices {

namespace {

struct IcModuleState {
    int32_t handle = 0;
    QString cardType;
};

IcModuleState& state() {
    static IcModuleState s;
    return s;
}

// The card-data buffer: 257 16-bit units.
using AreaBuffer = std::array<uint8_t, 514>;

// The bytes of an area of the SLE4442 card; none when the card did not give them.
std::optional<QByteArray> readAreaBytes(const Sle4442Area& area) {
    // Only the first area.length bytes of this zeroed buffer are returned.
    AreaBuffer buffer{};
    if (sle4442Library().srd_4442(state().handle, int16_t(area.offset), int16_t(area.length),
                                  buffer.data()) != 0)
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char*>(buffer.data()), area.length);
}

} // namespace

int32_t IcDeviceHandle() {
    return state().handle;
}
QString IcCardType() {
    return state().cardType;
}

void ResetIcModuleState() {
    state() = IcModuleState{};
}

bool RdIcInit() {
    try {
        state().handle = sle4442Library().auto_init(0, 9600);
    } catch (const std::exception&) {
        state().handle = 0;
        return false;
    }
    // A handle of 0 or below, such as -1 from a failed open, counts as failure.
    return state().handle > 0;
}

bool RdIcStatus() {
    int32_t cardState = 0;
    return sle4442Library().get_status(state().handle, &cardState) == 0;
}

bool RdIcCheckCard() {
    const int chipCode = sle4442Library().chk_card(state().handle);
    // A code that is not in the table keeps the type recognised before.
    if (const auto text = icChipTypeText(chipCode))
        state().cardType = *text;
    // True only when the stored type, whether new or kept, is the SLE4442 type.
    return state().cardType == kSle4442CardType;
}

std::optional<QString> RdIcTryReadArea(const QString& areaName) {
    const Sle4442Area area = sle4442Area(areaName);
    // The stored type decides, and the reader is not asked: after an unknown card its type text
    // itself is returned as the area's text.
    if (state().cardType == kUnknownCardType)
        return kUnknownCardType;
    if (state().cardType != kSle4442CardType)
        return QString();
    const std::optional<QByteArray> bytes = readAreaBytes(area);
    // None means the reader call failed; RdIcReadArea turns it into its failure text.
    if (!bytes)
        return std::nullopt;
    sle4442Library().dv_beep(state().handle, 10);
    return decodeSle4442Text(*bytes);
}

QString RdIcReadArea(const QString& areaName) {
    return RdIcTryReadArea(areaName).value_or(QStringLiteral("读卡失败"));
}

int RdIcAreaCapacity(const QString& areaName) {
    return sle4442AreaCapacity(sle4442Area(areaName));
}

bool RdIcTextFits(const QString& areaName, const QString& text) {
    return text.size() <= RdIcAreaCapacity(areaName);
}

IcWriteResult RdIcWriteAreaChecked(const QString& areaName, const QString& text) {
    const Sle4442Area area = sle4442Area(areaName);
    // A text over the area's capacity is refused before the code is presented, so it costs the
    // card no presentation.
    if (state().cardType != kSle4442CardType || !RdIcTextFits(areaName, text))
        return {IcWriteOutcome::NotWritten};
    std::array<unsigned char, 3> code{};
    // The setting is converted into 3 code bytes; when that fails nothing is presented, so no
    // attempt on the card is spent.
    if (!asc_hex(cardReaderSettings().sle4442SecurityCode, code.data(), int(code.size()))) {
        qWarning("Devices.ini: Sle4442SecurityCode must be 6 hexadecimal digits");
        return {IcWriteOutcome::NotWritten};
    }
    const int16_t presented = sle4442Library().csc_4442(state().handle, 3, code.data());
    // Example: an answer of 2 gives CodeRefused with attemptsLeft 2, kIcCardLocked gives
    // CardLocked, and any other nonzero answer gives NotWritten.
    if (presented == kIcCardLocked)
        return {IcWriteOutcome::CardLocked};
    if (presented > 0)
        return {IcWriteOutcome::CodeRefused, presented};
    if (presented != 0)
        return {IcWriteOutcome::NotWritten};
    AreaBuffer buffer{};
    // The encoded text goes into the zeroed buffer, and the same bytes are later compared with
    // what reads back.
    const QByteArray bytes = encodeSle4442Text(text, area.length);
    std::copy(bytes.cbegin(), bytes.cend(), buffer.begin());
    if (sle4442Library().swr_4442(state().handle, int16_t(area.offset), int16_t(area.length),
                                  buffer.data()) != 0)
        return {IcWriteOutcome::NotWritten};
    // The card may have ignored the write: only what reads back counts as written.
    const std::optional<QByteArray> written = readAreaBytes(area);
    if (!written)
        return {IcWriteOutcome::NotWritten};
    if (*written != bytes)
        return {IcWriteOutcome::NotVerified};
    sle4442Library().dv_beep(state().handle, 10);
    return {IcWriteOutcome::Written};
}

bool RdIcWriteArea(const QString& areaName, const QString& text) {
    return RdIcWriteAreaChecked(areaName, text).outcome == IcWriteOutcome::Written;
}

bool RdIcExit() {
    return sle4442Library().ic_exit(state().handle) == 0;
}

} // namespace vadu::devices
