/*
 * Builds the core's failures, pairing each kind with its fixed user text, so that callers supply
 * only the path, reason or number. WithReason joins text and reason where both are to be shown.
 */
#include "skin/failure.h"

namespace skin {

std::string WithReason(const SkinError& failure) {
    std::string text = failure.what();
    if (failure.reason().empty()) return text;
    // With the reason "5000 found", "Skin includes more than 4096 pictures." becomes "Skin
    // includes more than 4096 pictures: 5000 found".
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text + ": " + failure.reason();
}

SkinError cannotOpen(const std::string& path, std::string reason) {
    return {FailureKind::Open, "Cannot open file " + path, std::move(reason)};
}
SkinError cannotCreate(const std::string& path, std::string reason) {
    return {FailureKind::Create, "Cannot create file " + path, std::move(reason)};
}
SkinError readError(std::string reason) { return {FailureKind::Read, "Stream read error", std::move(reason)}; }
SkinError writeError(std::string reason) { return {FailureKind::Write, "Stream write error", std::move(reason)}; }
SkinError invalidImage() { return {FailureKind::InvalidImage, "Bitmap image is not valid"}; }
SkinError listIndexOutOfBounds(long long index) {
    return {FailureKind::ListIndex, "List index out of bounds (" + std::to_string(index) + ")"};
}
// Here the argument is the whole message, so what() returns it and reason() stays empty.
SkinError notSavable(const std::string& reason) { return {FailureKind::NotSavable, reason}; }
SkinError pictureTooLarge(const std::string& path) {
    return {FailureKind::TooLarge, "Picture file too large for a skin record: " + path};
}
SkinError alreadyLoaded() { return {FailureKind::AlreadyLoaded, "A skin is already open; it cannot be loaded again."}; }
SkinError tooManyPictures(std::string reason) {
    return {FailureKind::TooManyPictures, std::string(kTooManyPicturesText), std::move(reason)};
}
SkinError cutShort(const std::string& file, const std::string& missing) {
    // The file name goes into the reason; what() remains the plain "Stream read error".
    return readError(file + ": the file is cut short (" + missing + ")");
}

// The position is wider than 32 bits, so one past 4 GiB is printed in full instead of wrapped.
SkinError recordOutOfReach(const std::string& name, unsigned long long position) {
    return {FailureKind::NotSavable, "The record of " + name + " would start at byte " + std::to_string(position) +
                                         ", beyond the 4 GiB that a skin's record offsets reach; it cannot be saved."};
}

}  // namespace skin
