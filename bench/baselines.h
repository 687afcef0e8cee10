#pragma once
// The physical baselines: the least work the system calls themselves need to
// move the same bytes, with no format logic.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct FileBytes {
    std::unique_ptr<unsigned char[]> bytes;  // left uninitialised before the read
    uint64_t size = 0;
};

// Reads the file through a 1 MiB buffer, so that it is in the page cache
// without this process's peak memory growing (its children would inherit
// that peak, see peak_memory.h).
void warmPageCache(const std::string& path);

// Reads the whole file into one buffer of its size.
FileBytes readWholeFile(const std::string& path);

// The same into a buffer aligned to 2 MiB and advised MADV_HUGEPAGE: the
// least a read of the file into memory costs here (the physical limit of
// the load), one page fault per 2 MiB instead of per 4 KiB.
struct HugeBytes {
    unsigned char* bytes = nullptr;
    uint64_t size = 0;
    HugeBytes() = default;
    HugeBytes(HugeBytes&& other) noexcept;
    HugeBytes& operator=(HugeBytes&& other) noexcept;
    ~HugeBytes();
};
HugeBytes readWholeFileHuge(const std::string& path);

// Copies source to target the way a careful save does: into a new file beside
// target (copy_file_range, as cp copies), fsync, then rename over target.
void copyFileSynced(const std::string& source, const std::string& target);

// Creates folder (if missing) and writes files[i] to folder/Img-(i+1).bmp,
// replacing what is there.
void writeFiles(const std::string& folder, const std::vector<std::vector<unsigned char>>& files);

// Where one stored image lies in the skin file.
struct ByteRange {
    uint64_t offset = 0;
    uint64_t length = 0;
};

// Creates folder (if missing) and copies each range of source to
// folder/Img-(i+1).bmp with copy_file_range: the least work that gets the
// bytes from the file into the files, one copy between page caches.
// With renameIntoPlace, each file is written under a temporary name and
// renamed, as the extractor does so that no half file carries a final name.
void copyRanges(const std::string& source, const std::vector<ByteRange>& ranges, const std::string& folder,
                bool renameIntoPlace = false);

// Copies the ranges one after another into one new file beside target,
// fsync, rename over target: the plain copy of a skin's records that a save
// writes.
void copyRangesSynced(const std::string& source, const std::vector<ByteRange>& ranges, const std::string& target);

[[noreturn]] void fail(const std::string& what);

}  // namespace bench
