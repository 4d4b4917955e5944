#include "search/regex_chars.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <array>
#include <utility>

#include "core/code_page.h"

namespace scribbet {

std::size_t QuotedRunEnd(std::string_view pattern, std::size_t at) {
    const std::size_t end = pattern.find("\\E", at + 2);
    return end == std::string_view::npos ? pattern.size() : end + 2;
}

namespace {

// Each call of the engine looks for a match that starts within this many
// bytes of where it starts, so that a stop request is seen between calls
// even when no match comes for a long way.
constexpr PCRE2_SIZE kSearchWindow = PCRE2_SIZE{1} << 20;

// The engine's own stack for long or deeply nested matches; a match that
// needs more is too complex.
constexpr PCRE2_SIZE kJitStackStart = 32 * 1024;
constexpr PCRE2_SIZE kJitStackMost = 32 * 1024 * 1024;

// The anchors that stand for a line break, kept from matching between the
// CR and the LF of one: PCRE2 counts a CR and a LF each as a line break of
// their own, and '\s+$' would otherwise take the CR of a CR LF away.
constexpr std::string_view kNotInsideCrLf = "(?<!\\r(?=\\n))";

// The pattern with every '^', '$' and '\Z' that is an anchor made to skip
// the place between CR and LF. Escapes, quoted runs (\Q...\E), bracket
// classes and comments (?#...) are copied as they are.
std::string GuardLineAnchors(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 32);
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    const auto copyTo = [&](std::size_t end) {
        end = std::min(end, n);
        out.append(pattern.substr(i, end - i));
        i = end;
    };
    const auto guard = [&](std::string_view anchor) {
        out.append("(?:").append(anchor).append(kNotInsideCrLf).append(")");
    };
    while (i < n) {
        const char c = pattern[i];
        if (c == '\\') {
            if (i + 1 < n && pattern[i + 1] == 'Q') {
                copyTo(QuotedRunEnd(pattern, i));
            } else if (i + 1 < n && pattern[i + 1] == 'Z') {
                guard("\\Z");
                i += 2;
            } else {
                copyTo(i + 2);
            }
        } else if (c == '[') {
            std::size_t j = i + 1;
            if (j < n && pattern[j] == '^') ++j;
            if (j < n && pattern[j] == ']') ++j;  // a ']' first is a member
            while (j < n && pattern[j] != ']') {
                if (pattern[j] == '\\') {
                    if (j + 1 < n && pattern[j + 1] == 'Q') {
                        j = QuotedRunEnd(pattern, j);
                    } else {
                        j += 2;
                    }
                } else if (pattern[j] == '[' && j + 1 < n &&
                           std::string_view(":.=").find(pattern[j + 1]) != std::string_view::npos) {
                    const char kind[] = {pattern[j + 1], ']', '\0'};
                    const std::size_t end = pattern.find(kind, j + 2);
                    j = end == std::string_view::npos ? n : end + 2;
                } else {
                    ++j;
                }
            }
            copyTo(j + 1);
        } else if (pattern.compare(i, 3, "(?#") == 0) {
            const std::size_t close = pattern.find(')', i + 3);
            copyTo(close == std::string_view::npos ? n : close + 1);
        } else if (c == '^' || c == '$') {
            guard(std::string_view(&pattern[i], 1));
            ++i;
        } else {
            copyTo(i + 1);
        }
    }
    return out;
}

// The number of characters of UTF-8 text before byte `offset`.
Pos CharactersBefore(std::string_view utf8, std::size_t offset) {
    Pos count = 0;
    for (std::size_t i = 0; i < offset && i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) ++count;
    }
    return count;
}

std::string ErrorText(int code) {
    std::array<PCRE2_UCHAR, 256> buffer{};
    const int length = pcre2_get_error_message(code, buffer.data(), buffer.size());
    if (length < 0) return "无法编译";
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<std::size_t>(length));
}

// The byte length of the UTF-8 character that starts at `at`.
std::size_t CharacterLength(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, utf8.size() - at);
}

// How a search moves on through its subject.
enum class Stepping {
    // The document's bytes, as Boost's loop in regex.cpp: each search from
    // where the last match ended, one byte further after an empty one, and
    // none after an empty match at the very start.
    Bytes,
    // The decoded text, as Perl: after a match no empty match where it
    // ended; a search starts only between two characters, never between
    // the CR and the LF of a CR LF.
    Characters,
};

