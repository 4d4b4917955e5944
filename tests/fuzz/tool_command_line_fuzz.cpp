// scribbet-tool's command line: whatever the arguments, the parser gives a
// call, the tool list or a message, and a call keeps every rule the
// parser promises (known options, digits-only fields, one output target),
// so that a tool never runs on options its window could not produce; and
// the tool takes what the parser let through: a result or a refusal with
// its reason, over a small text of paragraphs, spaces, numbers and GBK.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tool_table.h"
#include "core/code_page.h"
#include "core/text_ops.h"
#include "fuzz_check.h"

namespace scribbet::fuzz {
namespace {

const char* const kProgramOptions[] = {"-o", "--output", "--in-place", "--backup", "--help", "-h", "--", "-", ""};

// Arguments a user might type: mostly the tool's own options and values,
// sometimes anything at all.
std::vector<std::string> TakeArguments(FuzzedDataProvider& input) {
    const std::vector<ToolSpec>& tools = CommandTools();
    std::vector<std::string> args;
    const ToolSpec* tool = nullptr;
    if (input.ConsumeIntegralInRange<int>(0, 7) != 0) {
        tool = &tools[input.ConsumeIntegralInRange<std::size_t>(0, tools.size() - 1)];
        args.emplace_back(tool->name);
    } else {
        args.push_back(input.ConsumeRandomLengthString(16));
    }
    while (input.remaining_bytes() > 0 && args.size() < 24) {
        const int kind = input.ConsumeIntegralInRange<int>(0, 4);
        if ((kind == 0 || kind == 1) && tool && !tool->options.empty()) {
            const ToolOption& option =
                tool->options[input.ConsumeIntegralInRange<std::size_t>(0, tool->options.size() - 1)];
            std::string arg = std::string("--") + option.name;
            if (kind == 1) arg += "=" + input.ConsumeRandomLengthString(24);
            args.push_back(arg);
        } else if (kind == 2) {
            args.emplace_back(kProgramOptions[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kProgramOptions) - 1)]);
        } else {
            args.push_back(input.ConsumeRandomLengthString(24));
        }
    }
    return args;
}

// The pieces the tools look for, in the document's bytes: line breaks,
// half- and full-width spaces and letters, numbers, durations, Chinese.
const char* const kTextPieces[] = {
    "\r\n", "\r\n\r\n", " ", "\t", "\xA1\xA1", "\xA3\xC1", "abc", "ABC", "12", "-3.5", "\xA3\xAC",
    "\xC4\xE3\xBA\xC3", "1\xCA\xB1" "2\xB7\xD6" "3\xC3\xEB", "3723\xC3\xEB", "\r", "\n",
};

// A text of at most 24 pieces, each one of the above or a few bytes of any kind.
AnsiText TakeDocument(FuzzedDataProvider& input) {
    AnsiText text;
    for (int pieces = input.ConsumeIntegralInRange<int>(0, 24); pieces > 0; --pieces) {
        if (input.ConsumeBool()) {
            text += kTextPieces[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTextPieces) - 1)];
        } else {
            text += TakeText(input, 6);
        }
    }
    return text;
}

// Whether every number an option holds lies within -999 .. 999. Larger
// counts of lines, spaces or line breaks make results of megabytes and
// more, which the tools allow up to their limit but which would only slow
// the search here; the tool targets feed the extremes to the tools directly.
bool SmallNumbers(const ToolCall& call) {
    for (const auto& [name, value] : call.values) {
        if (!TextToIntWithin(value, -999, 999)) return false;
    }
    return true;
}

void CheckCall(const std::vector<std::string>& args, const ToolCall& call) {
    FUZZ_CHECK(call.tool != nullptr && call.tool == FindCommandTool(args[0]));
    for (const auto& [name, value] : call.values) {
        const ToolOption* found = nullptr;
        for (const ToolOption& option : call.tool->options) {
            if (name == option.name) found = &option;
        }
        FUZZ_CHECK(found != nullptr && found->kind != OptionKind::Flag);
        if (found->kind == OptionKind::Digits) {
            FUZZ_CHECK(value.find_first_not_of("0123456789-") == std::string::npos);
        }
        if (found->kind == OptionKind::Choice) {
            bool listed = false;
            for (const std::string& choice : found->choices) listed = listed || EncodeAnsi(choice) == value;
            FUZZ_CHECK(listed);
        }
    }
    for (const std::string& flag : call.flags) {
        bool isFlag = false;
        for (const ToolOption& option : call.tool->options) {
            isFlag = isFlag || (flag == option.name && option.kind == OptionKind::Flag);
        }
        FUZZ_CHECK(isFlag);
    }
    FUZZ_CHECK(!ToolHelp(*call.tool).empty());
    if (call.help) return;
    for (const ToolOption& option : call.tool->options) {
        if (option.required) FUZZ_CHECK(call.values.count(option.name) == 1);
    }
    if (call.target == OutputTarget::File) FUZZ_CHECK(!call.outputPath.empty());
    if (call.backup) FUZZ_CHECK(call.target == OutputTarget::InPlace);
    if (call.target == OutputTarget::InPlace) FUZZ_CHECK(call.input && *call.input != "-" && call.tool->readsInput);
    if (!call.tool->readsInput) FUZZ_CHECK(!call.input);
}

}  // namespace
}  // namespace scribbet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scribbet;
    FuzzedDataProvider input(data, size);
    const AnsiText text = fuzz::TakeDocument(input);
    const std::vector<std::string> args = fuzz::TakeArguments(input);
    const ParsedCommandLine parsed = ParseToolCommandLine(args, [](std::string_view arg) { return EncodeAnsi(arg); });
    const int outcomes = parsed.call.has_value() + parsed.listTools + !parsed.error.empty();
    FUZZ_CHECK(outcomes == 1);
    if (!parsed.call) return 0;
    fuzz::CheckCall(args, *parsed.call);
    if (parsed.call->help || !fuzz::SmallNumbers(*parsed.call)) return 0;
    // No files and no network: the table's tools are pure functions of the
    // call and the text; the program around them does the reading and writing.
    const ToolResult result = RunToolCall(*parsed.call, text);
    FUZZ_CHECK(result.text.has_value() != !result.error.empty());
    // Neither a document nor a report of figures holds a zero byte.
    if (result.text) FUZZ_CHECK(result.text->find('\0') == std::string::npos);
    return 0;
}
