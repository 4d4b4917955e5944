#include "search/regex.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <iterator>
#include <locale>
#include <string>

#include <boost/regex.hpp>

#include "search/regex_chars.h"

namespace scribbet {

namespace {

// The pattern with every comment (?#...) taken out. Boost 1.74 never ends
// compiling a possessive repeat followed by a comment and then anything
// else ("a++(?#x)b"): the program would hang on a pattern being typed. A
// comment before a repeat goes without a trace, so the repeat still takes
// the atom before it as Boost does; any other becomes an empty group, which
// keeps the tokens either side apart ("\1(?#)0" is not "\10"). Escapes,
// quoted runs and bracket classes are copied as they are: a "(?#" inside
// them is no comment.
std::string WithoutComments(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    const auto copyTo = [&](std::size_t end) {
        out.append(pattern.substr(i, end - i));
        i = end;
    };
    while (i < n) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < n && pattern[i + 1] == 'Q') {
                copyTo(QuotedRunEnd(pattern, i));
            } else {
                copyTo(std::min(i + 2, n));
            }
        } else if (c == '[') {
            std::size_t j = i + 1;
            if (j < n && pattern[j] == '^') ++j;
            if (j < n && pattern[j] == ']') ++j;  // a ']' first is a member
            while (j < n && pattern[j] != ']') {
                if (pattern[j] == '\\') {
                    j += 2;
                } else if (pattern[j] == '[' && j + 1 < n && std::string_view(":.=").find(pattern[j + 1]) != std::string_view::npos) {
                    const char kind[] = {pattern[j + 1], ']', '\0'};
                    const std::size_t end = pattern.find(kind, j + 2);
                    j = end == std::string_view::npos ? n : end + 2;
                } else {
                    ++j;
                }
            }
            copyTo(std::min(j + 1, n));
        } else if (pattern.compare(i, 3, "(?#") == 0) {
            const std::size_t close = pattern.find(')', i + 3);
            if (close == std::string_view::npos) {
                copyTo(n);  // unterminated: Boost refuses it as it stands
            } else {
                i = close + 1;
                const bool repeatFollows = i < n && std::string_view("*+?{").find(pattern[i]) != std::string_view::npos;
                if (!repeatFollows) out.append("(?:)");
            }
        } else {
            copyTo(i + 1);
        }
    }
    return out;
}

// The compiled pattern, or nothing with the reason in `run` when it does not
// compile. The classic locale keeps the classes and the folding of bytes
// above 0x7F off, whatever locale the program runs in.
std::optional<boost::regex> Compile(std::string_view pattern, bool matchCase, RegexRun& run) {
    run = RegexRun{};
    if (pattern.empty()) {
        run.verdict = RegexVerdict::Invalid;
        run.reason = "表达式为空";
        run.position = 0;
        return std::nullopt;
    }
    boost::regex::flag_type flags = boost::regex::perl;
    if (!matchCase) flags |= boost::regex::icase;
    const std::string plain = WithoutComments(pattern);
    try {
        boost::regex compiled;
        compiled.imbue(std::locale::classic());
        const std::string fast = RewriteLeadingRepeat(plain);
        compiled.assign(fast.data(), fast.data() + fast.size(), flags);
        return compiled;
    } catch (const boost::regex_error&) {
        // Compiled again as typed, so that the position the user is told
        // is one in what they typed, not in the rewritten form.
        try {
            boost::regex again;
            again.imbue(std::locale::classic());
            again.assign(plain.data(), plain.data() + plain.size(), flags);
        } catch (const boost::regex_error& error) {
            run.verdict = RegexVerdict::Invalid;
            run.reason = boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(error.code());
            // The reason reads as a clause of the message around it.
            while (!run.reason.empty() && (run.reason.back() == '.' || run.reason.back() == ' ')) {
                run.reason.pop_back();
            }
            run.position = static_cast<Pos>(error.position());
            return std::nullopt;
        } catch (const std::exception&) {
        }
        run.verdict = RegexVerdict::Invalid;
        run.reason = "无法编译";
        return std::nullopt;
    } catch (const std::exception&) {
        run.verdict = RegexVerdict::TooComplex;  // out of memory while compiling
        return std::nullopt;
    }
}

// Thrown from inside the engine when the caller asked to stop; caught below.
struct StopMatching {};

