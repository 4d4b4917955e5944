// scribbet-tool: one text tool of the editor applied to a document, for
// scripts and pipelines. The tools themselves are in tools/tool_table.h;
// this file only reads the arguments, the file or stream, and writes.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "batch/recipe_batch.h"
#include "cli/convert_encoding_command.h"
#include "tools/tool_table.h"
#include "core/code_page.h"
#include "core/file_commands.h"
#include "core/file_encoding.h"
#include "platform/local_files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace scribbet {
namespace {

constexpr char kProgram[] = "scribbet-tool";
constexpr int kFailed = 1;
constexpr int kBadCommandLine = 2;

// The only place that knows how the system hands over arguments. Here they
// are UTF-8, as a window's field text is, so a value converts as a field
// does and a path is already what LocalFiles takes. Where they arrive in the
// ANSI code page (Windows), the values are document bytes as they stand; the
// paths, which LocalFiles takes as UTF-8, are to be converted here as well
// before that build is shipped.
std::optional<AnsiText> ArgumentToDocument(std::string_view argument) {
#ifdef _WIN32
    return AnsiText(argument);
#else
    if (!IsValidUtf8(argument)) return std::nullopt;
    return EncodeAnsi(argument);
#endif
}

int Fail(const std::string& message, int status) {
    std::cerr << kProgram << ": " << message << '\n';
    return status;
}

std::optional<ByteBuffer> ReadStandardInput() {
#ifdef _WIN32
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    ByteBuffer bytes;
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, stdin)) > 0) bytes.append(chunk, got);
    if (std::ferror(stdin)) return std::nullopt;
    return bytes;
}

bool WriteStandardOutput(std::string_view bytes) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

// The document of the input as the editor opens a file: in its detected
// encoding, or in the one given. Nothing when the bytes are not in that
// encoding or would not come back unchanged: a tool over them could write
// back a damaged file.
std::optional<DecodedFile> ReadDocument(std::string_view bytes,
                                        std::optional<FileEncoding> given) {
    const FileEncoding encoding = given ? *given : DetectEncoding(bytes);
    if (encoding == FileEncoding::Ansi) return DecodeFileAs(bytes, encoding);
    std::optional<DecodedFile> decoded = DecodeFileAs(bytes, encoding);
    // A UTF-16 file says by its mark which order its bytes are in.
    if (!decoded && encoding == FileEncoding::Utf16Le) {
        decoded = DecodeFileAs(bytes, FileEncoding::Utf16Be);
    }
    return decoded;
}

// Files converted in place: no document, no text tool.
int RunConvertEncoding(const std::vector<std::string>& args) {
    const ParsedConvertEncoding parsed = ParseConvertEncoding(args);
    if (!parsed.call) return Fail(parsed.error, kBadCommandLine);
    if (parsed.call->help) {
        std::cout << ConvertEncodingHelp();
        return 0;
    }
    LocalFiles files;
    const ConversionReport report = ReportConversion(
        ConvertFiles(files, parsed.call->paths, parsed.call->target, parsed.call->backup,
                     parsed.call->source));
    std::cout << report.lines;
    std::cerr << report.errors;
    return report.errors.empty() ? 0 : kFailed;
}

constexpr char kRunCommand[] = "run";
constexpr char kRunHelp[] =
    "Usage: scribbet-tool run RECIPE [--in-place [--backup]] [FILE...]\n"
    "Applies the steps of a recipe, one after the other, as one edit. RECIPE is a\n"
    "UTF-8 text file, one step a line, written as this program's arguments for the\n"
    "tool (replace --find 'a' --with 'b'); '#' starts a comment.\n"
    "Each FILE (or standard input) is read as the editor opens it, its encoding\n"
    "kept; the results go to standard output one after the other, or with\n"
    "--in-place back into each FILE as the editor saves it, files in parallel,\n"
    "and only when the recipe changed it. --backup keeps the old bytes in FILE.bak.\n"
    "When a step refuses, that file is left as it was and the status is 1.\n";
constexpr char kRunSummary[] = "  run               apply the steps of a recipe file (run --help)\n";

