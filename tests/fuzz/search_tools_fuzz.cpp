// The literal replace tools and the byte-range tools: no input crashes
// them, and each result is what its header describes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_check.h"
#include "search/regex.h"
#include "search/replace.h"
#include "search/separator_replace.h"

namespace scribbet::fuzz {
namespace {

// Draws a position from one of three ranges: near the text (from -3 to three past its end), any
// 32-bit value, or any Pos value, so both ordinary and extreme starts and counts reach the range
// tools.
Pos TakePosition(FuzzedDataProvider& input, Pos length) {
    switch (input.ConsumeIntegralInRange<int>(0, 2)) {
        case 0: return input.ConsumeIntegralInRange<Pos>(-3, length + 3);
        case 1: return input.ConsumeIntegral<std::int32_t>();
        default: return input.ConsumeIntegral<Pos>();
    }
}

// Positions here are 1-based. For "abcdef" with start 2 and count 3, taken must be "bcd" and kept
// must equal JoinText of "a" and "ef".
void CheckRanges(FuzzedDataProvider& input, const AnsiText& text) {
    const Pos length = TextLength(text);
    const Pos start = TakePosition(input, length);
    const Pos count = TakePosition(input, length);
    const AnsiText kept = DeleteRange(text, start, count);
    const AnsiText taken = ExtractRange(text, start, count);
    // Whatever the start and count, even negative or huge ones, neither result may be longer than
    // the text.
    FUZZ_CHECK(TextLength(kept) <= length && TextLength(taken) <= length);
    // Within the text the two tools split it: what is deleted is what is
    // extracted, and the rest stays in order around it.
    if (start >= 1 && start <= length && count >= 0) {
        const std::size_t from = static_cast<std::size_t>(start - 1);
        FUZZ_CHECK(taken == text.substr(from, static_cast<std::size_t>(count)));
        FUZZ_CHECK(JoinText(text.substr(0, from), text.substr(from + taken.size())) == kept);
    }
    // A zero or negative count removes nothing, wherever the start lies.
    if (count <= 0) FUZZ_CHECK(taken.empty() && kept == text);
}

// Ties the built text to CountReplacements. For "abab", sought "ab" and replacement "xyz", the
// count is 2 and the length 4 + 2 * (3 - 2) = 6.
void CheckReplace(const AnsiText& text, const AnsiText& sought, const AnsiText& replacement,
                  bool caseSensitive) {
    const std::optional<AnsiText> result = BasicReplace(text, sought, replacement, caseSensitive);
    FUZZ_CHECK(result.has_value());  // far below the limit
    const AnsiText& replaced = *result;
    // The length worked out ahead is the length built.
    const Pos count = CountReplacements(text, sought, caseSensitive);
    FUZZ_CHECK(TextLength(replaced) ==
               TextLength(text) + count * (TextLength(replacement) - TextLength(sought)));
    if (sought.empty() || FindText(text, sought, 1, !caseSensitive) == -1) FUZZ_CHECK(replaced == text);
    // Replacing a text by itself, matching case, must give back the text unchanged.
    FUZZ_CHECK(BasicReplace(text, sought, sought, true) == text);
    // Every occurrence gives way to a text as long: the length stays.
    if (sought.size() == replacement.size()) FUZZ_CHECK(replaced.size() == text.size());
}

// A separator replace must equal a plain replace of the rows SeparatorRowText builds from the
// search and replacement fields, for both separators and including a refused result.
void CheckSeparatorReplace(FuzzedDataProvider& input, const AnsiText& text) {
    SeparatorReplaceFields fields;
    fields.search = {TakeText(input, 6), input.ConsumeBool(), TakeText(input, 6)};
    fields.replacement = {TakeText(input, 6), input.ConsumeBool(), TakeText(input, 6)};
    fields.caseSensitive = input.ConsumeBool();
    for (const char* separator : {kLineBreakSeparator, kTabSeparator}) {
        const AnsiText sought = SeparatorRowText(fields.search, separator);
        FUZZ_CHECK(SeparatorReplace(text, separator, fields) ==
                   BasicReplace(text, sought, SeparatorRowText(fields.replacement, separator),
                                fields.caseSensitive));
    }
}

}  // namespace
}  // namespace scribbet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scribbet;
    FuzzedDataProvider input(data, size);
    const AnsiText sought = fuzz::TakeText(input, 8);
    const AnsiText replacement = fuzz::TakeText(input, 8);
    const bool caseSensitive = input.ConsumeBool();
    const std::string fields = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<std::size_t>(0, 64));
    const AnsiText text = fuzz::WithoutZeros(input.ConsumeRemainingBytesAsString());

    fuzz::CheckReplace(text, sought, replacement, caseSensitive);
    // The fields were cut off before the text took the remaining bytes, so however many bytes the
    // range and separator checks draw, the text stays the same.
    FuzzedDataProvider fieldInput(reinterpret_cast<const std::uint8_t*>(fields.data()), fields.size());
    fuzz::CheckRanges(fieldInput, text);
    fuzz::CheckSeparatorReplace(fieldInput, text);
    return 0;
}