// Looks at the caller's stop flag every so many steps of the engine. The
// engine copies its position at every choice it may come back to, so the
// copies of the iterator below are a measure of the work done in one match
// attempt, however long it runs.
class StopWatch {
public:
    explicit StopWatch(Progress& progress) : m_progress(progress) {}
    void Step() {
        if (++m_steps < kStepsPerLook || m_stopped) return;
        m_steps = 0;
        if (m_progress.StopRequested()) {
            // Once only: the engine copies iterators again while it unwinds
            // from the exception, and a second throw there would lose the
            // first.
            m_stopped = true;
            throw StopMatching{};
        }
    }
    [[nodiscard]] bool Stopped() const { return m_stopped; }

private:
    static constexpr int kStepsPerLook = 4096;
    Progress& m_progress;
    int m_steps = 0;
    bool m_stopped = false;
};

// A pointer into the text that tells the stop watch when it is copied.
class WatchedIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    WatchedIterator() = default;
    WatchedIterator(const char* at, StopWatch* watch) : m_at(at), m_watch(watch) {}
    WatchedIterator(const WatchedIterator& other) : m_at(other.m_at), m_watch(other.m_watch) {
        if (m_watch) m_watch->Step();
    }
    WatchedIterator& operator=(const WatchedIterator& other) {
        m_at = other.m_at;
        m_watch = other.m_watch;
        if (m_watch) m_watch->Step();
        return *this;
    }

    reference operator*() const { return *m_at; }
    pointer operator->() const { return m_at; }
    reference operator[](difference_type n) const { return m_at[n]; }
    WatchedIterator& operator++() { ++m_at; return *this; }
    WatchedIterator& operator--() { --m_at; return *this; }
    WatchedIterator operator++(int) { WatchedIterator old(m_at, m_watch); ++m_at; return old; }
    WatchedIterator operator--(int) { WatchedIterator old(m_at, m_watch); --m_at; return old; }
    WatchedIterator& operator+=(difference_type n) { m_at += n; return *this; }
    WatchedIterator& operator-=(difference_type n) { m_at -= n; return *this; }
    friend WatchedIterator operator+(WatchedIterator it, difference_type n) { it.m_at += n; return it; }
    friend WatchedIterator operator+(difference_type n, WatchedIterator it) { it.m_at += n; return it; }
    friend WatchedIterator operator-(WatchedIterator it, difference_type n) { it.m_at -= n; return it; }
    friend difference_type operator-(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at - b.m_at; }
    friend bool operator==(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at == b.m_at; }
    friend bool operator!=(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at != b.m_at; }
    friend bool operator<(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at < b.m_at; }
    friend bool operator>(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at > b.m_at; }
    friend bool operator<=(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at <= b.m_at; }
    friend bool operator>=(const WatchedIterator& a, const WatchedIterator& b) { return a.m_at >= b.m_at; }
    [[nodiscard]] const char* Get() const { return m_at; }

private:
    const char* m_at = nullptr;
    StopWatch* m_watch = nullptr;
};