std::string FaultText(const RecipeFileFailure& failure, const Recipe& recipe) {
    switch (failure.fault) {
        case RecipeFault::Unreadable: return "cannot read " + failure.path;
        case RecipeFault::Refused: {
            const RecipeStep& step = recipe.steps[failure.step];
            return failure.path + ": step " + std::to_string(failure.step + 1) + " (line " +
                   std::to_string(step.line) + ": " + step.source + ") refused: " + failure.error;
        }
        case RecipeFault::WouldLoseBytes:
            return failure.path + ": holds a 0x00 or 0x1A before its end, which writing it "
                                  "back would cut off; left as it was";
        case RecipeFault::BackupFailed:
            return "cannot write " + BackupPath(failure.path) + "; left as it was";
        case RecipeFault::Unwritable: return "cannot write " + failure.path;
    }
    return failure.path;
}

int RunRecipeCommand(const std::vector<std::string>& args) {
    std::optional<std::string> recipePath;
    std::vector<std::string> paths;
    bool inPlace = false;
    bool backup = false;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            std::cout << kRunHelp;
            return 0;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg == "--in-place") {
            inPlace = true;
        } else if (!optionsEnded && arg == "--backup") {
            backup = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            return Fail("unknown option " + arg + " for run", kBadCommandLine);
        } else if (!recipePath) {
            recipePath = arg;
        } else {
            paths.push_back(arg);
        }
    }
    if (!recipePath) return Fail("run needs a RECIPE file", kBadCommandLine);
    if (backup && !inPlace) return Fail("--backup goes with --in-place", kBadCommandLine);
    if (inPlace && paths.empty()) return Fail("--in-place needs a FILE", kBadCommandLine);

    LocalFiles files;
    const std::optional<ByteBuffer> recipeText = files.ReadFile(*recipePath);
    if (!recipeText) return Fail("cannot read " + *recipePath, kFailed);
    const ParsedRecipe parsed = ParseRecipe(*recipeText, ArgumentToDocument);
    if (!parsed.recipe) return Fail(*recipePath + ": " + parsed.error, kBadCommandLine);
    const Recipe& recipe = *parsed.recipe;

    if (inPlace) {
        NoProgress progress;
        const RecipeBatchOutcome outcome = RunRecipeOnFiles(files, recipe, paths, backup, progress);
        for (const RecipeFileFailure& failure : outcome.failed) {
            std::cerr << kProgram << ": " << FaultText(failure, recipe) << '\n';
        }
        return outcome.failed.empty() ? 0 : kFailed;
    }
    if (paths.empty()) paths.push_back("-");
    int status = 0;
    for (const std::string& path : paths) {
        const std::optional<ByteBuffer> bytes =
            path == "-" ? ReadStandardInput() : files.ReadFile(path);
        if (!bytes) {
            status = Fail("cannot read " + (path == "-" ? std::string("standard input") : path),
                          kFailed);
            continue;
        }
        const DecodedFile decoded = DecodeFile(*bytes);
        const RecipeRun run = RunRecipe(recipe, decoded.text);
        if (!run.text) {
            RecipeFileFailure failure{path == "-" ? "standard input" : path, RecipeFault::Refused,
                                      run.failedStep, run.error};
            status = Fail(FaultText(failure, recipe), kFailed);
            continue;
        }
        if (!WriteStandardOutput(EncodeFile(*run.text, decoded.encoding))) {
            return Fail("cannot write standard output", kFailed);
        }
    }
    return status;
}