// Calls onMatch(ovector) for every match of `code` in `subject`, in order,
// the engine called on a window of places where a match may start at a
// time, so that a stop request is seen between calls. Complete, Stopped,
// or TooComplex when the engine gave up: its budget of steps, its stack or
// memory. `subject` is not empty.
template <typename OnMatch>
RegexVerdict EachMatch(const pcre2_code* code, std::string_view subject, Stepping stepping,
                       pcre2_match_data* found, pcre2_match_context* context, Progress& progress,
                       OnMatch&& onMatch) {
    const auto* data = reinterpret_cast<PCRE2_SPTR>(subject.data());
    const PCRE2_SIZE size = subject.size();
    const bool characters = stepping == Stepping::Characters;
    // The decoded text is well-formed UTF-8 by its making.
    const std::uint32_t noUtfCheck = characters ? PCRE2_NO_UTF_CHECK : 0;
    PCRE2_SIZE start = 0;
    PCRE2_SIZE window = kSearchWindow;
    std::uint32_t notEmptyHere = 0;  // by characters, after the first match
    for (;;) {
        if (progress.StopRequested()) return RegexVerdict::Stopped;
        progress.Report(static_cast<double>(start) / static_cast<double>(size));
        const bool windowed = size - start > window;
        const PCRE2_SIZE limit = start + window;
        pcre2_set_offset_limit(context, windowed ? limit : PCRE2_UNSET);
        const int rc = pcre2_match(code, data, size, start, notEmptyHere | noUtfCheck, found, context);
        if (rc == PCRE2_ERROR_NOMATCH) {
            if (!windowed) return RegexVerdict::Complete;
            // No match starts at or before the limit; go on from there (by
            // characters, from the CR when it lies inside a CR LF, where no
            // search may begin).
            start = limit;
            if (characters) {
                while (start < size && (subject[start] & 0xC0) == 0x80) ++start;
                if (subject[start - 1] == '\r' && start < size && subject[start] == '\n') --start;
            }
            window = kSearchWindow;
            continue;
        }
        if (rc == PCRE2_ERROR_MATCHLIMIT && window > 1) {
            // A budget spent over many places where a match may start, or
            // on one that is hopeless: look at fewer places at a time until
            // one alone is too much.
            window /= 16;
            continue;
        }
        if (rc < 0) return RegexVerdict::TooComplex;
        window = kSearchWindow;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(found);
        onMatch(ovector);
        if (!characters) {
            if (ovector[1] > ovector[0]) {
                start = ovector[1];
            } else if (ovector[0] == 0 || ovector[0] >= size) {
                return RegexVerdict::Complete;
            } else {
                start = ovector[0] + 1;
            }
            continue;
        }
        // \K in a lookahead could end a match before its start.
        PCRE2_SIZE next = std::max(ovector[0], ovector[1]);
        if (next <= start && notEmptyHere != 0) {
            if (start >= size) return RegexVerdict::Complete;
            next = start + CharacterLength(subject, start);  // never the same place twice
        }
        if (next >= size && ovector[0] == ovector[1]) return RegexVerdict::Complete;
        start = std::min(next, size);
        notEmptyHere = PCRE2_NOTEMPTY_ATSTART;
    }
}

}  // namespace

namespace {

// The escapes that mean the same to Boost and to PCRE2 in byte mode.
bool IsPlainEscape(char c, bool inClass) {
    if (std::string_view("tnrf").find(c) != std::string_view::npos) return true;
    if (std::string_view("dDwWsS").find(c) != std::string_view::npos) return true;
    // Punctuation only: Boost reads \< \> \` \' as assertions.
    (void)inClass;
    return std::string_view(".\\+*?()[]{}|^$-/#&~!@%,:;=\"").find(c) != std::string_view::npos;
}

bool IsRangeEnd(char c, char kind) {
    switch (kind) {
        case '0': return c >= '0' && c <= '9';
        case 'a': return c >= 'a' && c <= 'z';
        default: return c >= 'A' && c <= 'Z';
    }
}

// A bracket class at `at` of ASCII members, plain ranges (digits, lower
// case or upper case letters) and escapes; its end, or 0.
std::size_t PlainClassEnd(std::string_view p, std::size_t at) {
    std::size_t j = at + 1;
    if (j < p.size() && p[j] == '^') ++j;
    bool first = true;
    bool classEscape = false;
    bool dash = false;
    for (; j < p.size(); first = false) {
        const auto c = static_cast<unsigned char>(p[j]);
        if (c == ']' && !first) break;
        if (c >= 0x80 || c == '[' || c < 0x20) return 0;
        if (c == '\\') {
            if (j + 1 >= p.size() || !IsPlainEscape(p[j + 1], true)) return 0;
            classEscape |= std::string_view("dDwWsS").find(p[j + 1]) != std::string_view::npos;
            j += 2;
            continue;
        }
        if (c == '-') {
            dash = true;
            // A range: both ends of one kind; a '-' first or last is itself.
            if (!first && j + 1 < p.size() && p[j + 1] != ']') {
                const char low = p[j - 1];
                const char high = p[j + 1];
                const char kind = low >= '0' && low <= '9' ? '0' : low >= 'a' && low <= 'z' ? 'a' : 'A';
                if (!IsRangeEnd(low, kind) || !IsRangeEnd(high, kind) || p[j - 2] == '\\') return 0;
                j += 2;
                continue;
            }
        }
        ++j;
    }
    if (j >= p.size()) return 0;
    // Whether '-' beside a class escape is a range differs between them.
    if (dash && classEscape) return 0;
    return j + 1;
}

}  // namespace