// The length of the one-character atom at `at` (an escaped class or
// punctuation, a bracket class, '.', or a plain ASCII character), or 0.
std::size_t AtomLength(std::string_view pattern, std::size_t at) {
    if (at >= pattern.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(pattern[at]);
    if (c == '\\') {
        if (at + 1 >= pattern.size()) return 0;
        const unsigned char e = static_cast<unsigned char>(pattern[at + 1]);
        const bool classEscape = std::string_view("dDwWsS").find(static_cast<char>(e)) !=
                                 std::string_view::npos;
        return (classEscape || (e < 0x80 && std::ispunct(e))) ? 2 : 0;
    }
    if (c == '[') {
        std::size_t i = at + 1;
        if (i < pattern.size() && pattern[i] == '^') ++i;
        if (i < pattern.size() && pattern[i] == ']') ++i;  // a first ']' is literal
        for (; i < pattern.size(); ++i) {
            if (pattern[i] == '\\') {
                ++i;
            } else if (pattern[i] == '[') {
                return 0;  // [:alpha:] and the like: left as they are
            } else if (pattern[i] == ']') {
                return i + 1 - at;
            }
        }
        return 0;
    }
    if (c == '.') return 1;
    if (c < 0x80 && std::string_view("^$|?*+(){}").find(static_cast<char>(c)) == std::string_view::npos) {
        return 1;
    }
    return 0;
}


// Passes the caller's progress on, and asks the search to stop once the
// result has grown too long.
class StopWhenTooLong final : public Progress {
public:
    StopWhenTooLong(Progress& inner, const bool& tooLong) : m_inner(inner), m_tooLong(tooLong) {}
    void Report(double fraction) override { m_inner.Report(fraction); }
    [[nodiscard]] bool StopRequested() const override {
        return m_tooLong || m_inner.StopRequested();
    }

private:
    Progress& m_inner;
    const bool& m_tooLong;
};

// The character mode's replace: each match gives way to the replacement
// read with its group references.
RegexEdit CharReplace(std::string_view text, std::string_view pattern,
                      std::string_view replacement, RegexOptions options, Progress& progress) {
    RegexEdit edit;
    const std::unique_ptr<CharPattern> compiled =
        CharPattern::Compile(pattern, options.matchCase, edit.run);
    if (!compiled) return edit;
    ReplacementPieces pieces;
    if (!compiled->ReadReplacement(replacement, pieces, edit.run)) return edit;
    AnsiText out;
    bool matched = false;
    bool tooLong = false;
    const auto most = static_cast<std::size_t>(std::max(kMaxResultBytes, TextLength(text)));
    std::size_t done = 0;
    StopWhenTooLong watch(progress, tooLong);
    edit.run = compiled->SearchEach(
        text,
        [&](const RegexMatch& match) {
            if (tooLong) return;
            if (!matched) {
                matched = true;
                out.reserve(text.size());
            }
            const RegexGroup& whole = match.groups[0];
            const auto offset = static_cast<std::size_t>(whole.offset);
            const std::size_t next = offset + static_cast<std::size_t>(whole.length);
            // What is still to come of the text counts too: it all stays.
            const auto grown = [&] {
                if (out.size() + (text.size() - next) <= most) return false;
                tooLong = true;
                AnsiText().swap(out);
                return true;
            };
            out.append(text.substr(done, offset - done));
            for (const ReplacementPiece& piece : pieces) {
                if (piece.groups.empty()) {
                    out.append(piece.literal);
                } else {
                    for (const int number : piece.groups) {
                        const RegexGroup& group = match.groups[static_cast<std::size_t>(number)];
                        if (!group.matched) continue;
                        out.append(text.substr(static_cast<std::size_t>(group.offset),
                                               static_cast<std::size_t>(group.length)));
                        break;
                    }
                }
                if (grown()) return;
            }
            done = next;
        },
        watch);
    if (tooLong) {
        edit.run = RegexRun{};
        edit.tooLong = true;
        return edit;
    }
    if (edit.run.Complete() && matched) {
        out.append(text.substr(done));
        edit.text = std::move(out);
    }
    return edit;
}

bool CharReplaceFits(std::string_view text, std::string_view pattern,
                     std::string_view replacement, RegexOptions options, Progress& progress,
                     Pos limit) {
    RegexRun run;
    const std::unique_ptr<CharPattern> compiled = CharPattern::Compile(pattern, options.matchCase, run);
    ReplacementPieces pieces;
    // A pattern or replacement that will be refused needs no count.
    if (!compiled || !compiled->ReadReplacement(replacement, pieces, run)) return true;
    const Pos length = TextLength(text);
    const bool refers = std::any_of(pieces.begin(), pieces.end(),
                                    [](const ReplacementPiece& p) { return !p.groups.empty(); });
    // Group texts are counted by the replace itself as it builds.
    if (refers) return true;
    // At most one match per character and one more at the end, each
    // putting in the literal bytes.
    const Pos inserted = pieces.empty() ? 0 : TextLength(pieces.front().literal);
    if (ReplacementFits(length, length + 1, 0, inserted, limit)) return true;
    Pos size = length;
    run = compiled->SearchEach(
        text,
        [&](const RegexMatch& match) {
            size -= match.groups[0].length;
            for (const ReplacementPiece& piece : pieces) {
                if (piece.groups.empty()) {
                    size += TextLength(piece.literal);
                    continue;
                }
                for (const int number : piece.groups) {
                    const RegexGroup& group = match.groups[static_cast<std::size_t>(number)];
                    if (!group.matched) continue;
                    size += group.length;
                    break;
                }
            }
        },
        progress);
    if (!run.Complete()) return true;
    return size <= std::max(limit, length);
}

}  // namespace

