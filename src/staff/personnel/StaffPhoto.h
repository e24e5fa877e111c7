#pragma once

#include <QString>
#include <functional>

namespace vadu::staff {

// The camera: the path of the JPEG it took, or "n" / empty when none. Replaceable for tests.
using PhotoTaker = std::function<QString()>;
PhotoTaker setPhotoTaker(PhotoTaker taker);
QString takeStaffPhoto();

} // namespace vadu::staff
