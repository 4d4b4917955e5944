/*
 * Maps each command-line tool name to a runner that applies one editor text operation to a
 * document, and turns an argument list into a ToolCall for it. BuildTools fills one table of
 * ToolSpec entries, each with its options, its help, its window binding and its run function;
 * CommandTools builds that table once, and the parser, the help writers and FindCommandTool all
 * read from it. ParseToolCommandLine finds the tool named by the first argument, collects flags
 * and converted option values, then checks the rules that join options. RunToolCall hands the call
 * and the text to the tool's runner. Each runner checks its number options first and returns
 * either new text or a refusal message with no text.
 */
#include "tools/tool_table.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <random>
#include <utility>

#include "core/code_page.h"
#include "core/limits.h"
#include "reshape/case_width.h"
#include "generate/random.h"
#include "reshape/line_breaks.h"
#include "reshape/paragraph_order.h"
#include "reshape/paragraphs.h"
#include "reshape/sequence.h"
#include "reshape/spaces.h"
#include "reshape/split_text.h"
#include "reshape/text_count.h"
#include "reshape/time_tools.h"
#include "search/regex.h"
#include "search/replace.h"
#include "search/separator_replace.h"

namespace scribbet {
namespace {

// The windows' own refusals, in the words of this program.
constexpr char kTooLong[] = "the result would be too long; nothing was written";

// A result that carries text and a default, empty refusal message.
ToolResult Done(AnsiText text) { return {std::move(text), {}}; }

// A tool that may leave the document as it is: nothing means unchanged.
ToolResult DoneOrKept(std::optional<AnsiText> changed, AnsiText&& text) {
    // When the tool returns nothing, the text it was given is moved back out, so the output equals
    // the input.
    return Done(changed ? std::move(*changed) : std::move(text));
}

// A tool that returns nothing here has overflowed, so the result carries no text and the too-long
// message.
ToolResult DoneOrRefused(std::optional<AnsiText> changed) {
    if (!changed) return {std::nullopt, kTooLong};
    return Done(std::move(*changed));
}

// The message starts with the option as typed on the command line, e.g. "--start: " and then the
// out-of-range wording for the decoded value.
ToolResult NumberRefused(const char* option, const AnsiText& value) {
    return {std::nullopt,
            std::string("--") + option + ": " + NumberOutOfRangeMessage(DecodeAnsi(value))};
}

// The refusal of the first of these number options whose number lies
// outside the 32-bit range, as its window refuses its field; nothing when
// all are in range.
std::optional<ToolResult> OutOfRange(const ToolCall& call,
                                     std::initializer_list<const char*> options) {
    // Options are checked in the order given and the first failure is returned, so with {"start",
    // "length"} both out of range the refusal names --start.
    for (const char* option : options) {
        if (!TextToIntChecked(call.Value(option))) return NumberRefused(option, call.Value(option));
    }
    return std::nullopt;
}

// A template on the conversion, so each case or width conversion becomes its own function with the
// signature the table's run field takes; the call itself is not read.
template <CaseWidth conversion>
ToolResult RunCaseWidth(const ToolCall&, AnsiText&& text) {
    return Done(ConvertCaseWidth(text, conversion));
}

// The find and with texts are passed as typed; --match-case is the only switch, and a result that
// would not fit is refused.
ToolResult RunReplace(const ToolCall& call, AnsiText&& text) {
    return DoneOrRefused(BasicReplace(text, call.Value("find"), call.Value("with"),
                                      call.HasFlag("match-case")));
}

// The separator is a template argument, so it must be an array with linkage, such as
// kLineBreakName or kTabName; each separator gets its own runner for the table.
template <const char* separator>
ToolResult RunSeparatorReplace(const ToolCall& call, AnsiText&& text) {
    // Each side is (before, separator on, after). The separator is kept unless its
    // --no-...-separator flag is given, so by default both search and replacement include it.
    const SeparatorReplaceFields fields{
        {call.Value("find-before"), !call.HasFlag("no-find-separator"), call.Value("find-after")},
        {call.Value("with-before"), !call.HasFlag("no-with-separator"), call.Value("with-after")},
        call.HasFlag("match-case")};
    return DoneOrRefused(SeparatorReplace(text, separator, fields));
}

// A regex command's text, or its refusal: a run that did not complete
// writes nothing. A stop can only come from the time limit here, which the
// user set to end a search that ran too long: told as a give-up.
ToolResult RegexDoneOrRefused(RegexEdit edit, AnsiText&& text) {
    // The remap comes before Complete() and the message are read, so a time-limit stop is reported
    // with the too-complex wording.
    if (edit.run.verdict == RegexVerdict::Stopped) edit.run.verdict = RegexVerdict::TooComplex;
    // An incomplete run writes nothing, even if part of the text was already rewritten.
    if (!edit.run.Complete()) return {std::nullopt, RegexRefusalMessage(edit.run)};
    // A complete run with no new text, e.g. no match, keeps the input text unchanged.
    return DoneOrKept(std::move(edit.text), std::move(text));
}

// Without --chars the pattern works on bytes; the case flag is passed through unchanged.
RegexOptions RegexOptionsOf(const ToolCall& call) {
    return {call.HasFlag("match-case"),
            call.HasFlag("chars") ? RegexUnits::Characters : RegexUnits::Bytes};
}

ToolResult RunRegexReplace(const ToolCall& call, AnsiText&& text) {
    // A local fallback sink for a call without progress; the reference below is only used inside
    // this function, so it never outlives it.
    NoProgress never;
    Progress& progress = call.progress ? *call.progress : never;
    const RegexOptions options = RegexOptionsOf(call);
    // The size is checked before any replacement is built, and RegexReplace may still report
    // tooLong, which is checked again after it; both give the same refusal.
    if (!RegexReplaceFits(text, call.Value("pattern"), call.Value("with"), options, progress)) {
        return {std::nullopt, kTooLong};
    }
    RegexEdit edit =
        RegexReplace(text, call.Value("pattern"), call.Value("with"), options, progress);
    if (edit.tooLong) return {std::nullopt, kTooLong};
    return RegexDoneOrRefused(std::move(edit), std::move(text));
}

// Extraction has no size check of its own, so only the regex verdict can refuse it.
ToolResult RunRegexExtract(const ToolCall& call, AnsiText&& text) {
    NoProgress never;
    RegexEdit edit = RegexExtract(text, call.Value("pattern"), RegexOptionsOf(call),
                                  call.progress ? *call.progress : never);
    return RegexDoneOrRefused(std::move(edit), std::move(text));
}

// Both numbers are range-checked before TextToInt reads them, so TextToInt only sees values within
// 32 bits.
ToolResult RunDeleteRange(const ToolCall& call, AnsiText&& text) {
    if (auto refused = OutOfRange(call, {"start", "length"})) return std::move(*refused);
    return Done(DeleteRange(text, TextToInt(call.Value("start")), TextToInt(call.Value("length"))));
}

ToolResult RunExtractRange(const ToolCall& call, AnsiText&& text) {
    if (auto refused = OutOfRange(call, {"start", "length"})) return std::move(*refused);
    return Done(
        ExtractRange(text, TextToInt(call.Value("start")), TextToInt(call.Value("length"))));
}

// A result of nothing means no run of line breaks changed, so the input is kept as it is.
ToolResult RunCollapse(const ToolCall&, AnsiText&& text) {
    return DoneOrKept(CollapseLineBreaks(text), std::move(text));
}

// Merging always yields text; it never refuses.
ToolResult RunMerge(const ToolCall&, AnsiText&& text) { return Done(MergeParagraphs(text)); }

// Both counts are range-checked first; a result that would be too long is refused.
ToolResult RunLineBreakCount(const ToolCall& call, AnsiText&& text) {
    if (auto refused = OutOfRange(call, {"from", "to"})) return std::move(*refused);
    return DoneOrRefused(
        ChangeLineBreakCount(text, TextToInt(call.Value("from")), TextToInt(call.Value("to"))));
}

// The separator goes in as typed, spaces included, with no trimming.
ToolResult RunSplit(const ToolCall& call, AnsiText&& text) {
    return Done(SplitTextTool(text, call.Value("separator")));
}

// The space count is range-checked before it is converted; a result that would be too long is
// refused.
ToolResult RunIndent(const ToolCall& call, AnsiText&& text) {
    if (auto refused = OutOfRange(call, {"spaces"})) return std::move(*refused);
    return DoneOrRefused(IndentParagraphs(text, TextToInt(call.Value("spaces"))));
}

ToolResult RunDeleteSpaces(const ToolCall& call, AnsiText&& text) {
    // Maps the four words that --at accepts to where spaces go. Each word is distinct, so at most
    // one entry matches, and Everywhere stays only if none does.
    static const std::pair<const char*, SpacePart> kParts[] = {
        {"start", SpacePart::ParagraphStart},
        {"end", SpacePart::ParagraphEnd},
        {"both", SpacePart::BothEnds},
        {"all", SpacePart::Everywhere},
    };
    // The parser lets through only these words.
    SpacePart part = SpacePart::Everywhere;
    for (const auto& [word, value] : kParts) {
        if (call.Value("at") == word) part = value;
    }
    return Done(DeleteSpaces(text, part));
}

// The start number is passed as text, not as an int, and the running number is on unless
// --no-number is given.
Affix AffixOf(const ToolCall& call) {
    return {call.Value("left"), !call.HasFlag("no-number"), call.Value("start"),
            call.Value("right")};
}

// The start number counts only while the running number is on.
std::optional<ToolResult> AffixOutOfRange(const ToolCall& call) {
    // With --no-number the start is never checked, so --no-number --start 99999999999 passes.
    if (call.HasFlag("no-number")) return std::nullopt;
    return OutOfRange(call, {"start"});
}

// Prefix and suffix share the option set and the start check; only the insertion point differs.
ToolResult RunPrefix(const ToolCall& call, AnsiText&& text) {
    if (auto refused = AffixOutOfRange(call)) return std::move(*refused);
    return DoneOrRefused(InsertAtParagraphStart(text, AffixOf(call)));
}

ToolResult RunSuffix(const ToolCall& call, AnsiText&& text) {
    if (auto refused = AffixOutOfRange(call)) return std::move(*refused);
    return DoneOrRefused(InsertAtParagraphEnd(text, AffixOf(call)));
}

ToolResult RunSelectParagraphs(const ToolCall& call, AnsiText&& text) {
    // The checker returns the first offending piece of the list, and the refusal quotes that piece
    // under --numbers.
    if (const auto wrong = ParagraphNumberOutOfRange(call.Value("numbers"))) {
        return NumberRefused("numbers", *wrong);
    }
    // Any word other than "keep" means delete; the parser admits only "delete" and "keep".
    const ParagraphChoice choice =
        call.Value("mode") == "keep" ? ParagraphChoice::Keep : ParagraphChoice::Delete;
    return Done(SelectParagraphs(text, call.Value("numbers"), choice));
}

// The duration rewrites go through the regex result path, so they refuse and keep text the same
// way regex-replace does.
ToolResult RunToSeconds(const ToolCall& call, AnsiText&& text) {
    NoProgress never;
    RegexEdit edit = DurationsToSeconds(text, call.progress ? *call.progress : never);
    return RegexDoneOrRefused(std::move(edit), std::move(text));
}

// Same result handling as hms-to-seconds, in the other direction.
ToolResult RunFromSeconds(const ToolCall& call, AnsiText&& text) {
    NoProgress never;
    RegexEdit edit = SecondsToDurations(text, call.progress ? *call.progress : never);
    return RegexDoneOrRefused(std::move(edit), std::move(text));
}

// The input text is ignored. The start check runs before the lines check, so when both fail the
// refusal names --start; the line count reaches the generator as text.
ToolResult RunNumberedLines(const ToolCall& call, AnsiText&&) {
    if (auto refused = AffixOutOfRange(call)) return std::move(*refused);
    if (auto refused = OutOfRange(call, {"lines"})) return std::move(*refused);
    return DoneOrRefused(NumberedLines(AffixOf(call), call.Value("lines")));
}

// The parser only records flags that a tool declares, so trim is never set for sort-paragraphs and
// ignore-width is never set for unique-paragraphs.
ParagraphCompare CompareOf(const ToolCall& call) {
    return {call.HasFlag("ignore-case"), call.HasFlag("ignore-width"), call.HasFlag("trim")};
}

ToolResult RunSortParagraphs(const ToolCall& call, AnsiText&& text) {
    // Maps the words --by accepts to sort keys; when --by is absent no entry matches and the key
    // keeps its default in SortOptions.
    static const std::pair<const char*, SortKey> kKeys[] = {
        {"pinyin", SortKey::Pinyin}, {"strokes", SortKey::Strokes},
        {"codepoint", SortKey::CodePoint}, {"number", SortKey::Number},
        {"length", SortKey::Length},
    };
    SortOptions options;
    // The parser lets through only these words; without --by, pinyin.
    for (const auto& [word, key] : kKeys) {
        if (call.Value("by") == word) options.key = key;
    }
    options.descending = call.HasFlag("descending");
    options.unique = call.HasFlag("unique");
    options.compare = CompareOf(call);
    // The sort may report that the collation it needs is missing; the whole run is then refused
    // rather than writing a partial order.
    ParagraphResult sorted = SortParagraphs(text, options);
    if (sorted.noCollation) {
        // Nothing is written in this case, and the message says so.
        return {std::nullopt, "ICU has no Chinese collation here; nothing was written"};
    }
    return Done(std::move(sorted.text));
}

ToolResult RunUniqueParagraphs(const ToolCall& call, AnsiText&& text) {
    const UniqueScope scope =
        call.HasFlag("adjacent") ? UniqueScope::Adjacent : UniqueScope::Everywhere;
    // The text is moved in, and only the text member of the result is kept.
    return Done(UniqueParagraphs(std::move(text), scope, CompareOf(call)).text);
}

ToolResult RunRemoveEmptyParagraphs(const ToolCall& call, AnsiText&& text) {
    // Only truly empty paragraphs are removed unless --blank is given.
    return Done(RemoveEmptyParagraphs(std::move(text), call.HasFlag("blank")).text);
}

// Reversing always yields text; only the text member of the result is kept.
ToolResult RunReverseParagraphs(const ToolCall&, AnsiText&& text) {
    return Done(ReverseParagraphs(text).text);
}

// The clock a seed stands for: the random source reseeds from it as from
// the milliseconds since the system started.
class SeedClock final : public Clock {
public:
    // Now() returns a default DateTime; only Milliseconds() carries the seed into the random
    // source.
    explicit SeedClock(std::uint32_t seed) : m_seed(seed) {}
    [[nodiscard]] DateTime Now() const override { return {}; }
    [[nodiscard]] std::uint32_t Milliseconds() const override { return m_seed; }

private:
    std::uint32_t m_seed;
};

ToolResult RunShuffleParagraphs(const ToolCall& call, AnsiText&& text) {
    // A given seed must be within 32 bits before it is converted.
    if (auto refused = OutOfRange(call, {"seed"})) return std::move(*refused);
    // Without a seed every run draws a new order; the table stays pure, so
    // the seed comes from the standard library rather than a platform clock.
    const auto seed = call.values.count("seed")
                          ? static_cast<std::uint32_t>(TextToInt(call.Value("seed")))
                          : static_cast<std::uint32_t>(std::random_device{}());
    // A negative seed wraps modulo 2^32 in the cast, so --seed -1 reaches the clock as 4294967295.
    const SeedClock clock(seed);
    RandomSource source(clock);
    return Done(ShuffleParagraphs(text, source).text);
}

// The text is counted first, then the counts are formatted as the report text that is written out.
ToolResult RunCount(const ToolCall&, AnsiText&& text) {
    return Done(CountReport(CountText(text)));
}

// Names for the required field of ToolOption, so the table reads as words rather than bare true
// and false.
constexpr bool kRequired = true;
constexpr bool kOptional = false;

// Builders for the window field an option is bound to. Unchecked is the one paired with each
// --no-... flag, which sets the opposite of its window box.
FieldBinding Typed(const char* name) { return {FieldReading::AsTyped, {name}}; }
FieldBinding Checked(const char* name) { return {FieldReading::CheckedIsFlag, {name}}; }
FieldBinding Unchecked(const char* name) { return {FieldReading::UncheckedIsFlag, {name}}; }

// Shared by every tool that can tell case apart, so the flag name and its window field stay the
// same across them.
const ToolOption kMatchCase{"match-case", OptionKind::Flag, kOptional,
                            "tell upper and lower case ASCII letters apart", {},
                            Checked("matchCase")};

// Shared by the regex tools; with --chars the replacement syntax changes as well as the match
// unit.
const ToolOption kRegexCharacters{
    "chars", OptionKind::Flag, kOptional,
    "match characters, not bytes: PCRE2 syntax over Unicode ('.' is one character, "
    "\\p{Han}, \\x{4E00}; $1, ${name}, $& and $$ in the replacement)",
    {}, Checked("matchCharacters")};

// The windows' keys and the tool modes that choose their faces.
constexpr int kRegexMode = 1;
// Modes are read per window: byte ranges use mode 2 of the "regex" window, where regex tools use
// 1, and prefix uses mode 2 of the "sequence" window.
constexpr int kByteRangeMode = 2;
constexpr int kParagraphStartMode = 2;
constexpr int kParagraphEndMode = 3;

// A binding that names only a menu command, for tools that have no window fields.
ToolWindowBinding Menu(const char* command) { return {command}; }

// A fresh vector on each call; replace-line-break and replace-tab each get their own copy. All
// four texts are required, so an empty part must still be given, e.g. --find-after "".
std::vector<ToolOption> SeparatorOptions() {
    return {
        {"find-before", OptionKind::Text, kRequired, "the text before the separator to find", {},
         Typed("searchBefore")},
        {"find-after", OptionKind::Text, kRequired, "the text after the separator to find", {},
         Typed("searchAfter")},
        {"with-before", OptionKind::Text, kRequired, "the text before the separator put in", {},
         Typed("replacementBefore")},
        {"with-after", OptionKind::Text, kRequired, "the text after the separator put in", {},
         Typed("replacementAfter")},
        {"no-find-separator", OptionKind::Flag, kOptional, "find the two parts without the separator",
         {}, Unchecked("searchSeparator")},
        {"no-with-separator", OptionKind::Flag, kOptional, "put in the two parts without the separator",
         {}, Unchecked("replacementSeparator")},
        kMatchCase,
    };
}

// --start is Text, not Digits, so the parser does not check its characters; its range is checked
// later in AffixOutOfRange.
std::vector<ToolOption> AffixOptions() {
    return {
        {"left", OptionKind::Text, kRequired, "the text before the number", {}, Typed("leftText")},
        {"right", OptionKind::Text, kRequired, "the text after the number", {},
         Typed("rightText")},
        {"start", OptionKind::Text, kOptional, "the first number (no digits: 0)", {},
         Typed("startNumber")},
        {"no-number", OptionKind::Flag, kOptional, "leave the running number out", {},
         Unchecked("numbered")},
    };
}

// Digits kind, so the parser refuses any character but 0-9 and '-' before the runner checks the
// range.
std::vector<ToolOption> RangeOptions() {
    return {
        {"start", OptionKind::Digits, kRequired, "the first byte, counted from 1", {},
         Typed("firstField")},
        {"length", OptionKind::Digits, kRequired, "the number of bytes", {},
         Typed("secondField")},
    };
}

// Separator values with linkage, so they can be template arguments to RunSeparatorReplace.
constexpr char kLineBreakName[] = "\r\n";
constexpr char kTabName[] = "\t";

// The order of this table is the order of the --help listing and of the lookup by name.
// numbered-lines gets the affix options plus a required --lines. The seed option of
// shuffle-paragraphs names no window field.
std::vector<ToolSpec> BuildTools() {
    std::vector<ToolOption> numbered = AffixOptions();
    numbered.push_back({"lines", OptionKind::Text, kRequired, "how many lines", {},
                        Typed("lineCount")});
    return {
        {"upper", "one-byte a-z to A-Z", {}, true, RunCaseWidth<CaseWidth::Upper>, Menu("convert.upper")},
        {"lower", "one-byte A-Z to a-z", {}, true, RunCaseWidth<CaseWidth::Lower>, Menu("convert.lower")},
        {"full-width", "printable ASCII to full-width forms", {}, true,
         RunCaseWidth<CaseWidth::FullWidth>, Menu("convert.fullWidth")},
        {"half-width", "full-width forms to ASCII", {}, true, RunCaseWidth<CaseWidth::HalfWidth>,
         Menu("convert.halfWidth")},
        {"replace",
         "replace every occurrence of a text",
         {{"find", OptionKind::Text, kRequired, "the text to find", {}, Typed("searchText")},
          {"with", OptionKind::Text, kRequired, "the text put in its place", {},
           Typed("replacementText")},
          kMatchCase},
         true,
         RunReplace,
         {"replace.basic", "replace", "replace"}},
        {"replace-line-break", "replace a text around a line break (CR LF)",
         SeparatorOptions(), true, RunSeparatorReplace<kLineBreakName>,
         {"replace.lineBreak", "replace.lineBreak", "replace"}},
        {"replace-tab", "replace a text around a tab", SeparatorOptions(), true,
         RunSeparatorReplace<kTabName>, {"replace.tab", "replace.tab", "replace"}},
        {"regex-replace",
         "replace every match of a regular expression (the text is kept when none matches)",
         {{"pattern", OptionKind::Text, kRequired, "a Boost.Regex perl pattern over bytes", {},
           Typed("firstField")},
          {"with", OptionKind::Text, kRequired,
           "the replacement, taken as typed ($1 stays $1 unless --chars)", {},
           Typed("secondField")},
          kMatchCase, kRegexCharacters},
         true,
         RunRegexReplace,
         {"replace.regex", "regex", "action", kRegexMode, "firstOperation"}},
        {"regex-extract",
         "output one paragraph per match (the first group when there is one); the matches "
         "replace the text, as in the window",
         {{"pattern", OptionKind::Text, kRequired, "a Boost.Regex perl pattern over bytes", {},
           Typed("firstField")},
          kMatchCase, kRegexCharacters},
         true,
         RunRegexExtract,
         {"replace.regex", "regex", "action", kRegexMode, "secondOperation"}},
        {"delete-range", "delete a range of bytes", RangeOptions(), true, RunDeleteRange,
         {"text.byteRange", "regex", "action", kByteRangeMode, "firstOperation"}},
        {"extract-range", "keep only a range of bytes", RangeOptions(), true, RunExtractRange,
         {"text.byteRange", "regex", "action", kByteRangeMode, "secondOperation"}},
        {"collapse-line-breaks", "make every run of line breaks one line break", {}, true,
         RunCollapse, Menu("lineBreaks.collapse")},
        {"merge-paragraphs", "remove every line break", {}, true, RunMerge,
         Menu("paragraphs.merge")},
        {"line-break-count",
         "change runs of a number of line breaks into another number (line breaks at the end "
         "are dropped first)",
         {{"from", OptionKind::Text, kRequired, "the number of line breaks replaced", {},
           Typed("replacedCount")},
          {"to", OptionKind::Text, kRequired, "the number of line breaks put in", {},
           Typed("insertedCount")}},
         true,
         RunLineBreakCount,
         {"lineBreaks.count", "lineBreaks.count", "confirm"}},
        {"split",
         "split the text at a separator, one piece a paragraph",
         {{"separator", OptionKind::Text, kRequired, "the separator, spaces included", {},
           Typed("separator")}},
         true,
         RunSplit,
         {"text.split", "text.split", "startSplit"}},
        {"indent",
         "give every paragraph the same indentation of spaces",
         {{"spaces", OptionKind::Text, kRequired, "how many spaces", {}, Typed("indentation")}},
         true,
         RunIndent,
         {"spaces.indent", "spaces.indent", "adjust"}},
        {"delete-spaces",
         "delete spaces at the start, the end or both ends of every paragraph, or all",
         {{"at", OptionKind::Choice, kRequired, "where", {"start", "end", "both", "all"},
           {FieldReading::CheckedChoice,
            {"paragraphStart", "paragraphEnd", "bothEnds", "everywhere"}}}},
         true,
         RunDeleteSpaces,
         {"spaces.delete", "spaces.delete", "confirm"}},
        {"prefix", "insert left + number + right before every paragraph", AffixOptions(), true,
         RunPrefix, {"paragraphs.prefix", "sequence", "action", kParagraphStartMode}},
        {"suffix", "insert left + number + right after every paragraph", AffixOptions(), true,
         RunSuffix, {"paragraphs.suffix", "sequence", "action", kParagraphEndMode}},
        {"select-paragraphs",
         "delete the listed paragraphs, or keep only them",
         {{"numbers", OptionKind::Text, kRequired, "paragraph numbers from 1, separated by ','",
           {}, Typed("paragraphNumbers")},
          {"mode", OptionKind::Choice, kRequired, "what to do with them", {"delete", "keep"},
           {FieldReading::CheckedChoice, {"deleteParagraphs", "keepParagraphs"}}}},
         true,
         RunSelectParagraphs,
         {"paragraphs.select", "paragraphSelect", "run"}},
        {"hms-to-seconds", "rewrite 1\xE6\x97\xB6" "2\xE5\x88\x86" "3\xE7\xA7\x92 as 3723\xE7\xA7\x92", {},
         true, RunToSeconds, Menu("time.toSeconds")},
        {"seconds-to-hms", "rewrite 3723\xE7\xA7\x92 as 1\xE6\x97\xB6" "2\xE5\x88\x86" "3\xE7\xA7\x92", {},
         true, RunFromSeconds, Menu("time.fromSeconds")},
        {"sort-paragraphs",
         "sort the paragraphs (stable), by default by pinyin",
         {{"by", OptionKind::Choice, kOptional, "the order (default pinyin)",
           {"pinyin", "strokes", "codepoint", "number", "length"},
           {FieldReading::CheckedChoice,
            {"byPinyin", "byStrokes", "byCodePoint", "byNumber", "byLength"}}},
          {"descending", OptionKind::Flag, kOptional, "largest first", {}, Checked("descending")},
          {"unique", OptionKind::Flag, kOptional, "keep only the first of equal paragraphs", {},
           Checked("sortUnique")},
          {"ignore-case", OptionKind::Flag, kOptional, "compare letters without their case", {},
           Checked("ignoreCase")},
          {"ignore-width", OptionKind::Flag, kOptional, "compare full-width forms as ASCII", {},
           Checked("ignoreWidth")}},
         true,
         RunSortParagraphs,
         {"paragraphs.order", "paragraphOrder", "sort"}},
        {"unique-paragraphs",
         "delete repeated paragraphs, keeping the first of each in its place",
         {{"adjacent", OptionKind::Flag, kOptional, "only repeats right after each other", {},
           Checked("uniqueAdjacent")},
          {"trim", OptionKind::Flag, kOptional,
           "compare without leading and trailing spaces (half- and full-width)", {},
           Checked("trim")},
          {"ignore-case", OptionKind::Flag, kOptional, "compare letters without their case", {},
           Checked("ignoreCase")}},
         true,
         RunUniqueParagraphs,
         {"paragraphs.order", "paragraphOrder", "unique"}},
        {"remove-empty-paragraphs",
         "delete the empty paragraphs",
         {{"blank", OptionKind::Flag, kOptional,
           "also those of spaces and tabs only (half- and full-width)", {}, Checked("blank")}},
         true,
         RunRemoveEmptyParagraphs,
         {"paragraphs.order", "paragraphOrder", "removeEmpty"}},
        {"shuffle-paragraphs",
         "put the paragraphs in a random order",
         {{"seed", OptionKind::Digits, kOptional, "start the random source here, to repeat an order"}},
         true,
         RunShuffleParagraphs,
         {"paragraphs.order", "paragraphOrder", "shuffle"}},
        {"reverse-paragraphs", "put the paragraphs in the opposite order", {}, true,
         RunReverseParagraphs, {"paragraphs.order", "paragraphOrder", "reverse"}},
        {"count",
         "print the figures of the text, one a line as NAME<TAB>N in UTF-8: Chinese "
         "characters, punctuation, letters, digits, spaces, paragraphs, non-empty "
         "paragraphs, bytes",
         {},
         true,
         RunCount,
         {},
         true},
        {"numbered-lines",
         "output numbered lines, as the window generates them into a document (reads no input)",
         numbered, false, RunNumberedLines},
    };
}

// Builds the option's usage word: a flag alone, "--start N", "--find TEXT", or a choice such as
// "--mode delete|keep", with the bar before every choice but the first.
std::string OptionUsage(const ToolOption& option) {
    std::string usage = std::string("--") + option.name;
    switch (option.kind) {
        case OptionKind::Flag:
            break;
        case OptionKind::Text:
            usage += " TEXT";
            break;
        case OptionKind::Digits:
            usage += " N";
            break;
        case OptionKind::Choice: {
            usage += ' ';
            for (const std::string& choice : option.choices) {
                // Compares addresses, not text, so only the first element is left without a
                // leading bar.
                if (&choice != &option.choices.front()) usage += '|';
                usage += choice;
            }
            break;
        }
    }
    return usage;
}

// "--name=value" is also "--name value".
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view arg) {
    // Splits at the first '=' only: "--find=a=b" gives the name "--find" and the value "a=b", and
    // "--find=" gives an empty value that still counts as given.
    const std::size_t equals = arg.find('=');
    if (equals == std::string_view::npos) return {arg, std::nullopt};
    return {arg.substr(0, equals), arg.substr(equals + 1)};
}

// A parse result that holds only the error message.
ParsedCommandLine Error(std::string message) {
    ParsedCommandLine parsed;
    parsed.error = std::move(message);
    return parsed;
}

}  // namespace

