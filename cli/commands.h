#pragma once
// The gcftool commands. Each returns the process exit status; failures are
// raised (skin::SkinError, CommandFailure, UsageError) and mapped in main.

#include <string>
#include <utility>
#include <vector>

namespace gcftool {

struct InfoOptions {
    std::string skin;
    bool json = false;
};
int runInfo(const InfoOptions& options);

struct ExtractOptions {
    std::string skin;
    std::string folder;  // empty: the folder named after the skin
};
int runExtract(const ExtractOptions& options);

struct SaveOptions {
    std::string skin;
    std::string target;
    std::vector<std::string> replacements;  // "N=FILE", N as in Img-N, FILE a BMP or a PNG
    bool asIs = false;                      // a PNG stored as it is rather than in the stored format
};
int runSave(const SaveOptions& options);

struct ExportOptions {
    std::string skin;
    std::string folder;  // empty: the folder named after the skin
};
int runExport(const ExportOptions& options);

struct ImportOptions {
    std::string skin;
    std::string folder;
    std::string target;  // may be empty with dryRun
    bool asIs = false;
    bool strict = false;
    bool dryRun = false;
    bool json = false;
};
int runImport(const ImportOptions& options);

// Called by a command once OUT holds what it wrote: a failure after that
// (standard output that cannot be written) then says that OUT was written.
void NoteWritten(const std::string& path);

struct VerifyOptions {
    std::string skin;
};
int runVerify(const VerifyOptions& options);

}  // namespace gcftool
