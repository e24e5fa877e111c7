#pragma once

#include <QByteArray>
#include <utility>

namespace vadu::framework {

// What a save does with one picture column of a record.
struct PictureChange {
    enum class Kind { Keep, Set, Clear };
    Kind kind = Kind::Keep;
    QByteArray bytes; // the picture file as it was read when it was chosen

    static PictureChange set(QByteArray bytes) { return {Kind::Set, std::move(bytes)}; }
    static PictureChange clear() { return {Kind::Clear, {}}; }
};

} // namespace vadu::framework
