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

struct DiffOptions {
    std::string a;
    std::string b;
    bool json = false;
    std::string images;     // empty: no pictures drawn
    bool pairById = false;  // pair pictures by identifier where it is unique in both skins
};
// Exit 0 when the skins are the same, kExitDiffer when they differ; a
// failure is kExitTrouble (main maps it).
int runDiff(const DiffOptions& options);

struct CarryOptions {
    std::string base;
    std::string edited;
    std::string target;  // NEW
    std::string out;     // may be empty with dryRun
    bool dryRun = false;
    bool json = false;
    bool strict = false;
    bool preferEdited = false;
    bool pairById = false;
};
int runCarry(const CarryOptions& options);

struct PackOptions {
    std::string base;
    std::string edited;
    std::string pack;  // the .gcfmod written
    std::string note;
    bool pairById = false;
};
int runPack(const PackOptions& options);

struct ApplyOptions {
    std::string pack;
    std::string skin;
    std::string out;  // may be empty with dryRun
    bool dryRun = false;
    bool json = false;
    bool strict = false;
    bool preferPack = false;
};
int runApply(const ApplyOptions& options);

// gcftool info on a mod pack: its note, pairing and pictures.
bool IsModPack(const std::string& path);
int runPackInfo(const InfoOptions& options);

// Called by a command once OUT holds what it wrote: a failure after that
// (standard output that cannot be written) then says that OUT was written.
void NoteWritten(const std::string& path);
// The same for files written into a folder ("7 pictures", "out").
void NoteWrittenFiles(const std::string& counted, const std::string& folder);

struct VerifyOptions {
    std::string skin;
};
int runVerify(const VerifyOptions& options);

}  // namespace gcftool
