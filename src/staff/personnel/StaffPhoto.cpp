/*
 * Takes a staff photo through the replaceable taker when one is set, and through the device dialog
 * otherwise.
 */
#include "staff/personnel/StaffPhoto.h"

#include "devices/camera/TPub_VideoCapDlg.h"

#include <utility>

namespace vadu::staff {

namespace {

PhotoTaker& photoTaker() {
    static PhotoTaker taker;
    return taker;
}

} // namespace

PhotoTaker setPhotoTaker(PhotoTaker taker) {
    return std::exchange(photoTaker(), std::move(taker));
}

QString takeStaffPhoto() {
    if (photoTaker())
        return photoTaker()();
    return devices::TakePhoto();
}

} // namespace vadu::staff
