#pragma once
// Why bytes are no picture. A refusal keeps the text the window shows
// ("Bitmap image is not valid") and carries its kind, whose fixed text is
// the reason gcftool and the import plan show after it.

#include <string>
#include <string_view>

#include "skin/failure.h"

namespace skin {

enum class BmpRefusal {
    Empty,        // a file of no bytes
    BadHeader,    // no "BM", a plane count other than 1, a negative width, ...
    Unsupported,  // a header size, compression or bit count the decoder does not take
    CutShort,     // the bytes end inside the headers, the masks or the colour table
    TooLarge,     // more pixels than a picture may decode to, or sizes beyond 32 bits
};

std::string_view RefusalText(BmpRefusal refusal);

class InvalidBitmap final : public SkinError {
public:
    // The reason is the kind's text, after "<file>: " when a file is named.
    explicit InvalidBitmap(BmpRefusal refusal, const std::string& file = {});
    BmpRefusal refusal() const noexcept { return refusal_; }
    // The same refusal, naming the file it came from.
    InvalidBitmap naming(const std::string& file) const { return InvalidBitmap(refusal_, file); }

private:
    BmpRefusal refusal_;
};

}  // namespace skin