int Run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == kConvertEncodingCommand) {
        return RunConvertEncoding(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (!args.empty() && args[0] == kRunCommand) {
        return RunRecipeCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    const ParsedCommandLine parsed = ParseToolCommandLine(args, ArgumentToDocument);
    if (parsed.listTools) {
        std::cout << ToolListHelp() << ConvertEncodingSummary() << kRunSummary;
        return 0;
    }
    if (!parsed.call) return Fail(parsed.error, kBadCommandLine);
    const ToolCall& call = *parsed.call;
    if (call.help) {
        std::cout << ToolHelp(*call.tool);
        return 0;
    }

    LocalFiles files;
    std::optional<ByteBuffer> bytes;
    if (call.tool->readsInput) {
        bytes = call.input ? files.ReadFile(*call.input) : ReadStandardInput();
        if (!bytes) {
            return Fail("cannot read " + (call.input ? *call.input : std::string("standard input")),
                        kFailed);
        }
    }
    const std::string inputName = call.input ? *call.input : std::string("standard input");
    DecodedFile document;
    if (bytes) {
        std::optional<DecodedFile> decoded = ReadDocument(*bytes, call.encoding);
        if (!decoded) {
            return Fail(inputName + " is not " +
                            EncodingName(call.encoding.value_or(DetectEncoding(*bytes))) +
                            " that converts exactly to the code page and back; nothing "
                            "written (--encoding ansi takes its bytes as they are)",
                        kFailed);
        }
        document = std::move(*decoded);
    }
    if (call.target == OutputTarget::InPlace && !call.truncate) {
        // Writing the file back would drop, unseen, what it holds after the
        // end of its text.
        if (const std::optional<TextCut> cut = FindTextCut(*bytes, document.text, document.encoding)) {
            return Fail(*call.input + ": the text ends at a " + (cut->stop == '\0' ? "0x00" : "0x1A") +
                            " byte after " + std::to_string(cut->shown) + " bytes; --in-place would lose the " +
                            std::to_string(cut->notShown) +
                            " bytes from there on (give --truncate to write it all the same)",
                        kFailed);
        }
    }
    // Only a backup needs the file's own bytes; without one they would
    // double what a large document holds in memory while the tool runs.
    if (!call.backup) bytes.reset();
    // The time limit is a stop request raised from beside the tool, so the
    // search ends where it stands, and nothing is written.
    StopFlagProgress progress;
    ToolCall timed = call;
    timed.progress = &progress;
    std::mutex finishedLock;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::thread timer;
    if (call.timeoutSeconds > 0) {
        timer = std::thread([&] {
            std::unique_lock<std::mutex> lock(finishedLock);
            const auto limit = std::chrono::duration<double>(call.timeoutSeconds);
            if (!finishedSignal.wait_for(lock, limit, [&] { return finished; })) progress.RequestStop();
        });
    }
    ToolResult result = RunToolCall(timed, std::move(document.text));
    if (timer.joinable()) {
        {
            std::lock_guard<std::mutex> lock(finishedLock);
            finished = true;
        }
        finishedSignal.notify_one();
        timer.join();
    }
    if (!result.text) return Fail(result.error, kFailed);
    const FileEncoding outputEncoding = call.outputEncoding.value_or(document.encoding);
    std::optional<ByteBuffer> output = EncodeFileExactly(*result.text, outputEncoding);
    result.text.reset();
    if (!output) {
        return Fail(std::string("the result holds bytes that are no character, which ") +
                        EncodingName(outputEncoding) + " cannot hold; nothing written",
                    kFailed);
    }

    switch (call.target) {
        case OutputTarget::Standard:
            if (!WriteStandardOutput(*output)) return Fail("cannot write standard output", kFailed);
            break;
        case OutputTarget::File:
            if (!files.WriteFile(call.outputPath, *output)) {
                return Fail("cannot write " + call.outputPath, kFailed);
            }
            break;
        case OutputTarget::InPlace: {
            // The old bytes are safe in the backup before the file changes.
            if (call.backup && !files.WriteBackup(*call.input, *bytes)) {
                return Fail("cannot write " + BackupPath(*call.input), kFailed);
            }
            const WriteResult written = files.WriteFile(*call.input, *output);
            if (!written) {
                return Fail("cannot write " + *call.input +
                                (written.oldBytesKeptIn.empty()
                                     ? std::string()
                                     : "; its old bytes are kept in " + written.oldBytesKeptIn),
                            kFailed);
            }
            break;
        }
    }
    return 0;
}

}  // namespace
}  // namespace scribbet

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    return scribbet::Run(args);
}
