#include "reshape/time_tools.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "core/clock.h"
#include "search/regex.h"

namespace scribbet {

namespace {

constexpr char kHour[] = "\xCA\xB1";    // 时
constexpr char kMinute[] = "\xB7\xD6";  // 分
constexpr char kSecond[] = "\xC3\xEB";  // 秒
constexpr Pos kSecondSize = 2;

constexpr char kDurationPattern[] =
    "([0-9]{1,2})\xCA\xB1([0-9]{1,2})\xB7\xD6([0-9]{1,2})\xC3\xEB";  // h时m分s秒
// Only from the first digit of a run: tried at every digit of a long run
// that no 秒 ends, the search would cost the square of the run's length and
// the engine would give up.
constexpr char kSecondsPattern[] = "(?<![0-9])[0-9]+\xC3\xEB";  // digits秒

[[nodiscard]] bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The character starts of a text, found by walking forwards; positions must
// be asked in increasing order, which keeps the whole walk linear. The regex
// engine sees bytes, and a digit byte can be the trail byte of a character.
class CharacterStarts {
public:
    explicit CharacterStarts(std::string_view text) : m_text(text) {}

    [[nodiscard]] bool IsStart(Pos position) {
        while (m_next < position) {
            m_next += IsLeadByte(m_text[static_cast<std::size_t>(m_next)]) ? 2 : 1;
        }
        return m_next == position;
    }
    // Whether the character that ends just before position is a digit.
    [[nodiscard]] bool DigitBefore(Pos position) {
        return position > 0 && IsStart(position - 1) &&
               IsDigit(m_text[static_cast<std::size_t>(position - 1)]);
    }

private:
    std::string_view m_text;
    Pos m_next = 0;
};

// Rewrites each match of pattern in place: convert gets the text, the first
// byte of the match that begins a character and the match, and appends the
// new text to out or returns false to keep the match as it is. No text when
// the engine did not finish: a half-converted text would pass for a whole.
template <typename Convert>
RegexEdit ConvertMatches(std::string_view text, const char* pattern, Convert convert,
                         Progress& progress) {
    RegexEdit edit;
    AnsiText out;
    out.reserve(text.size() + text.size() / 8);
    CharacterStarts starts(text);
    std::size_t done = 0;
    AnsiText converted;
    edit.run = RegexSearchEach(pattern, true, text, [&](const RegexMatch& match) {
        const RegexGroup& whole = match.groups[0];
        const bool digitBefore = starts.DigitBefore(whole.offset);
        // A match that begins on a trail byte begins a character later.
        const Pos first = starts.IsStart(whole.offset) ? whole.offset : whole.offset + 1;
        converted.clear();
        if (digitBefore || !convert(text, first, match, converted)) return;
        out.append(text.substr(done, static_cast<std::size_t>(first) - done));
        out.append(converted);
        done = static_cast<std::size_t>(whole.offset + whole.length);
    }, progress);
    if (!edit.run.Complete()) return edit;
    out.append(text.substr(done));
    edit.text = std::move(out);
    return edit;
}

// The command's one write, or nothing at all when the engine did not finish.
RegexRun WriteConverted(Document& document, RegexEdit edit) {
    if (edit.text) document.SetText(*edit.text);
    return edit.run;
}

[[nodiscard]] std::string_view Piece(std::string_view text, Pos from, Pos to) {
    return text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from));
}

[[nodiscard]] std::int64_t GroupNumber(std::string_view text, const RegexGroup& group) {
    return TextToInt(Piece(text, group.offset, group.offset + group.length));
}

bool AppendSeconds(std::string_view text, Pos first, const RegexMatch& match, AnsiText& out) {
    const RegexGroup& hours = match.groups[1];
    const Pos hoursEnd = hours.offset + hours.length;
    if (first >= hoursEnd) return false;  // its only digit was a trail byte
    const std::int64_t seconds = TextToInt(Piece(text, first, hoursEnd)) * std::int64_t{3600} +
                                 GroupNumber(text, match.groups[2]) * 60 +
                                 GroupNumber(text, match.groups[3]);
    out.append(IntToText(seconds));
    out.append(kSecond);
    return true;
}

bool AppendDuration(std::string_view text, Pos first, const RegexMatch& match, AnsiText& out) {
    const Pos digitsEnd = match.groups[0].offset + match.groups[0].length - kSecondSize;
    if (first >= digitsEnd) return false;  // a 秒 without a number
    // Counted in 64 bits: a count of seconds beyond 32 bits is still a
    // duration, never wrapped into another one. Digits too many even for
    // that are no duration and stay as they stand.
    const std::optional<std::int64_t> seconds =
        TextToIntWithin(Piece(text, first, digitsEnd), 0, std::numeric_limits<std::int64_t>::max());
    if (!seconds) return false;
    out.append(IntToText(*seconds / 3600));
    out.append(kHour);
    out.append(IntToText(*seconds % 3600 / 60));
    out.append(kMinute);
    out.append(IntToText(*seconds % 60));
    out.append(kSecond);
    return true;
}

}  // namespace

RegexEdit DurationsToSeconds(std::string_view text, Progress& progress) {
    return ConvertMatches(text, kDurationPattern, AppendSeconds, progress);
}

RegexEdit DurationsToSeconds(std::string_view text) {
    NoProgress never;
    return DurationsToSeconds(text, never);
}

RegexEdit SecondsToDurations(std::string_view text, Progress& progress) {
    return ConvertMatches(text, kSecondsPattern, AppendDuration, progress);
}

RegexEdit SecondsToDurations(std::string_view text) {
    NoProgress never;
    return SecondsToDurations(text, never);
}

RegexRun ConvertDurationsToSeconds(Document& document) {
    return WriteConverted(document, DurationsToSeconds(document.GetText()));
}

RegexRun ConvertSecondsToDurations(Document& document) {
    return WriteConverted(document, SecondsToDurations(document.GetText()));
}

void InsertTime(Document& document, const Clock& clock) {
    document.AppendText(DateTimeToText(CurrentDateTime(clock)));
}

}  // namespace scribbet