bool IsPlainBytePattern(std::string_view p) {
    if (p.empty()) return false;
    struct Group {
        bool risky = false;  // repeats or alternates somewhere inside
    };
    std::vector<Group> groups(1);
    enum class Last { None, Atom, Group } last = Last::None;
    bool lastGroupRisky = false;
    int unbounded = 0;
    std::size_t i = 0;
    while (i < p.size()) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80) {
            last = Last::Atom;
            ++i;
            continue;
        }
        switch (c) {
            case '\\':
                if (i + 1 >= p.size() || !IsPlainEscape(p[i + 1], false)) return false;
                last = Last::Atom;
                i += 2;
                continue;
            case '[': {
                const std::size_t end = PlainClassEnd(p, i);
                if (end == 0) return false;
                last = Last::Atom;
                i = end;
                continue;
            }
            case '(':
                if (i + 1 < p.size() && p[i + 1] == '?') {
                    if (i + 2 >= p.size() || p[i + 2] != ':') return false;
                    i += 3;
                } else {
                    ++i;
                }
                groups.push_back({});
                last = Last::None;
                continue;
            case ')': {
                if (groups.size() < 2) return false;
                lastGroupRisky = groups.back().risky;
                groups.pop_back();
                groups.back().risky |= lastGroupRisky;
                last = Last::Group;
                ++i;
                continue;
            }
            case '|':
                groups.back().risky = true;
                last = Last::None;
                ++i;
                continue;
            case '*':
            case '+':
            case '?':
            case '{': {
                if (last == Last::None) return false;
                if (last == Last::Group && lastGroupRisky) return false;
                bool open = c == '*' || c == '+';
                if (c == '{') {
                    // {n}, {n,} or {n,m}, numbers of at most three digits.
                    std::size_t j = i + 1;
                    const auto digits = [&] {
                        const std::size_t from = j;
                        while (j < p.size() && p[j] >= '0' && p[j] <= '9') ++j;
                        return j - from;
                    };
                    const std::size_t low = digits();
                    if (low == 0 || low > 3 || j >= p.size()) return false;
                    if (p[j] == ',') {
                        ++j;
                        const std::size_t high = digits();
                        if (high > 3) return false;
                        open = high == 0;
                    }
                    if (j >= p.size() || p[j] != '}') return false;
                    i = j + 1;
                } else {
                    ++i;
                }
                if (i < p.size() && p[i] == '+') return false;  // possessive
                if (i < p.size() && p[i] == '?') ++i;           // lazy
                if (open && ++unbounded > 1) return false;
                groups.back().risky = true;
                last = Last::None;
                continue;
            }
            case '^':
            case '$':
            case ']':
            case '}':
                return false;
            default:
                if (c < 0x20 && c != '\t' && c != '\r' && c != '\n') return false;
                last = Last::Atom;
                ++i;
                continue;
        }
    }
    return groups.size() == 1;
}

RegexRun PlainByteSearchEach(std::string_view pattern, bool matchCase, std::string_view text,
                             const std::function<void(const RegexMatch&)>& visit,
                             Progress& progress) {
    RegexRun run;
    std::uint32_t flags = PCRE2_DOTALL | PCRE2_USE_OFFSET_LIMIT;
    if (!matchCase) flags |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                     flags, &error, &errorOffset, nullptr);
    if (!code) {
        // Boost took it; a plain pattern PCRE2 refuses is one Boost must run.
        return BoostSearchEach(pattern, matchCase, text, visit, progress);
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
    pcre2_match_data* found = pcre2_match_data_create_from_pattern(code, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    const auto release = [&] {
        pcre2_match_context_free(context);
        pcre2_match_data_free(found);
        pcre2_code_free(code);
    };
    if (!found || !context) {
        release();
        return {RegexVerdict::TooComplex, {}, -1};
    }
    if (text.empty()) {
        release();
        return run;
    }
    std::uint32_t groupCount = 0;
    pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &groupCount);
    RegexMatch match;
    match.groups.resize(groupCount + 1);
    const RegexVerdict verdict =
        EachMatch(code, text, Stepping::Bytes, found, context, progress, [&](const PCRE2_SIZE* ovector) {
            for (std::size_t g = 0; g < match.groups.size(); ++g) {
                RegexGroup& group = match.groups[g];
                group.matched = ovector[2 * g] != PCRE2_UNSET;
                group.offset = group.matched ? static_cast<Pos>(ovector[2 * g]) : 0;
                group.length = group.matched ? static_cast<Pos>(ovector[2 * g + 1] - ovector[2 * g]) : 0;
            }
            visit(match);
        });
    release();
    if (verdict != RegexVerdict::Complete) return {verdict, {}, -1};
    return run;
}

