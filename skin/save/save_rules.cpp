/*
 * Checks that pass silently or throw, so a caller can run them in sequence before it creates any
 * output.
 */
#include "save_rules.h"

#include "native_file.h"
#include "skin/failure.h"

namespace skin::detail {

void RequireSavable(const SkinDocument& doc) {
    switch (doc.state()) {
    case LoadState::Loaded: break;
    case LoadState::Refused: throw notSavable("The skin has more than 4096 pictures; it cannot be saved.");
    case LoadState::Failed: throw notSavable("The skin was not loaded completely; it cannot be saved.");
    case LoadState::Empty:
    case LoadState::NotOpened: throw notSavable("No skin is loaded; there is nothing to save.");
    }
    RequireDirectoryInHeaderRegion(doc.head());
}

void RequireDirectoryInHeaderRegion(const THead& head) {
    // An end equal to the data start passes: 120 against 120 is fine, 121 is refused.
    // writeHeaderRegion subtracts the end from the start, unsigned, and would wrap otherwise.
    if (head.directoryEnd() > head.dataStart) {
        throw notSavable("The skin's picture directory reaches past its data start; it cannot be saved.");
    }
}

void RequireOtherFile(ByteStream& source, const std::string& targetPath) {
    const auto* file = dynamic_cast<const FileStream*>(&source);
    // A source that is not a FileStream has no file handle to compare, so any target passes.
    if (!file) return;
    const auto opened = IdentityOf(file->handle().file);
    const auto target = IdentityOf(targetPath);
    // Refuses only when both identities were obtained.
    if (opened && target && *opened == *target) throw cannotCreate(targetPath, "it is the skin being read");
}

SkinError SourceChanged() { return notSavable("The skin file has changed since it was opened; it cannot be saved."); }

}  // namespace skin::detail
