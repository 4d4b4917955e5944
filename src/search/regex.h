#pragma once
// Regular expressions over document bytes or characters, and the
// byte-range tools.
//
// Byte mode: patterns are Boost.Regex perl syntax over single bytes: a
// double-byte character is two units to the engine, '.' matches any byte (CR
// and LF too), and '^' and '$' also match at line breaks. Bytes of 0x80 and
// above belong to no class such as '\w' and are never folded: the classes and
// the case folding are those of the C locale.
//
// Character mode: the pattern and the text are decoded from the code page
// (losslessly: a byte pair that is no character stands for itself and
// belongs to no class but the negated ones and '.') and matched by PCRE2 as
// Unicode: '.' is one character, CR and LF included; \p{Han}, [一-龥],
// \x{4E00}, \d, \w, \s, \b and case folding follow Unicode; '^', '$' and
// '\Z' treat CR, LF and CR LF as line breaks, CR LF as one. Matching goes
// on through the whole text as Perl's //g does: lookbehind, '^' and '\b'
// see the text before the place where the previous match ended, and an
// empty match is found once between any two characters (never between the
// CR and the LF of a line break). Every position reported is a byte offset
// in the document at a character boundary.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "core/limits.h"
#include "core/text_ops.h"

namespace scribbet {

// What a pattern's units are.
enum class RegexUnits {
    Bytes,       // the document's bytes, as Boost sees them
    Characters,  // the characters the bytes decode to
};

// How a pattern is matched. A bare bool is the case flag of byte mode, as
// every caller gave it before there were characters.
struct RegexOptions {
    bool matchCase = true;
    RegexUnits units = RegexUnits::Bytes;
    RegexOptions(bool caseMatters = true, RegexUnits unitsSeen = RegexUnits::Bytes)  // NOLINT
        : matchCase(caseMatters), units(unitsSeen) {}
    [[nodiscard]] bool Characters() const { return units == RegexUnits::Characters; }
};

// One group of a match: where its text lies in the searched text.
struct RegexGroup {
    Pos offset = 0;        // 0-based, from the first byte of the whole text
    Pos length = 0;        // 0 for an empty group
    bool matched = false;  // false for a capture group that took no part
    friend bool operator==(const RegexGroup& a, const RegexGroup& b) {
        return a.offset == b.offset && a.length == b.length && a.matched == b.matched;
    }
};

// Group 0 is the whole match, groups 1 to n the capture groups in the order
// of their opening parentheses; every match of a pattern has the same count.
struct RegexMatch {
    std::vector<RegexGroup> groups;
    friend bool operator==(const RegexMatch& a, const RegexMatch& b) { return a.groups == b.groups; }
};

// How a run of the engine over a text ended. Anything but Complete means the
// run found nothing usable: a command refuses as a whole and changes nothing,
// never keeps what was found before the engine stopped.
enum class RegexVerdict {
    Complete,    // every match was found (there may be none)
    Invalid,     // the pattern does not compile (the empty one included)
    TooComplex,  // the engine gave up: too much backtracking, or out of memory
    Stopped,     // the caller asked it to stop (cancel, time limit)
};

struct RegexRun {
    RegexVerdict verdict = RegexVerdict::Complete;
    // Invalid: the engine's reason and the position in the pattern (0-based).
    std::string reason;
    Pos position = -1;
    [[nodiscard]] bool Complete() const { return verdict == RegexVerdict::Complete; }
};

// What the user is told when a run did not complete ("正则表达式有误：…" or
// "正则表达式过于复杂，已停止，文档未改动。"), UTF-8; empty for Complete and
// Stopped (a stop the user asked for needs no message).
[[nodiscard]] std::string RegexRefusalMessage(const RegexRun& run);

// The same pattern with a leading repeat of one character `X+` written as
// `XX*`. Both match the same texts, but Boost skips ahead to a possible
// first character only in the second form: on 100 MB, `\d+` otherwise costs
// a match attempt at every byte. Patterns of any other shape come back as
// they are.
[[nodiscard]] std::string RewriteLeadingRepeat(std::string_view pattern);

// Calls visit for every match of pattern in text, left to right. By bytes,
// each search starts where the previous match ended and treats that point
// as the start of the text ('^', '\A' and '\b' see nothing before it); an
// empty match at offset 0 ends the search, and after an empty match
// elsewhere the next search starts one byte further. (Plain patterns, for
// which that makes no difference, run through PCRE2's compiled matcher;
// Boost still judges every pattern.) By characters, matching goes on as the
// header says. The match passed to visit is reused from call to
// call. The engine looks at `progress` while it matches, also inside one
// long attempt, so a stop request ends the run within milliseconds; the
// visits made before a run that did not complete must be thrown away by the
// caller (the helpers below do).
RegexRun RegexSearchEach(std::string_view pattern, RegexOptions options, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit, Progress& progress);
RegexRun RegexSearchEach(std::string_view pattern, RegexOptions options, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit);

// The matches of RegexSearchEach, in order; none at all when the run did not
// complete (its verdict goes to `run` when given).
[[nodiscard]] std::vector<RegexMatch> RegexSearchAll(std::string_view pattern, RegexOptions options,
                                                     std::string_view text,
                                                     RegexRun* run = nullptr);

// The new text of a regex command, or why there is none.
struct RegexEdit {
    RegexRun run;
    // Only for a complete run; RegexReplace leaves it empty without a match,
    // so that the document can be left untouched.
    std::optional<AnsiText> text;
    // A replace by characters whose result grew past kMaxResultBytes (and
    // past the text's own length) stops there and gives no text: refused as
    // RegexReplaceFits refuses.
    bool tooLong = false;
};

// Every match replaced where it was found. Byte mode takes replacement as
// typed (group references such as '$1' stay as they are) and an empty match
// inserts nothing. Character mode reads '$1' to '$99' (two digits when the
// pattern has that many groups), '${name}' or '${12}', '$&' (the whole
// match) and '$$' (one '$'); a '$' before anything else stays as it is; a
// group that took no part gives nothing; an empty match inserts the
// replacement as Perl's s///g does. A reference to a group the pattern
// lacks makes the run Invalid.
[[nodiscard]] RegexEdit RegexReplace(std::string_view text, std::string_view pattern,
                                     std::string_view replacement, RegexOptions options,
                                     Progress& progress);
[[nodiscard]] RegexEdit RegexReplace(std::string_view text, std::string_view pattern,
                                     std::string_view replacement, RegexOptions options);

// Whether RegexReplace's result stays within `limit` (or no longer than the
// text). Only when the text times the replacement could pass it are the
// matches searched and counted first, so the usual replace searches once.
// In character mode a replacement that refers to groups is not counted
// ahead: the replace checks its size as it goes (RegexEdit::tooLong).
[[nodiscard]] bool RegexReplaceFits(std::string_view text, std::string_view pattern,
                                    std::string_view replacement, RegexOptions options,
                                    Pos limit = kMaxResultBytes);
// The same, searching under `progress`: when the search does not complete,
// it says the result fits and leaves the refusal to the replace.
[[nodiscard]] bool RegexReplaceFits(std::string_view text, std::string_view pattern,
                                    std::string_view replacement, RegexOptions options,
                                    Progress& progress, Pos limit = kMaxResultBytes);

// One paragraph per match, each ended by CR LF: the text of the first capture
// group when the pattern has one (empty when that group took no part), the
// whole match when it has none. Empty without a match.
[[nodiscard]] RegexEdit RegexExtract(std::string_view text, std::string_view pattern,
                                     RegexOptions options, Progress& progress);
[[nodiscard]] RegexEdit RegexExtract(std::string_view text, std::string_view pattern,
                                     RegexOptions options);

// The text without the length bytes that begin at byte start (counted from
// 1): the first start - 1 bytes and the last size - start - length + 1, each
// clamped to the text, so a start of 0 or below removes fewer bytes and a
// range past the end removes up to the end.
[[nodiscard]] AnsiText DeleteRange(std::string_view text, Pos start, Pos length);

// The bytes start to start + length - 1 (counted from 1), cut at the end;
// empty unless start lies in the text and length is above 0.
[[nodiscard]] AnsiText ExtractRange(std::string_view text, Pos start, Pos length);

}  // namespace scribbet
