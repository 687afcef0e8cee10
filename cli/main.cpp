// gcftool: inspect, extract, rewrite and check skin files from the command line.
//
// Exit status: 0 success; 1 a failure, its message on standard error; 2 a bad
// argument, with the usage on standard error. diff, as diff(1): 0 the same,
// 1 different, 2 any trouble.

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "command_failure.h"
#include "commands.h"
#include "console.h"
#include "skin/files_being_read.h"
#include "skin/temporary_file.h"

namespace {

// Adjacent literals join into one string, and the semicolon stands alone after the #endif so that
// the declaration ends properly with or without the mod pack lines. Each line brings its own
// newline, which is why usageFailure adds none after it.
constexpr const char* kUsage =
    "usage: gcftool info SKIN [--json]\n"
    "       gcftool extract SKIN [FOLDER]\n"
    "       gcftool save SKIN OUT [--replace N=FILE]... [--as-is]\n"
    "       gcftool verify SKIN\n"
    "       gcftool export SKIN [FOLDER]\n"
    "       gcftool import SKIN FOLDER [OUT] [--as-is] [--strict] [--dry-run] [--json]\n"
    "       gcftool diff A B [--json] [--images DIR] [--pair-by id]\n"
    "       gcftool carry BASE EDITED NEW [OUT] [--dry-run] [--json] [--strict] [--prefer-edited] [--pair-by id]\n"
#ifdef ZORM_MOD_PACKS
    "       gcftool pack BASE EDITED PACK [--note TEXT] [--pair-by id]\n"
    "       gcftool apply PACK SKIN [OUT] [--dry-run] [--json] [--strict] [--prefer-pack]\n"
#endif
    ;

// Prints and returns the status for main to return; it does not end the program itself, so main's
// locals are still destroyed.
int usageFailure(const std::string& message) {
    std::fprintf(stderr, "gcftool: %s\n%s", message.c_str(), kUsage);
    return gcftool::kExitUsage;
}

// What a command has written, once it has (NoteWritten, NoteWrittenFiles):
// "out.gcf was written", "7 pictures were written to out".
std::optional<std::string>& writtenFiles() {
    // Created empty on first use and shared by the note functions, which assign through the
    // returned reference, and withWritten, which reads it. It holds one note: a later one replaces
    // the earlier.
    static std::optional<std::string> what;
    return what;
}

// A failure after files were written says so: they are there, whatever the
// exit status says.
std::string withWritten(std::string message) {
    // With out.gcf written, a message "M" becomes "M; out.gcf was written". With nothing noted the
    // message passes unchanged.
    if (writtenFiles()) message += "; " + *writtenFiles();
    return message;
}

std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, and bytes of UTF-8 text above 127 are negative where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The command belongs first: the first argument that is not an option must
// name one. Otherwise what is wrong, with a hint where the mistake is plain:
// a command in other letters ("Info"), or a skin before its command
// ("sample.gcf info"). Nothing when the command is known, or missing (which
// the parser reports).
std::optional<std::string> commandMistake(const std::vector<std::string>& arguments,
                                          const std::vector<std::string>& commands) {
    // Exact and case-sensitive, as "Info" must fail here to reach the hint about lower case.
    const auto isCommand = [&](const std::string& word) {
        return std::find(commands.begin(), commands.end(), word) != commands.end();
    };
    // Starts after the program's name. An empty argument counts as a word rather than an option,
    // so it is reported as an unknown command instead of being skipped.
    const auto first = std::find_if(arguments.begin() + 1, arguments.end(),
                                    [](const std::string& a) { return a.empty() || a[0] != '-'; });
    if (first == arguments.end() || isCommand(*first)) return std::nullopt;
    const std::string& word = *first;
    // Tried before the search for a later command, so "Info info" gets the hint about letters, not
    // the one about order.
    if (isCommand(lower(word))) return "unknown command '" + word + "'; commands are in lower case: " + lower(word);
    const auto later = std::find_if(first + 1, arguments.end(), isCommand);
    if (later != arguments.end()) {
        // Rebuilds the line with the command moved to the front and the rest in its old order:
        // "sample.gcf info --json" becomes "gcftool info sample.gcf --json". The loop compares
        // positions, not text, so another argument that also reads "info" is kept.
        std::string line = "gcftool " + *later;
        for (auto a = arguments.begin() + 1; a != arguments.end(); ++a)
            if (a != later) line += " " + *a;
        return "'" + word + "' is not a command; the command comes first: " + line;
    }
    // Reached when no argument is a command as written. A word ending in .gcf, in any case, is
    // then taken for a skin given without a command; anything else gets this list.
    std::string list;
    for (const std::string& c : commands) list += (list.empty() ? "" : ", ") + c;
    if (lower(word).ends_with(".gcf"))
        return "'" + word + "' is not a command; the command comes first, as in: gcftool info " + word;
    return "unknown command '" + word + "'; the commands are " + list;
}

}  // namespace