std::string RewriteLeadingRepeat(std::string_view pattern) {
    std::size_t at = 0;
    // Group openings in front of the atom keep their meaning.
    for (;;) {
        if (pattern.compare(at, 3, "(?:") == 0) {
            at += 3;
        } else if (at < pattern.size() && pattern[at] == '(' &&
                   (at + 1 >= pattern.size() || pattern[at + 1] != '?')) {
            at += 1;
        } else {
            break;
        }
    }
    const std::size_t atom = AtomLength(pattern, at);
    if (atom == 0 || at + atom >= pattern.size() || pattern[at + atom] != '+') {
        return std::string(pattern);
    }
    const std::string_view x = pattern.substr(at, atom);
    std::string rewritten(pattern.substr(0, at));
    rewritten.append(x).append(x).append("*");
    rewritten.append(pattern.substr(at + atom + 1));  // '?' or '+' after it still applies
    return rewritten;
}

std::string RegexRefusalMessage(const RegexRun& run) {
    switch (run.verdict) {
        case RegexVerdict::Invalid: {
            std::string message = "正则表达式有误：" + run.reason;
            if (run.position >= 0) message += "（位置 " + std::to_string(run.position + 1) + "）";
            return message + "。文档未改动。";
        }
        case RegexVerdict::TooComplex:
            return "正则表达式过于复杂，已停止，文档未改动。";
        case RegexVerdict::Complete:
        case RegexVerdict::Stopped:
            break;
    }
    return {};
}

RegexRun RegexSearchEach(std::string_view pattern, RegexOptions options, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit, Progress& progress) {
    RegexRun run;
    if (options.Characters()) {
        const std::unique_ptr<CharPattern> compiled =
            CharPattern::Compile(pattern, options.matchCase, run);
        if (!compiled) return run;
        return compiled->SearchEach(text, visit, progress);
    }
    if (IsPlainBytePattern(pattern)) {
        // Boost still decides whether the pattern is valid and says why
        // not; PCRE2's compiled matcher finds the same matches faster.
        if (!Compile(pattern, options.matchCase, run)) return run;
        return PlainByteSearchEach(pattern, options.matchCase, text, visit, progress);
    }
    return BoostSearchEach(pattern, options.matchCase, text, visit, progress);
}

RegexRun BoostSearchEach(std::string_view pattern, bool matchCase, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit, Progress& progress) {
    RegexRun run;
    const std::optional<boost::regex> compiled = Compile(pattern, matchCase, run);
    if (!compiled) return run;
    if (text.empty()) return run;

    const char* const begin = text.data();
    const Pos size = static_cast<Pos>(text.size());
    StopWatch watch(progress);
    const WatchedIterator end(begin + size, &watch);
    boost::match_results<WatchedIterator> found;
    RegexMatch match;
    match.groups.resize(compiled->mark_count() + 1);
    for (Pos start = 0; start <= size;) {
        if (progress.StopRequested()) return {RegexVerdict::Stopped, {}, -1};
        progress.Report(static_cast<double>(start) / static_cast<double>(size));
        try {
            // A fresh search from start, not match_prev_avail: the point
            // where the last match ended counts as the start of the text.
            if (!boost::regex_search(WatchedIterator(begin + start, &watch), end, found, *compiled,
                                     boost::match_default)) {
                return run;
            }
        } catch (const StopMatching&) {
            return {RegexVerdict::Stopped, {}, -1};
        } catch (const std::exception&) {
            // The engine gave up (too much backtracking, its stack of
            // choices full, or out of memory).
            return {RegexVerdict::TooComplex, {}, -1};
        }
        for (std::size_t i = 0; i < match.groups.size(); ++i) {
            RegexGroup& group = match.groups[i];
            const auto& sub = found[static_cast<int>(i)];
            group.matched = sub.matched;
            group.offset = group.matched ? sub.first.Get() - begin : 0;
            group.length = group.matched ? sub.second.Get() - sub.first.Get() : 0;
        }
        visit(match);
        const RegexGroup& whole = match.groups[0];
        if (whole.length > 0) {
            start = whole.offset + whole.length;
        } else if (whole.offset == 0) {
            return run;  // an empty match at the very start ends the search
        } else {
            start = whole.offset + 1;  // never the same empty match twice
        }
    }
    return run;
}

RegexRun RegexSearchEach(std::string_view pattern, RegexOptions options, std::string_view text,
                         const std::function<void(const RegexMatch&)>& visit) {
    NoProgress never;
    return RegexSearchEach(pattern, options, text, visit, never);
}

std::vector<RegexMatch> RegexSearchAll(std::string_view pattern, RegexOptions options,
                                       std::string_view text, RegexRun* run) {
    std::vector<RegexMatch> matches;
    const RegexRun outcome = RegexSearchEach(
        pattern, options, text, [&matches](const RegexMatch& match) { matches.push_back(match); });
    if (!outcome.Complete()) matches.clear();
    if (run) *run = outcome;
    return matches;
}

