// Regular expressions of any form over any text, by bytes or by characters:
// no crash, no hang (the engine's own limit on complexity ends a
// pathological search), and every match lies in the text, in order, without
// overlapping; by characters every bound lies between two characters.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/code_page.h"
#include "fuzz_check.h"
#include "search/regex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scribbet;
    FuzzedDataProvider input(data, size);
    const std::string pattern = fuzz::TakeText(input, 48);
    const bool matchCase = input.ConsumeBool();
    const bool characters = input.ConsumeBool();
    const RegexOptions options(matchCase, characters ? RegexUnits::Characters : RegexUnits::Bytes);
    const AnsiText replacement = fuzz::TakeText(input, 8);
    const AnsiText text = fuzz::WithoutZeros(input.ConsumeBytesAsString(1024));

    RegexRun run;
    const std::vector<RegexMatch> matches = RegexSearchAll(pattern, options, text, &run);
    // A run that did not complete has nothing to show for it.
    FUZZ_CHECK(run.Complete() || matches.empty());
    const Pos length = TextLength(text);
    const std::string decoded = characters ? DecodeAnsi(text) : std::string();
    // Whether a byte offset lies between two characters of the text.
    const auto between = [&](Pos offset) {
        return Utf8ToAnsiOffset(decoded, AnsiToUtf8Offset(text, offset)) == offset;
    };
    Pos end = 0;
    for (const RegexMatch& match : matches) {
        FUZZ_CHECK(!match.groups.empty() && match.groups.size() == matches.front().groups.size());
        const RegexGroup& whole = match.groups[0];
        FUZZ_CHECK(whole.matched && whole.offset >= end && whole.length >= 0);
        FUZZ_CHECK(whole.offset + whole.length <= length);
        for (const RegexGroup& group : match.groups) {
            if (group.matched) FUZZ_CHECK(group.offset >= 0 && group.length >= 0 && group.offset + group.length <= length);
            if (group.matched && characters) {
                FUZZ_CHECK(between(group.offset) && between(group.offset + group.length));
            }
        }
        end = whole.offset + whole.length;
    }

    const RegexEdit replacedRun = RegexReplace(text, pattern, replacement, options);
    // By characters a replacement may name a group the pattern lacks.
    const bool references = characters && replacement.find('$') != std::string::npos;
    if (references) return 0;
    FUZZ_CHECK(replacedRun.run.verdict == run.verdict);
    const std::optional<AnsiText>& replaced = replacedRun.text;
    FUZZ_CHECK(replaced.has_value() == !matches.empty());
    if (replaced) {
        // Each match gave way to the replacement, an empty one inserting nothing.
        Pos expected = length;
        for (const RegexMatch& match : matches) {
            expected -= match.groups[0].length;
            // By bytes an empty match inserts nothing, by characters as Perl.
            if (match.groups[0].length > 0 || characters) expected += TextLength(replacement);
        }
        FUZZ_CHECK(TextLength(*replaced) == expected);
    }
    const RegexEdit extracted = RegexExtract(text, pattern, options);
    FUZZ_CHECK(extracted.text.has_value() == run.Complete());
    if (extracted.text) FUZZ_CHECK(extracted.text->empty() == matches.empty());
    return 0;
}