namespace gcftool {
void NoteWritten(const std::string& path) { writtenFiles() = path + " was written"; }
void NoteWrittenFiles(const std::string& counted, const std::string& folder) {
    // The space matters: "1 picture" takes "was", while "10 pictures" does not start with "1 " and
    // takes "were".
    const bool one = counted.starts_with("1 ");
    writtenFiles() = counted + (one ? " was" : " were") + " written to " + folder;
}
}  // namespace gcftool

// Works in stages whose order counts: declare the subcommands, check the first word, parse, run
// the chosen command, then check standard output. Parsing only fills an options struct and sets
// command; no command runs until parsing has succeeded.
int main(int argc, char** argv) {
    using namespace gcftool;
    CLI::App app{"Inspects, extracts, rewrites and checks ZORM skin files (.gcf).", "gcftool"};
    // Exactly one subcommand must be given. This also ensures that command has been set by the
    // time it is called below.
    app.require_subcommand(1);
    // On Windows CLI11 would read /x as an option; paths start with / on Wine and in scripts.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("gcftool ") + ZORM_VERSION, "Print the version and exit");
    // Set by the callback of the subcommand that was parsed. Deferring the call keeps a command's
    // own failures out of the handler for parse errors and lets it run within the ReadRun below.
    std::function<int()> command;
    // The status of a failure: diff has its own.
    int failureStatus = kExitFailure;

    // The parser and the lambdas hold references to this struct, as to the other options structs
    // below, so it must live in main until the command has returned.
    InfoOptions info;
    auto* infoCommand = app.add_subcommand("info", "Show the skin's size, counts and pictures");
    infoCommand->add_option("SKIN", info.skin, "Skin file, or mod pack (.gcfmod)")->required();
    infoCommand->add_flag("--json", info.json, "Print one JSON object");
    // The outer lambda runs during parsing and only stores the inner one, which main calls later.
    // The other subcommands follow the same pattern.
    infoCommand->callback([&] { command = [&] { return runInfo(info); }; });

    ExtractOptions extract;
    auto* extractCommand = app.add_subcommand("extract", "Write every stored picture to FOLDER/Img-N.bmp");
    extractCommand->add_option("SKIN", extract.skin, "Skin file")->required();
    extractCommand->add_option("FOLDER", extract.folder, "Destination folder (default: the skin's name)");
    extractCommand->callback([&] { command = [&] { return runExtract(extract); }; });

    SaveOptions save;
    auto* saveCommand = app.add_subcommand("save", "Write a new skin, replacing pictures by BMP or PNG files");
    saveCommand->add_option("SKIN", save.skin, "Skin file")->required();
    saveCommand->add_option("OUT", save.target, "New skin file")->required();
    // Each --replace takes one value, so in "save a.gcf --replace 1=x.bmp out.gcf" the last word
    // is still OUT and not a second replacement. TakeAll keeps the values of repeated options in
    // the vector instead of refusing the repeat.
    saveCommand
        ->add_option("--replace", save.replacements,
                     "Replace picture N (as in Img-N) by a BMP file, as it is, or a PNG file, in the stored format")
        ->type_name("N=FILE")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    saveCommand->add_flag("--as-is", save.asIs, "Store a PNG as it is (24 or 32 bits) instead of in the stored format");
    saveCommand->callback([&] { command = [&] { return runSave(save); }; });

    VerifyOptions verify;
    auto* verifyCommand = app.add_subcommand("verify", "Check the skin's structure; exit 1 with one line per finding");
    verifyCommand->add_option("SKIN", verify.skin, "Skin file")->required();
    verifyCommand->callback([&] { command = [&] { return runVerify(verify); }; });

    // Named differently from the other structs because export is a C++ keyword.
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
    // Optional to the parser in every case: leaving out both OUT and --dry-run is not refused at
    // this stage.
    importCommand->add_option("OUT", import.target, "New skin file (not needed with --dry-run)");
    importCommand->add_flag("--as-is", import.asIs, "Store each file's own encoding instead of the stored format");
    importCommand->add_flag("--strict", import.strict,
                            "Write nothing when a picture has a warning (size, format, inexact pixels, compression)");
    importCommand->add_flag("--dry-run", import.dryRun, "Only print the plan");
    importCommand->add_flag("--json", import.json, "Print the plan as one JSON object");
    importCommand->callback([&] { command = [&] { return runImport(import); }; });

    // --pair-by id: pictures paired by identifier instead of by position.
    const auto addPairBy = [](CLI::App* sub, bool& byId) {
        // byId refers to a field of the caller's options struct, so capturing it by reference
        // stays valid after addPairBy returns. Without the option the callback does not run and
        // the field keeps its default. IsMember is case-sensitive: "ID" is a usage error and never
        // reaches the callback.
        sub->add_option_function<std::string>(
               "--pair-by", [&byId](const std::string& how) { byId = how == "id"; },
               "Pair pictures by 'position' (Img-N with Img-N, the default) or by 'id' (identifier) where it is "
               "unique in both skins")
            ->type_name("HOW")
            ->check(CLI::IsMember({"position", "id"}));
    };

    DiffOptions diff;
    auto* diffCommand =
        app.add_subcommand("diff", "Compare two skins picture by picture; exit 0 the same, 1 different, 2 trouble");
    diffCommand->add_option("A", diff.a, "First skin file")->required();
    diffCommand->add_option("B", diff.b, "Second skin file")->required();
    diffCommand->add_flag("--json", diff.json, "Print one JSON object");
    diffCommand
        ->add_option("--images", diff.images,
                     "Write A, B and the changed pixels of each differing pair as DIR/Img-N.png")
        ->type_name("DIR");
    addPairBy(diffCommand, diff.pairById);
    diffCommand->callback([&] {
        // Set during parsing, before main reads failureStatus, so that a failed diff is not
        // mistaken for status 1, which means that the skins differ.
        failureStatus = kExitTrouble;
        command = [&] { return runDiff(diff); };
    });

    CarryOptions carry;
    auto* carryCommand = app.add_subcommand(
        "carry", "Apply the pictures EDITED changed against BASE to NEW, in NEW's stored formats, and write OUT");
    // Positionals are filled in the order they are declared, so reordering these calls would
    // change what "carry base.gcf mine.gcf new.gcf out.gcf" means.
    carryCommand->add_option("BASE", carry.base, "The skin EDITED was made from")->required();
    carryCommand->add_option("EDITED", carry.edited, "The edited skin")->required();
    carryCommand->add_option("NEW", carry.target, "The skin to carry the edits to")->required();
    carryCommand->add_option("OUT", carry.out, "New skin file (not needed with --dry-run)");
    carryCommand->add_flag("--dry-run", carry.dryRun, "Only print the plan");
    carryCommand->add_flag("--json", carry.json, "Print the plan as one JSON object");
    carryCommand->add_flag("--strict", carry.strict, "Write nothing when there is a conflict or a warning");
    carryCommand->add_flag("--prefer-edited", carry.preferEdited,
                           "Where NEW changed a picture too, or the sizes differ, use EDITED's (default: keep NEW's)");
    addPairBy(carryCommand, carry.pairById);
    carryCommand->callback([&] { command = [&] { return runCarry(carry); }; });

#ifdef ZORM_MOD_PACKS
    PackOptions pack;
    auto* packCommand = app.add_subcommand(
        "pack", "Write the pictures EDITED changed against BASE as a mod pack that applies to other skins");
    packCommand->add_option("BASE", pack.base, "The skin EDITED was made from")->required();
    packCommand->add_option("EDITED", pack.edited, "The edited skin")->required();
    packCommand->add_option("PACK", pack.pack, "Mod pack file (.gcfmod)")->required();
    packCommand->add_option("--note", pack.note, "A note for the pack's users")->type_name("TEXT");
    addPairBy(packCommand, pack.pairById);
    packCommand->callback([&] { command = [&] { return runPack(pack); }; });

    ApplyOptions apply;
    auto* applyCommand = app.add_subcommand(
        "apply", "Apply a mod pack's pictures to SKIN, in SKIN's stored formats, as carry does, and write OUT");
    // The pack comes first and the skin second, the reverse of pack, where the skins come before
    // the pack file.
    applyCommand->add_option("PACK", apply.pack, "Mod pack file (.gcfmod)")->required();
    applyCommand->add_option("SKIN", apply.skin, "The skin to apply the pack to")->required();
    applyCommand->add_option("OUT", apply.out, "New skin file (not needed with --dry-run)");
    applyCommand->add_flag("--dry-run", apply.dryRun, "Only print the plan");
    applyCommand->add_flag("--json", apply.json, "Print the plan as one JSON object");
    applyCommand->add_flag("--strict", apply.strict, "Write nothing when there is a conflict or a warning");
    applyCommand->add_flag(
        "--prefer-pack", apply.preferPack,
        "Where SKIN changed a picture too, or the sizes differ, use the pack's (default: keep SKIN's)");
    applyCommand->callback([&] { command = [&] { return runApply(apply); }; });
#endif

    // Stopped by Ctrl+C, a hang-up or kill, a command leaves no temporary file behind.
    skin::RemoveTemporaryFilesWhenInterrupted();
    // Named so that it lasts until main returns, by whichever path; an unnamed temporary would be
    // destroyed at the end of this statement.
    const ConsoleSession console;
    // Owns the text that the pointers in utf8Argv refer to, so it must not be changed or resized
    // before parsing is done.
    std::vector<std::string> arguments = Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& a : arguments) utf8Argv.push_back(a.data());
    std::vector<std::string> commandNames;
    // The filter that accepts everything is needed: without one, get_subcommands returns only the
    // subcommands already parsed, and none are yet. Taking the names from the parser leaves out
    // pack and apply in builds that lack them.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        commandNames.push_back(sub->get_name());
    // Comes before the parser so that these hints replace its more general messages. Arguments
    // made of options alone, such as "--help", pass through to it.
    if (const auto mistake = commandMistake(arguments, commandNames)) return usageFailure(*mistake);
    try {
        app.parse(static_cast<int>(utf8Argv.size()), utf8Argv.data());
    } catch (const CLI::ParseError& e) {
        // CLI11 reports --help and --version as exceptions too, with the success code; exit then
        // prints their text and returns 0.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);  // --help, --version
        return usageFailure(e.what());
    }

    // Read only after parsing, when diff has had its chance to change it.
    int status = failureStatus;
    try {
        // A command never writes over a file it read, the picture files of
        // save --replace and import among them.
        const skin::ReadRun run;
        status = command();
    } catch (const UsageError& e) {
        // A command can find a bad argument that the parser could not, such as a malformed
        // --replace. It must be caught before the general handler, which would give it the failure
        // status and no usage.
        return usageFailure(e.what());
    } catch (...) {
        // Catches everything else, so no exception leaves main. The message names files already
        // written, since a failure does not mean that nothing changed.
        std::fprintf(stderr, "%s\n", withWritten(FailureMessage(std::current_exception())).c_str());
        // Goes on instead of returning, so standard output is still checked after a failed
        // command.
        status = failureStatus;
    }
    // What was printed must have reached standard output (a full disk, a
    // closed file), or the run failed, even when its files were written.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        // fflush shows whether the last buffered text got out; ferror also remembers a write that
        // failed earlier.
        std::fprintf(stderr, "%s\n", withWritten("gcftool: standard output cannot be written").c_str());
        // Replaces the command's own status: a diff that found no difference returns 2 here, not
        // 0.
        return failureStatus;
    }
    return status;
}
