// gcftool: inspect, extract, rewrite and check skin files from the command line.
//
// Exit status: 0 success; 1 a failure, its message on standard error; 2 a bad
// argument, with the usage on standard error.

#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "command_failure.h"
#include "console.h"
#include "commands.h"
#include "skin/failure.h"

namespace {

constexpr const char* kUsage =
    "usage: gcftool info SKIN [--json]\n"
    "       gcftool extract SKIN [FOLDER]\n"
    "       gcftool save SKIN OUT [--replace N=FILE.bmp]...\n"
    "       gcftool verify SKIN\n"
    "       gcftool export SKIN [FOLDER]\n"
    "       gcftool import SKIN FOLDER OUT [--as-is] [--strict] [--dry-run] [--json]\n";

int usageFailure(const std::string& message) {
    std::fprintf(stderr, "gcftool: %s\n%s", message.c_str(), kUsage);
    return gcftool::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace gcftool;
    CLI::App app{"Inspects, extracts, rewrites and checks ZORM skin files (.gcf).", "gcftool"};
    app.require_subcommand(1);
    // On Windows CLI11 would read /x as an option; paths start with / on Wine and in scripts.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("gcftool ") + ZORM_VERSION, "Print the version and exit");
    std::function<int()> command;

    InfoOptions info;
    auto* infoCommand = app.add_subcommand("info", "Show the skin's size, counts and pictures");
    infoCommand->add_option("SKIN", info.skin, "Skin file")->required();
    infoCommand->add_flag("--json", info.json, "Print one JSON object");
    infoCommand->callback([&] { command = [&] { return runInfo(info); }; });

    ExtractOptions extract;
    auto* extractCommand = app.add_subcommand("extract", "Write every stored picture to FOLDER/Img-N.bmp");
    extractCommand->add_option("SKIN", extract.skin, "Skin file")->required();
    extractCommand->add_option("FOLDER", extract.folder, "Destination folder (default: the skin's name)");
    extractCommand->callback([&] { command = [&] { return runExtract(extract); }; });

    SaveOptions save;
    auto* saveCommand = app.add_subcommand("save", "Write a new skin, replacing pictures by BMP files");
    saveCommand->add_option("SKIN", save.skin, "Skin file")->required();
    saveCommand->add_option("OUT", save.target, "New skin file")->required();
    saveCommand->add_option("--replace", save.replacements, "Replace picture N (as in Img-N) by a BMP file")
        ->type_name("N=FILE.bmp")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    saveCommand->callback([&] { command = [&] { return runSave(save); }; });

    VerifyOptions verify;
    auto* verifyCommand = app.add_subcommand("verify", "Check the skin's structure; exit 1 with one line per finding");
    verifyCommand->add_option("SKIN", verify.skin, "Skin file")->required();
    verifyCommand->callback([&] { command = [&] { return runVerify(verify); }; });

    ExportOptions exportOptions;
    auto* exportCommand = app.add_subcommand("export", "Write every picture to FOLDER/Img-N.png");
    exportCommand->add_option("SKIN", exportOptions.skin, "Skin file")->required();
    exportCommand->add_option("FOLDER", exportOptions.folder, "Destination folder (default: the skin's name)");
    exportCommand->callback([&] { command = [&] { return runExport(exportOptions); }; });

    ImportOptions import;
    auto* importCommand = app.add_subcommand(
        "import", "Write a new skin with the pictures of FOLDER (Img-N.bmp or Img-N.png) in their stored formats");
    importCommand->add_option("SKIN", import.skin, "Skin file")->required();
    importCommand->add_option("FOLDER", import.folder, "Folder of Img-N.bmp / Img-N.png files")->required();
    importCommand->add_option("OUT", import.target, "New skin file (not needed with --dry-run)");
    importCommand->add_flag("--as-is", import.asIs, "Store each file's own encoding instead of the stored format");
    importCommand->add_flag("--strict", import.strict, "Write nothing when a picture has a size or format warning");
    importCommand->add_flag("--dry-run", import.dryRun, "Only print the plan");
    importCommand->add_flag("--json", import.json, "Print the plan as one JSON object");
    importCommand->callback([&] { command = [&] { return runImport(import); }; });

    const ConsoleSession console;
    std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : arguments) utf8Argv.push_back(a.data());
    try {
        app.parse(static_cast<int>(utf8Argv.size()), utf8Argv.data());
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help, --version
        return usageFailure(e.what());
    }

    try {
        return command();
    } catch (const UsageError& e) {
        return usageFailure(e.what());
    } catch (const skin::SkinError& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const CommandFailure& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gcftool: %s\n", e.what());
    }
    return kExitFailure;
}
