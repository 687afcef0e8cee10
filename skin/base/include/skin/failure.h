#pragma once
// The one failure type of the skin core. Each failure carries its kind and the
// exact text the user sees; the window and gcftool only display it.

#include <stdexcept>
#include <string>

namespace skin {

enum class FailureKind {
    Open,          // "Cannot open file %s"
    Create,        // "Cannot create file %s"
    Read,          // "Stream read error"
    Write,         // "Stream write error"
    InvalidImage,  // "Bitmap image is not valid"
    ListIndex,     // "List index out of bounds (%d)"
    NotSavable,    // the loaded skin cannot be written back (see SkinDocument)
    TooLarge,      // "Picture file too large for a skin record: %s"
    AlreadyLoaded, // a document is loaded once
};

class SkinError : public std::runtime_error {
public:
    SkinError(FailureKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    FailureKind kind() const noexcept { return kind_; }

private:
    FailureKind kind_;
};

SkinError cannotOpen(const std::string& path);
SkinError cannotCreate(const std::string& path);
SkinError readError();
SkinError writeError();
SkinError invalidImage();
SkinError listIndexOutOfBounds(long long index);
SkinError notSavable(const std::string& reason);
SkinError pictureTooLarge(const std::string& path);
SkinError alreadyLoaded();

}  // namespace skin
