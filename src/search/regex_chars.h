#pragma once
// PCRE2 behind the functions of search/regex.h: the character mode (the
// pattern and the text decoded from the code page, every position mapped
// back to the document's bytes), and the plain patterns of byte mode.
// Used by regex.cpp and its tests only; callers go through search/regex.h.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/progress.h"
#include "search/regex.h"

namespace scribbet {

// A replacement in character mode, read once: literal bytes and the group
// each reference stands for.
struct ReplacementPiece {
    AnsiText literal;        // put in as it is when groups is empty
    std::vector<int> groups;  // a reference: the first of these that took part
};
using ReplacementPieces = std::vector<ReplacementPiece>;

// The end of the quoted run \Q...\E whose backslash is at `at`: just past
// its \E, or the pattern's end when none closes it. Nothing inside is
// syntax, so a scanner of patterns copies the run whole.
[[nodiscard]] std::size_t QuotedRunEnd(std::string_view pattern, std::size_t at);

// Whether a byte-mode pattern is of the plain kind that Boost and PCRE2 read
// alike and match alike: literal bytes, '.', the escapes \d \D \w \W \s \S
// \t \n \r \f and escaped punctuation, bracket classes of ASCII, groups
// (...) and (?:...), alternation, and repeats, none of them over a group
// that itself repeats or alternates and at most one of them unbounded.
// No anchors, lookaround, back references or inline options: where a search
// starts cannot change what it finds, so the whole-text search of PCRE2
// finds what Boost's fresh search from each start finds.
[[nodiscard]] bool IsPlainBytePattern(std::string_view pattern);

// Byte mode's RegexSearchEach for a plain pattern that Boost compiled,
// through PCRE2's compiled matcher.
RegexRun PlainByteSearchEach(std::string_view pattern, bool matchCase, std::string_view text,
                             const std::function<void(const RegexMatch&)>& visit,
                             Progress& progress);

// Byte mode's RegexSearchEach through Boost whatever the pattern, to hold
// the plain path to it.
RegexRun BoostSearchEach(std::string_view pattern, bool matchCase, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit,
                         Progress& progress);

class CharPattern {
public:
    // The compiled pattern, or nothing with the reason in `run`.
    static std::unique_ptr<CharPattern> Compile(std::string_view pattern, bool matchCase,
                                                RegexRun& run);
    ~CharPattern();
    CharPattern(const CharPattern&) = delete;
    CharPattern& operator=(const CharPattern&) = delete;

    [[nodiscard]] int GroupCount() const;

    // The replacement read against this pattern's groups; false with the
    // reason in `run` for a reference to a group it lacks.
    bool ReadReplacement(std::string_view replacement, ReplacementPieces& pieces,
                         RegexRun& run) const;

    RegexRun SearchEach(std::string_view text, const std::function<void(const RegexMatch&)>& visit,
                        Progress& progress) const;

private:
    struct Code;
    explicit CharPattern(std::unique_ptr<Code> code);
    std::unique_ptr<Code> m_code;
};

}  // namespace scribbet
