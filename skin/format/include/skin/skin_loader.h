#pragma once
#include <string>

#include "skin/byte_stream.h"
#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

// What a load ended in, when it did not raise a failure.
enum class LoadResult : int {
    Loaded = 0,
    CannotOpen = -1,       // the file cannot be opened for reading
    TooManyPictures = -2,  // the picture count is above 4096
};

// Loads the skin at path into doc, which must be empty (a document is loaded
// once: "A skin is already open" otherwise). The path is recorded in the
// document first, whatever follows. Reports size, picture count, object count,
// progress range, then per picture its name and progress. Read and decode
// failures are raised; doc then keeps what was loaded (state Failed).
LoadResult LoadSkin(SkinDocument& doc, const std::string& path, SkinObserver& observer = silentObserver());

// The same from an open stream; the document's path stays empty.
LoadResult LoadSkin(SkinDocument& doc, ByteStream& skin, SkinObserver& observer = silentObserver());

}  // namespace skin
