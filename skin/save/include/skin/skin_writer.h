#pragma once
#include <functional>
#include <memory>
#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"

namespace skin {

// Writes a new skin to targetPath: the first data-start bytes of sourcePath,
// then one record per listed picture from memory, with each directory offset
// rewritten. The target appears only complete (written beside it, then renamed
// over it); on failure an existing target keeps its content. A skin file
// changed in any byte while the save reads it is not committed ("The skin
// file has changed since it was opened; it cannot be saved.").
void WriteSkin(const SkinDocument& doc, const std::string& sourcePath, const std::string& targetPath,
               SkinObserver& observer = silentObserver());

// The same from a source already open. wrapOutput, when given, wraps the new
// file's stream: a seam for tests that make a chosen write fail the way a
// full disk does.
using OutputWrapper = std::function<std::unique_ptr<ByteStream>(ByteStream& file)>;
void WriteSkin(const SkinDocument& doc, ByteStream& source, const std::string& targetPath,
               SkinObserver& observer = silentObserver(), const OutputWrapper& wrapOutput = nullptr);

}  // namespace skin
