#pragma once
// The character mode of the regular expressions (see search/regex.h): the
// pattern and the text decoded from the code page and matched by PCRE2,
// every position mapped back to the document's bytes. Used by regex.cpp
// only; callers go through the functions of search/regex.h.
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
