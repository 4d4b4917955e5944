// scribbet-tool's command line: whatever the arguments, the parser gives a
// call, the tool list or a message, and a call keeps every rule the
// parser promises (known options, digits-only fields, one output target),
// so that a tool never runs on options its window could not produce.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/tool_table.h"
#include "core/code_page.h"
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
    const std::vector<std::string> args = fuzz::TakeArguments(input);
    const ParsedCommandLine parsed = ParseToolCommandLine(args, [](std::string_view arg) { return EncodeAnsi(arg); });
    const int outcomes = parsed.call.has_value() + parsed.listTools + !parsed.error.empty();
    FUZZ_CHECK(outcomes == 1);
    if (!parsed.call) return 0;
    fuzz::CheckCall(args, *parsed.call);
    return 0;
}