struct CharPattern::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

CharPattern::CharPattern(std::unique_ptr<Code> code) : m_code(std::move(code)) {}
CharPattern::~CharPattern() = default;

std::unique_ptr<CharPattern> CharPattern::Compile(std::string_view pattern, bool matchCase,
                                                  RegexRun& run) {
    run = RegexRun{};
    if (pattern.empty()) {
        run.verdict = RegexVerdict::Invalid;
        run.reason = "表达式为空";
        run.position = 0;
        return nullptr;
    }
    // A byte pair that is no character decodes to a private code point of
    // its own, so such bytes in the pattern match the same bytes in the text.
    const std::string typed = DecodeAnsi(pattern);
    const std::string guarded = GuardLineAnchors(typed);
    // \C would match one byte of a character and cut it in two.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_DOTALL |
                          PCRE2_NEVER_BACKSLASH_C | PCRE2_USE_OFFSET_LIMIT | PCRE2_NO_UTF_CHECK;
    if (!matchCase) flags |= PCRE2_CASELESS;
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    if (!context) {
        run.verdict = RegexVerdict::TooComplex;
        return nullptr;
    }
    pcre2_set_newline(context, PCRE2_NEWLINE_ANYCRLF);
    const auto compile = [&](const std::string& text, int& error, PCRE2_SIZE& offset) {
        return pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), flags, &error,
                             &offset, context);
    };
    int error = 0;
    PCRE2_SIZE offset = 0;
    auto code = std::make_unique<Code>();
    code->code = compile(guarded, error, offset);
    if (!code->code) {
        // Compiled again as typed, so that the position the user is told is
        // one in what they typed, counted in characters.
        int typedError = 0;
        PCRE2_SIZE typedOffset = 0;
        pcre2_code* again = compile(typed, typedError, typedOffset);
        pcre2_compile_context_free(context);
        if (again) {
            pcre2_code_free(again);
            run.verdict = RegexVerdict::Invalid;
            run.reason = ErrorText(error);
            return nullptr;
        }
        if (typedError == PCRE2_ERROR_HEAP_FAILED) {
            run.verdict = RegexVerdict::TooComplex;
            return nullptr;
        }
        run.verdict = RegexVerdict::Invalid;
        run.reason = ErrorText(typedError);
        run.position = CharactersBefore(typed, typedOffset);
        return nullptr;
    }
    pcre2_compile_context_free(context);
    // Without the compiled machine code the interpreter does the same work,
    // only slower.
    pcre2_jit_compile(code->code, PCRE2_JIT_COMPLETE);
    return std::unique_ptr<CharPattern>(new CharPattern(std::move(code)));
}

int CharPattern::GroupCount() const {
    std::uint32_t count = 0;
    pcre2_pattern_info(m_code->code, PCRE2_INFO_CAPTURECOUNT, &count);
    return static_cast<int>(count);
}