// A linear search over the flags; the parser stores each flag at most once.
bool ToolCall::HasFlag(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// An option that was not given reads as a static empty text, so callers get a reference that
// always stays valid.
const AnsiText& ToolCall::Value(std::string_view option) const {
    static const AnsiText kEmpty;
    const auto it = values.find(option);
    return it == values.end() ? kEmpty : it->second;
}

// Built once on first use; the static keeps every ToolSpec at a fixed address, so the pointers
// returned by FindCommandTool stay valid.
const std::vector<ToolSpec>& CommandTools() {
    static const std::vector<ToolSpec> kTools = BuildTools();
    return kTools;
}

// Exact, case-sensitive match on the name; nothing is returned for an unknown tool.
const ToolSpec* FindCommandTool(std::string_view name) {
    for (const ToolSpec& tool : CommandTools()) {
        if (name == tool.name) return &tool;
    }
    return nullptr;
}

namespace {

// Shown in error messages, so these lists must match what EncodingArgument accepts.
constexpr char kInputEncodings[] = "ansi, utf-8 or utf-16";
constexpr char kOutputEncodings[] = "ansi, utf-8, utf-8-bom, utf-16le or utf-16be";

// The encoding a value of --encoding (or --output-encoding) names.
std::optional<FileEncoding> EncodingArgument(std::string_view value, bool output) {
    if (value == "ansi") return FileEncoding::Ansi;
    if (value == "utf-8") return FileEncoding::Utf8;
    if (!output) {
        if (value == "utf-16") return FileEncoding::Utf16Le;
        return std::nullopt;
    }
    if (value == "utf-8-bom") return FileEncoding::Utf8Bom;
    if (value == "utf-16le") return FileEncoding::Utf16Le;
    if (value == "utf-16be") return FileEncoding::Utf16Be;
    return std::nullopt;
}

}  // namespace

ParsedCommandLine ParseToolCommandLine(const std::vector<std::string>& args,
                                       const ArgumentToDocument& toDocument) {
    if (args.empty()) return Error("no tool given (--help lists them)");
    if (args[0] == "--help" || args[0] == "-h") {
        ParsedCommandLine parsed;
        parsed.listTools = true;
        return parsed;
    }
    const ToolSpec* tool = FindCommandTool(args[0]);
    if (!tool) return Error("unknown tool '" + args[0] + "' (--help lists them)");

    ToolCall call;
    call.tool = tool;
    bool optionsEnded = false;
    // Any argument that is not an option is the input file, and only one is allowed.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An empty argument and "-" count as input, not as options; after "--", so do arguments
        // such as "--find".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            if (call.input) return Error("more than one input file given");
            call.input = arg;
            continue;
        }
        // Ends option parsing; "--" itself is not stored.
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // The name is the part before any '=', and the value is the part after it.
        const auto [name, inlineValue] = SplitOption(arg);
        // Takes the value of the option at i: after '=' or the next argument.
        auto takeValue = [&, name = name, inlineValue = inlineValue]() -> std::optional<std::string> {
            if (inlineValue) return std::string(*inlineValue);
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        // Built once here, so every branch below reports a missing value the same way.
        const std::string missing = "option " + std::string(name) + " needs a value";
        // Refuses a value given with '=' to a switch, e.g. "--in-place=yes".
        auto noValue = [&, name = name, inlineValue = inlineValue]() -> std::optional<std::string> {
            if (inlineValue) return "option " + std::string(name) + " takes no value";
            return std::nullopt;
        };
        // Help only sets a mark; the rest is still parsed, so an unknown option still fails, but
        // the checks after the loop are skipped.
        if (name == "--help" || name == "-h") {
            call.help = true;
        } else if (name == "-o" || name == "--output") {
            // An empty path is refused. The clash with --in-place is checked here and again at
            // --in-place, so either order is refused.
            const auto path = takeValue();
            if (!path || path->empty()) return Error(missing);
            if (call.target == OutputTarget::InPlace) {
                return Error("-o and --in-place exclude each other");
            }
            call.target = OutputTarget::File;
            call.outputPath = *path;
        } else if (name == "--timeout") {
            const auto seconds = takeValue();
            if (!seconds) return Error(missing);
            // Whole or decimal seconds, above 0 and at most a year.
            char* end = nullptr;
            // The whole text must parse. strtod also takes forms such as "1e3", and !(value > 0)
            // also refuses NaN; the upper bound, 366 × 86,400, is 31,622,400 seconds.
            const double value = std::strtod(seconds->c_str(), &end);
            if (seconds->empty() || end != seconds->c_str() + seconds->size() || !(value > 0) ||
                value > 366.0 * 24 * 3600) {
                return Error("option --timeout takes a number of seconds above 0");
            }
            call.timeoutSeconds = value;
        } else if (name == "--encoding" || name == "--output-encoding") {
            // One branch serves both options; the flag chooses both the accepted words and which
            // member is set.
            const bool output = name == "--output-encoding";
            const auto value = takeValue();
            if (!value) return Error(missing);
            const std::optional<FileEncoding> encoding = EncodingArgument(*value, output);
            if (!encoding) {
                return Error("option " + std::string(name) + " takes " +
                             (output ? kOutputEncodings : kInputEncodings) + ", not '" + *value +
                             "'");
            }
            (output ? call.outputEncoding : call.encoding) = encoding;
        } else if (name == "--in-place" || name == "--backup" || name == "--truncate") {
            // All three switches refuse an inline value before setting anything.
            if (const auto error = noValue()) return Error(*error);
            if (name == "--backup") {
                call.backup = true;
            } else if (name == "--truncate") {
                call.truncate = true;
            } else {
                if (call.target == OutputTarget::File) {
                    return Error("-o and --in-place exclude each other");
                }
                call.target = OutputTarget::InPlace;
            }
        } else {
            // A tool's own options are all long ones.
            const bool isLong = name.size() > 2 && name.substr(0, 2) == "--";
            // Short names never match a tool option: bare stays empty and the lambda also checks
            // isLong, so "-x" is an unknown option.
            const std::string_view bare = isLong ? name.substr(2) : std::string_view();
            const auto option =
                std::find_if(tool->options.begin(), tool->options.end(),
                             [&](const ToolOption& o) { return isLong && bare == o.name; });
            if (option == tool->options.end()) {
                return Error("unknown option " + std::string(name) + " for " + tool->name);
            }
            // A repeated flag is stored once; a flag given a value with '=' is refused.
            if (option->kind == OptionKind::Flag) {
                if (const auto error = noValue()) return Error(*error);
                if (!call.HasFlag(option->name)) call.flags.emplace_back(option->name);
                continue;
            }
            // Text, Digits and Choice options all need a value, either inline or as the next
            // argument.
            const auto value = takeValue();
            if (!value) return Error(missing);
            // A byte that is no text would become a character nobody typed.
            const std::optional<AnsiText> bytes = toDocument(*value);
            // Conversion is checked before the digit and choice checks, so text that cannot be
            // converted is reported as invalid text first.
            if (!bytes) return Error("option " + std::string(name) + " is not valid text");
            // The raw value is checked, and '-' may stand anywhere, so "1-2" passes here; an empty
            // value has no character outside the set and passes too. The range is checked later by
            // the runner.
            if (option->kind == OptionKind::Digits &&
                value->find_first_not_of("0123456789-") != std::string::npos) {
                return Error("option " + std::string(name) + " takes only digits and '-'");
            }
            // Choices are compared with the raw value, before conversion.
            if (option->kind == OptionKind::Choice &&
                std::find(option->choices.begin(), option->choices.end(), *value) ==
                    option->choices.end()) {
                // Removes "--name " from the usage: for "--mode", size 6, substr(7) leaves
                // "delete|keep".
                return Error("option " + std::string(name) + " takes " +
                             OptionUsage(*option).substr(std::string(name).size() + 1));
            }
            // The map key is the option name without its dashes, and a repeated option keeps its
            // last value.
            call.values[option->name] = *bytes;
        }
    }
    // A call for help does nothing else, so whatever else it holds is no fault.
    if (!call.help) {
        // These checks run in order and the first failure is returned. --backup and --truncate are
        // only meaningful alongside --in-place.
        if (call.backup && call.target != OutputTarget::InPlace) {
            return Error("--backup goes with --in-place");
        }
        if (call.truncate && call.target != OutputTarget::InPlace) {
            return Error("--truncate goes with --in-place");
        }
        // A generator reads no file, so giving it one, or asking for in-place writing, is refused.
        if (!tool->readsInput && call.input) {
            return Error(std::string(tool->name) + " reads no input file");
        }
        if (!tool->readsInput && call.target == OutputTarget::InPlace) {
            return Error(std::string(tool->name) + " reads no input file to write in place");
        }
        // A report tool prints its figures, so writing them over the input file is refused.
        if (tool->report && call.target == OutputTarget::InPlace) {
            return Error(std::string(tool->name) + " prints figures and writes no file in place");
        }
        // "-" is still visible here, so standard input, which cannot be written back, is refused
        // for --in-place.
        if (call.target == OutputTarget::InPlace && (!call.input || *call.input == "-")) {
            return Error("--in-place needs a FILE");
        }
        // Required options are checked last and are skipped for help, so "replace --help" works
        // without --find.
        for (const ToolOption& option : tool->options) {
            if (option.required && !call.values.count(option.name)) {
                return Error("option --" + std::string(option.name) + " is required for " +
                             tool->name);
            }
        }
    }
    // Only after the checks above is "-" turned into no input, meaning standard input.
    if (call.input && *call.input == "-") call.input.reset();
    ParsedCommandLine parsed;
    parsed.call = std::move(call);
    return parsed;
}

