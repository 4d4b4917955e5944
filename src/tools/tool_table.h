#pragma once
// The one table of text tools: each row names a tool, its options, the
// window field each option comes from, and the pure function that runs it.
// scribbet-tool, recipes and the recording of the windows all read these
// rows, so a tool added here is known to all three. No I/O here: the
// program around it reads and writes.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_encoding.h"
#include "core/progress.h"
#include "core/text_ops.h"

namespace scribbet {

struct ToolCall;
struct ToolResult;

enum class OptionKind {
    Flag,    // a check box or radio button away from its default state
    Text,    // a text field, taken as typed
    Digits,  // a field that accepts only digits and '-'
    Choice,  // one of the words in `choices`
};

// How a window's field gives an option's value, for recording what a
// window ran as a step a recipe can repeat.
enum class FieldReading {
    None,            // the option has no field (the window lacks it)
    AsTyped,         // a line field: its text is the value
    CheckedIsFlag,   // a check box: checked gives the flag
    UncheckedIsFlag, // a check box: unchecked gives the flag ("no-..." options)
    CheckedChoice,   // radio buttons, one per choice, in the order of `choices`
};

struct FieldBinding {
    FieldReading reading = FieldReading::None;
    // The objectName of the field; for CheckedChoice, one per choice.
    std::vector<std::string> names = {};
};

// One option of a tool: one field of its window.
struct ToolOption {
    const char* name;  // without the leading "--"
    OptionKind kind;
    bool required;
    const char* help;
    std::vector<std::string> choices = {};  // for OptionKind::Choice
    FieldBinding field = {};
};

// Where the tool is run from in the editor. A tool run by a menu command
// alone has no window and no button.
struct ToolWindowBinding {
    const char* command = nullptr;  // the menu command that runs the tool or opens its window
    const char* window = nullptr;   // the key its window is kept under; null: the menu runs it
    const char* button = nullptr;   // the objectName of the button that runs it
    int toolMode = -1;              // the window's tool mode it needs; -1: any
    const char* checked = nullptr;  // a radio button that must be checked, or null
};

struct ToolSpec {
    const char* name;
    const char* summary;
    std::vector<ToolOption> options;
    bool readsInput;  // false: the tool generates its text from its options alone
    ToolResult (*run)(const ToolCall& call, AnsiText&& text);
    ToolWindowBinding binding = {};
    // true: the tool prints figures about the text (UTF-8) instead of a new
    // text, so it never writes its input file in place.
    bool report = false;
};

// Every tool, in the order --help lists them.
[[nodiscard]] const std::vector<ToolSpec>& CommandTools();
[[nodiscard]] const ToolSpec* FindCommandTool(std::string_view name);

// Turns an argument as the system hands it over into document bytes, as a
// window turns the text of its field into document bytes; nothing for an
// argument that is not text in the system's encoding.
using ArgumentToDocument = std::function<std::optional<AnsiText>(std::string_view)>;

// What a command line asks for.
enum class OutputTarget { Standard, File, InPlace };

struct ToolCall {
    const ToolSpec* tool = nullptr;
    std::map<std::string, AnsiText, std::less<>> values;  // by option name, document bytes
    std::vector<std::string> flags;                       // the flags given
    std::optional<std::string> input;                     // a path; nothing: standard input
    OutputTarget target = OutputTarget::Standard;
    std::string outputPath;  // for OutputTarget::File
    bool backup = false;     // keep FILE.bak on --in-place
    bool truncate = false;   // --in-place may drop what follows the text's end
    // --encoding: the input read as this (Utf8 and Utf16Le follow a
    // byte-order mark where it stands); nothing: detected as the editor does.
    std::optional<FileEncoding> encoding;
    // --output-encoding: the result written as this; nothing: as the input.
    std::optional<FileEncoding> outputEncoding;
    bool help = false;       // the tool's --help: nothing else is done
    // --timeout: how long a regular-expression search may run; 0 is no limit.
    double timeoutSeconds = 0;
    // Where the tools that can run long look whether to stop; none: never.
    Progress* progress = nullptr;

    [[nodiscard]] bool HasFlag(std::string_view flag) const;
    // The value of an option, empty when it was not given.
    [[nodiscard]] const AnsiText& Value(std::string_view option) const;
};

// Either a call, a request for the list of tools, or what is wrong with the
// command line (one line of text, without the program name).
struct ParsedCommandLine {
    std::optional<ToolCall> call;
    bool listTools = false;
    std::string error;
};

// args are the arguments after the program name. Option values pass through
// toDocument; paths stay as they are.
[[nodiscard]] ParsedCommandLine ParseToolCommandLine(const std::vector<std::string>& args,
                                                     const ArgumentToDocument& toDocument);

// The --help texts.
[[nodiscard]] std::string ToolListHelp();
[[nodiscard]] std::string ToolHelp(const ToolSpec& tool);

// The text of a document holding `text` after the tool's button was
// pressed, or why the tool refused (its window's error message then leaves
// the document as it was).
struct ToolResult {
    std::optional<AnsiText> text;
    std::string error;
};

// Runs the call over a document holding `text` (a tool that reads no input
// ignores it).
[[nodiscard]] ToolResult RunToolCall(const ToolCall& call, AnsiText text);

}  // namespace scribbet