bool CharPattern::ReadReplacement(std::string_view replacement, ReplacementPieces& pieces,
                                  RegexRun& run) const {
    pieces.clear();
    const int groups = GroupCount();
    const std::size_t n = replacement.size();
    const auto literal = [&](std::string_view bytes) {
        if (pieces.empty() || !pieces.back().groups.empty()) pieces.push_back({});
        pieces.back().literal.append(bytes);
    };
    const auto refuse = [&](std::string_view reference, const char* why) {
        run.verdict = RegexVerdict::Invalid;
        run.reason = "替换为中的“" + DecodeAnsi(reference) + "”" + why;
        run.position = -1;
        return false;
    };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    while (i < n) {
        const auto c = static_cast<unsigned char>(replacement[i]);
        if (c >= 0x80) {
            // A trail byte may look like '{' or '}', never like '$'.
            literal(replacement.substr(i, 2));
            i += 2;
            continue;
        }
        if (c != '$' || i + 1 >= n) {
            literal(replacement.substr(i, 1));
            ++i;
            continue;
        }
        const char next = replacement[i + 1];
        if (next == '$') {
            literal("$");
            i += 2;
        } else if (next == '&') {
            pieces.push_back({{}, {0}});
            i += 2;
        } else if (isDigit(next)) {
            int number = next - '0';
            std::size_t used = 2;
            if (i + 2 < n && isDigit(replacement[i + 2])) {
                const int two = number * 10 + (replacement[i + 2] - '0');
                if (two <= groups) {
                    number = two;
                    used = 3;
                }
            }
            if (number > groups) return refuse(replacement.substr(i, used), "没有对应的组");
            pieces.push_back({{}, {number}});
            i += used;
        } else if (next == '{') {
            std::size_t j = i + 2;
            while (j < n && replacement[j] != '}') {
                j += static_cast<unsigned char>(replacement[j]) >= 0x80 ? 2 : 1;
            }
            if (j >= n) return refuse(replacement.substr(i), "少了“}”");
            const std::string_view name = replacement.substr(i + 2, j - i - 2);
            const std::string_view reference = replacement.substr(i, j + 1 - i);
            std::vector<int> numbers;
            if (!name.empty() && name.size() <= 5 && std::all_of(name.begin(), name.end(), isDigit)) {
                const int number = std::stoi(std::string(name));
                if (number > groups) return refuse(reference, "没有对应的组");
                numbers.push_back(number);
            } else {
                // Every group of that name, for patterns that allow a name
                // twice (?J): the first of them that took part counts.
                const std::string utf8 = DecodeAnsi(name);
                PCRE2_SPTR first = nullptr;
                PCRE2_SPTR last = nullptr;
                const int size = pcre2_substring_nametable_scan(
                    m_code->code, reinterpret_cast<PCRE2_SPTR>(utf8.c_str()), &first, &last);
                if (size <= 0 || name.empty()) return refuse(reference, "没有对应的组");
                for (PCRE2_SPTR entry = first; entry <= last; entry += size) {
                    numbers.push_back(entry[0] << 8 | entry[1]);
                }
            }
            pieces.push_back({{}, std::move(numbers)});
            i = j + 1;
        } else {
            literal("$");
            ++i;
        }
    }
    return true;
}

RegexRun CharPattern::SearchEach(std::string_view text,
                                 const std::function<void(const RegexMatch&)>& visit,
                                 Progress& progress) const {
    RegexRun run;
    if (text.empty()) return run;
    DecodedAnsi decoded(text);
    const std::string& subject = decoded.Utf8();

    pcre2_match_data* found = pcre2_match_data_create_from_pattern(m_code->code, nullptr);
    pcre2_match_context* context = pcre2_match_context_create(nullptr);
    pcre2_jit_stack* stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMost, nullptr);
    const auto release = [&] {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(found);
    };
    if (!found || !context || !stack) {
        release();
        return {RegexVerdict::TooComplex, {}, -1};
    }
    pcre2_jit_stack_assign(context, nullptr, stack);

    RegexMatch match;
    match.groups.resize(static_cast<std::size_t>(GroupCount()) + 1);
    // The group bounds of one match, sorted so that the mapping to bytes
    // walks forward.
    std::vector<std::pair<PCRE2_SIZE, Pos*>> bounds;
    const RegexVerdict verdict = EachMatch(
        m_code->code, subject, Stepping::Characters, found, context, progress, [&](const PCRE2_SIZE* ovector) {
            bounds.clear();
            for (std::size_t g = 0; g < match.groups.size(); ++g) {
                RegexGroup& group = match.groups[g];
                const PCRE2_SIZE from = ovector[2 * g];
                const PCRE2_SIZE to = ovector[2 * g + 1];
                group.matched = from != PCRE2_UNSET;
                group.offset = 0;
                group.length = 0;
                if (!group.matched) continue;
                // \K in a lookahead could end a match before its start.
                bounds.emplace_back(std::min(from, to), &group.offset);
                bounds.emplace_back(std::max(from, to), &group.length);
            }
            std::sort(bounds.begin(), bounds.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& [at, slot] : bounds) *slot = decoded.ToAnsi(static_cast<Pos>(at));
            for (RegexGroup& group : match.groups) {
                if (group.matched) group.length -= group.offset;  // it held the end
            }
            visit(match);
        });
    release();
    if (verdict != RegexVerdict::Complete) return {verdict, {}, -1};
    return run;
}

}  // namespace scribbet