RegexEdit RegexReplace(std::string_view text, std::string_view pattern,
                       std::string_view replacement, RegexOptions options, Progress& progress) {
    if (options.Characters()) return CharReplace(text, pattern, replacement, options, progress);
    RegexEdit edit;
    AnsiText out;
    bool matched = false;
    std::size_t done = 0;
    edit.run = RegexSearchEach(
        pattern, options, text,
        [&](const RegexMatch& match) {
            if (!matched) {
                matched = true;
                out.reserve(text.size());
            }
            const RegexGroup& whole = match.groups[0];
            if (whole.length == 0) return;
            const auto offset = static_cast<std::size_t>(whole.offset);
            out.append(text.substr(done, offset - done));
            out.append(replacement);
            done = offset + static_cast<std::size_t>(whole.length);
        },
        progress);
    if (edit.run.Complete() && matched) {
        out.append(text.substr(done));
        edit.text = std::move(out);
    }
    return edit;
}

RegexEdit RegexReplace(std::string_view text, std::string_view pattern,
                       std::string_view replacement, RegexOptions options) {
    NoProgress never;
    return RegexReplace(text, pattern, replacement, options, never);
}

bool RegexReplaceFits(std::string_view text, std::string_view pattern,
                      std::string_view replacement, RegexOptions options, Progress& progress,
                      Pos limit) {
    if (options.Characters()) return CharReplaceFits(text, pattern, replacement, options, progress, limit);
    const Pos length = TextLength(text);
    const Pos inserted = TextLength(replacement);
    // Every match that replaces anything takes at least one byte.
    if (ReplacementFits(length, length, length, inserted, limit)) return true;
    Pos count = 0;
    Pos removed = 0;
    const RegexRun run = RegexSearchEach(
        pattern, options, text,
        [&](const RegexMatch& match) {
            const RegexGroup& whole = match.groups[0];
            if (whole.length == 0) return;  // an empty match inserts nothing
            ++count;
            removed += whole.length;
        },
        progress);
    // A run that did not complete has no count to judge; the replace that
    // follows meets the same verdict and refuses with its own reason.
    if (!run.Complete()) return true;
    return ReplacementFits(length, count, removed, inserted, limit);
}

bool RegexReplaceFits(std::string_view text, std::string_view pattern,
                      std::string_view replacement, RegexOptions options, Pos limit) {
    NoProgress never;
    return RegexReplaceFits(text, pattern, replacement, options, never, limit);
}

RegexEdit RegexExtract(std::string_view text, std::string_view pattern, RegexOptions options,
                       Progress& progress) {
    RegexEdit edit;
    AnsiText out;
    edit.run = RegexSearchEach(
        pattern, options, text,
        [&](const RegexMatch& match) {
            const RegexGroup& piece = match.groups.size() > 1 ? match.groups[1] : match.groups[0];
            if (piece.matched) {
                out.append(text.substr(static_cast<std::size_t>(piece.offset),
                                       static_cast<std::size_t>(piece.length)));
            }
            out.append("\r\n");
        },
        progress);
    if (edit.run.Complete()) edit.text = std::move(out);
    return edit;
}

RegexEdit RegexExtract(std::string_view text, std::string_view pattern, RegexOptions options) {
    NoProgress never;
    return RegexExtract(text, pattern, options, never);
}

AnsiText DeleteRange(std::string_view text, Pos start, Pos length) {
    // A negative length would make the kept head and tail overlap and
    // repeat part of the text; it removes nothing instead.
    const Pos removed = std::max<Pos>(length, 0);
    // Clamped before any sum so that numbers near the ends of the range
    // cannot overflow: a start past the end removes nothing, and a range
    // that starts in the text removes at most the rest of it.
    const Pos size = TextLength(text);
    const Pos from = std::min(start, size + 1);
    const Pos count = from >= 1 ? std::min(removed, size + 1) : removed;
    const Pos tail = std::max<Pos>(from + count, 1);  // the first byte kept after the range
    return JoinText(TextLeft(text, std::max<Pos>(from, 0) - 1), TextRight(text, size - tail + 1));
}

AnsiText ExtractRange(std::string_view text, Pos start, Pos length) {
    return TextMid(text, start, length);
}

}  // namespace scribbet
