// Replay program for a fuzz target built without libFuzzer: runs every file
// named on the command line, and every file in every folder named there,
// through LLVMFuzzerTestOneInput once. Hidden files (.keep) are skipped.
//
//   fuzz_TARGET [--heap-bound=BYTES] PATH...
//
// With --heap-bound, every input of N bytes whose target reports its heap use
// (heap_meter.h) must stay within N + BYTES, else the replay fails naming it.
// A program built without the heap meter refuses --heap-bound rather than
// pass a bound it cannot measure.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "heap_meter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeapBoundOption = "--heap-bound=";

std::vector<fs::path> inputsOf(const fs::path& path) {
    std::vector<fs::path> files;
    if (fs::is_directory(path)) {
        for (const auto& entry : fs::directory_iterator(path)) {
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
    } else if (fs::is_regular_file(path)) {
        files.push_back(path);
    } else {
        std::fprintf(stderr, "replay: no such file or folder: %s\n", path.c_str());
        std::exit(2);
    }
    return files;
}

std::vector<uint8_t> readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
    long long heapBound = -1;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind(kHeapBoundOption, 0) == 0) {
            if (!heapmeter::kEnabled) {
                std::fprintf(stderr, "replay: %s needs a build with the heap meter (ZORM_HEAP_METER)\n",
                             kHeapBoundOption);
                return 2;
            }
            heapBound = std::stoll(arg.substr(std::strlen(kHeapBoundOption)));
            continue;
        }
        auto found = inputsOf(arg);
        files.insert(files.end(), found.begin(), found.end());
    }

    heapmeter::Excess worst;
    size_t failures = 0;
    for (const auto& file : files) {
        std::vector<uint8_t> bytes = readAll(file);
        heapmeter::takeRecord();
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        heapmeter::Excess e = heapmeter::takeRecord();
        if (!e.recorded) continue;
        if (!worst.recorded || e.bytesAboveInput > worst.bytesAboveInput) worst = e;
        if (heapBound >= 0 && e.bytesAboveInput > heapBound) {
            std::fprintf(stderr, "replay: %s: %zu bytes took %zu bytes of heap, %lld above the input (bound %lld)\n",
                         file.c_str(), e.inputSize, e.peak, e.bytesAboveInput, heapBound);
            ++failures;
        }
    }
    std::printf("replayed %zu inputs\n", files.size());
    if (worst.recorded) {
        std::printf("largest heap above input size: %lld bytes (input of %zu bytes, peak %zu bytes)\n",
                    worst.bytesAboveInput, worst.inputSize, worst.peak);
    }
    return failures == 0 ? 0 : 1;
}