// The fixed text is followed by one line per tool, in table order.
std::string ToolListHelp() {
    std::string help =
        "Usage: scribbet-tool TOOL [OPTIONS] [FILE]\n"
        "Applies one text tool of the Scribbet editor to a document and writes the\n"
        "result. FILE (or standard input, also as '-') is read as the editor opens a\n"
        "file: its encoding is detected (a UTF-8 or UTF-16 byte-order mark, or UTF-8\n"
        "whose characters read as text; else ANSI, that is GBK/GB18030), it is\n"
        "converted to the code page, and the text ends at the first 0x00 or 0x1A at a\n"
        "character start. Option values are typed as in the tool's window and\n"
        "converted to the same code page, so Chinese options match in any encoding.\n"
        "The result is written in the encoding the input was read as; an unchanged\n"
        "text gives back the same bytes. A file that would not convert exactly is\n"
        "refused, and nothing is written.\n"
        "  --encoding ansi|utf-8|utf-16   read the input as this encoding instead\n"
        "  --output-encoding ansi|utf-8|utf-8-bom|utf-16le|utf-16be\n"
        "                   write the result in this encoding instead (generators\n"
        "                   write ANSI unless told)\n"
        "\n"
        "Output:\n"
        "  (default)        standard output\n"
        "  -o PATH          write PATH (an existing file is kept, as with --in-place)\n"
        "  --in-place       write FILE back as the editor would save it, keeping the\n"
        "                   file (its links, owner and permissions); a FILE that holds\n"
        "                   bytes after the end of its text is refused\n"
        "  --truncate       with --in-place: write such a FILE all the same, without\n"
        "                   the bytes after the end of its text\n"
        "  --backup         with --in-place: keep the old bytes in FILE.bak (a new\n"
        "                   file: a link at that name is replaced, never followed)\n"
        "  --timeout SECONDS  give up a regular-expression search that runs longer\n"
        "When a tool refuses (a result too long, a number beyond -2147483648..2147483647,\n"
        "a regular expression that does not compile or that the engine gives up on),\n"
        "nothing is written and the status is 1;\n"
        "a bad command line gives status 2, a file that cannot be read or written 1.\n"
        "\n"
        "Tools (scribbet-tool TOOL --help for the options):\n";
    for (const ToolSpec& tool : CommandTools()) {
        std::string name = std::string("  ") + tool.name;
        // Pads to at least 24 columns with at least one space: "  count" (7 characters) becomes
        // 24, and "  remove-empty-paragraphs" (25) becomes 26.
        name.resize(std::max<std::size_t>(name.size() + 1, 24), ' ');
        help += name + tool.summary + '\n';
    }
    return help;
}

// [FILE] appears in the usage line only for tools that read input, and the summary gets a closing
// period.
std::string ToolHelp(const ToolSpec& tool) {
    std::string help = std::string("Usage: scribbet-tool ") + tool.name +
                       (tool.readsInput ? " [OPTIONS] [FILE]\n" : " [OPTIONS]\n");
    help += std::string(tool.summary) + ".\n";
    if (tool.options.empty()) return help + "No options of its own.\n";
    help += "Options:\n";
    for (const ToolOption& option : tool.options) {
        std::string usage = "  " + OptionUsage(option);
        // Pads to 28 columns with at least one space, e.g. "  --find TEXT" (13 characters) is
        // padded to 28.
        usage.resize(std::max<std::size_t>(usage.size() + 1, 28), ' ');
        help += usage + option.help + (option.required ? " (required)\n" : "\n");
    }
    return help;
}

// call.tool must be set, as ParseToolCommandLine does for a parsed call; the text is moved into
// the runner.
ToolResult RunToolCall(const ToolCall& call, AnsiText text) {
    return call.tool->run(call, std::move(text));
}

}  // namespace scribbet
