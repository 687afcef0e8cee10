#pragma once
// The one failure type of the skin core. Each failure carries its kind and the
// exact text the user sees; the window and gcftool only display it. Where the
// core knows why (the system's own error text, the target being the skin that
// is read, a file that is empty) the failure also carries that reason beside
// the text: gcftool prints both, the window the text alone.

#include <stdexcept>
#include <string>
#include <string_view>

namespace skin {

enum class FailureKind {
    Open,             // "Cannot open file %s"
    Create,           // "Cannot create file %s"
    Read,             // "Stream read error"
    Write,            // "Stream write error"
    InvalidImage,     // "Bitmap image is not valid"
    ListIndex,        // "List index out of bounds (%d)"
    NotSavable,       // the loaded skin cannot be written back (see SkinDocument)
    TooLarge,         // "Picture file too large for a skin record: %s"
    AlreadyLoaded,    // a document is loaded once
    TooManyPictures,  // kTooManyPicturesText
};

// The text of a load refused for its picture count. The window shows it
// followed by its own request to mail the developer.
inline constexpr std::string_view kTooManyPicturesText = "Skin includes more than 4096 pictures.";

class SkinError : public std::runtime_error {
public:
    SkinError(FailureKind kind, const std::string& message, std::string reason = {})
        : std::runtime_error(message), kind_(kind), reason_(std::move(reason)) {}
    FailureKind kind() const noexcept { return kind_; }
    // Why, in a few words ("No such file or directory", "it is a folder");
    // empty when the text says all that is known. Never part of what().
    const std::string& reason() const noexcept { return reason_; }

private:
    FailureKind kind_;
    std::string reason_;
};

// The text followed by its reason: "Cannot open file x: it is a folder". A
// full stop that ends the text gives way to the colon.
std::string WithReason(const SkinError& failure);

SkinError cannotOpen(const std::string& path, std::string reason = {});
SkinError cannotCreate(const std::string& path, std::string reason = {});
SkinError readError(std::string reason = {});
SkinError writeError(std::string reason = {});
SkinError invalidImage();
SkinError listIndexOutOfBounds(long long index);
SkinError notSavable(const std::string& reason);
SkinError pictureTooLarge(const std::string& path);
SkinError alreadyLoaded();
SkinError tooManyPictures(std::string reason = {});
// A picture file that ends before the picture it describes: the read error,
// with the reason "<file>: the file is cut short (<missing>)".
SkinError cutShort(const std::string& file, const std::string& missing);
// A save whose record would start at byte position of the new skin, beyond
// the 4 GiB that the format's 32-bit sum of data start and record offset
// reaches: name is the picture's display name.
SkinError recordOutOfReach(const std::string& name, unsigned long long position);

}  // namespace skin
