#include "skin/failure.h"

namespace skin {

SkinError cannotOpen(const std::string& path) {
    return {FailureKind::Open, "Cannot open file " + path};
}
SkinError cannotCreate(const std::string& path) {
    return {FailureKind::Create, "Cannot create file " + path};
}
SkinError readError() { return {FailureKind::Read, "Stream read error"}; }
SkinError writeError() { return {FailureKind::Write, "Stream write error"}; }
SkinError invalidImage() { return {FailureKind::InvalidImage, "Bitmap image is not valid"}; }
SkinError listIndexOutOfBounds(long long index) {
    return {FailureKind::ListIndex, "List index out of bounds (" + std::to_string(index) + ")"};
}
SkinError notSavable(const std::string& reason) { return {FailureKind::NotSavable, reason}; }
SkinError pictureTooLarge(const std::string& path) {
    return {FailureKind::TooLarge, "Picture file too large for a skin record: " + path};
}
SkinError alreadyLoaded() {
    return {FailureKind::AlreadyLoaded, "A skin is already open; it cannot be loaded again."};
}

}  // namespace skin
