#pragma once
// The shared tool cases again, on files in UTF-8, UTF-8 with byte-order mark
// and UTF-16: input and expected result converted from the code page by
// iconv, as another program would have written them. scribbet-tool must
// read such a file in its encoding, match the options (typed as UTF-8) in
// it, and write the result back in the same encoding.
#include <optional>
#include <string>
#include <vector>

#include "cli/tool_cases.h"
#include "tools/tool_table.h"
#include "core/iconv_reference.h"

namespace scribbet {

struct EncodedToolCase {
    std::string name;              // the case's name and the encoding's
    std::vector<std::string> args;  // with --encoding or --output-encoding where needed
    std::string input;
    std::optional<std::string> expected;  // nothing: refused, the result is no text
};

inline std::ostream& operator<<(std::ostream& os, const EncodedToolCase& c) {
    return os << c.name;
}

// Code-page bytes as a file in the encoding ("UTF-8", "UTF-8-BOM",
// "UTF-16LE"); nothing when iconv cannot convert them.
inline std::optional<std::string> AsFile(const std::string& gbk, const std::string& encoding) {
    const bool bom = encoding == "UTF-8-BOM";
    const std::optional<std::string> converted =
        IconvConvert(gbk, "GB18030", bom ? "UTF-8" : encoding.c_str());
    if (!converted) return std::nullopt;
    if (bom) return "\xEF\xBB\xBF" + *converted;
    if (encoding == "UTF-16LE") return "\xFF\xFE" + *converted;
    return converted;
}

inline bool Ascii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

inline std::vector<EncodedToolCase> EncodedToolCases() {
    std::vector<EncodedToolCase> cases;
    const struct {
        const char* iconvName;
        const char* suffix;
        const char* outputName;  // for --output-encoding
    } kEncodings[] = {{"UTF-8", "Utf8", "utf-8"},
                      {"UTF-8-BOM", "Utf8Bom", "utf-8-bom"},
                      {"UTF-16LE", "Utf16", "utf-16le"}};
    for (const auto& encoding : kEncodings) {
        for (const ToolCase& c : ToolCases()) {
            // A report prints its figures in UTF-8 whatever the file holds.
            if (FindCommandTool(c.args[0])->report) continue;
            EncodedToolCase copy{std::string(c.name) + encoding.suffix, c.args, "", std::nullopt};
            const bool readsInput = FindCommandTool(c.args[0])->readsInput;
            if (readsInput) {
                const std::optional<std::string> input = AsFile(c.input, encoding.iconvName);
                if (!input) continue;  // bytes that are no text: the case is the code page's
                copy.input = *input;
                // Plain ASCII is ANSI to the detection, as it is to the editor.
                if (encoding.suffix == std::string("Utf8") && Ascii(c.input)) {
                    copy.args.insert(copy.args.end(), {"--encoding", "utf-8"});
                }
            } else {
                copy.args.insert(copy.args.end(), {"--output-encoding", encoding.outputName});
            }
            copy.expected = AsFile(c.expected, encoding.iconvName);
            cases.push_back(std::move(copy));
        }
    }
    return cases;
}

}  // namespace scribbet
