#include "generate/accounts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace scribbet {
namespace {

// A length counted in 64 bits, so that the length minus the letter cannot
// overflow, as a count for RandomString: 0 or less gives the empty text.
int DrawCount(std::int64_t length) {
    return static_cast<int>(std::clamp<std::int64_t>(length, 0, INT32_MAX));
}

// The letter, then the rest: two statements, as the two operands of a `+`
// may be drawn in either order and the draws reseed the one source.
AnsiText LetterThenRest(RandomSource& source, std::int64_t length) {
    AnsiText text = RandomString(source, 1, RandomKind::Letters);
    text += RandomString(source, DrawCount(length - 1), RandomKind::Mixed);
    return text;
}

AnsiText DrawColumn(RandomSource& source, const ColumnRule& rule) {
    switch (rule.choice) {
        case LengthChoice::FixedContent:
            return rule.content;
        case LengthChoice::Fixed:
            if (!rule.firstNotDigit) return RandomString(source, rule.fixedLength, RandomKind::Mixed);
            return LetterThenRest(source, rule.fixedLength);
        case LengthChoice::Range:
            if (!rule.firstNotDigit) {
                const int length = source.NextInRange(rule.shortest, rule.longest);
                return RandomString(source, length, RandomKind::Mixed);
            }
            // The letter comes first, so the length is drawn after its reseed.
            AnsiText text = RandomString(source, 1, RandomKind::Letters);
            const int length = source.NextInRange(rule.shortest, rule.longest);
            text += RandomString(source, DrawCount(std::int64_t{length} - 1), RandomKind::Mixed);
            return text;
    }
    return {};
}

// The longest text a column can draw.
std::int64_t LongestDraw(const ColumnRule& rule) {
    std::int64_t length = 0;
    switch (rule.choice) {
        case LengthChoice::FixedContent:
            return static_cast<std::int64_t>(rule.content.size());
        case LengthChoice::Fixed:
            length = rule.fixedLength;
            break;
        case LengthChoice::Range: {
            // NextInRange: negative bounds count as 0, and a raw value of at
            // most 32767 reaches no further than the shortest + 32767.
            const std::int64_t a = std::max(rule.shortest, 0);
            const std::int64_t b = std::max(rule.longest, 0);
            length = std::min(std::max(a, b), std::min(a, b) + 32767);
            break;
        }
    }
    return std::max<std::int64_t>(length, rule.firstNotDigit ? 1 : 0);
}

}  // namespace

std::optional<AnsiText> GenerateAccounts(RandomSource& source, const AccountOptions& options,
                                         Pos limit) {
    const std::int64_t separator = static_cast<std::int64_t>(std::strlen(kAccountSeparator));
    const std::int64_t longestLine =
        LongestDraw(options.account) + separator + LongestDraw(options.password) + 2;
    if (options.count > 0 && options.count > limit / longestLine) return std::nullopt;

    source.Reseed();
    if (options.count <= 0) return AnsiText();
    const auto count = static_cast<std::size_t>(options.count);
    // Every account is drawn before the first password. They wait in one
    // text with their lengths beside it: a string apiece would cost more
    // than the list itself when the accounts are short.
    AnsiText accounts;
    std::vector<std::uint32_t> lengths;
    lengths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const AnsiText account = DrawColumn(source, options.account);
        accounts += account;
        lengths.push_back(static_cast<std::uint32_t>(account.size()));
    }
    AnsiText text;
    // A guess for drawn passwords, never past what the check above allowed.
    const std::uint64_t guess = accounts.size() + count * static_cast<std::uint64_t>(separator + 2 + 16);
    text.reserve(static_cast<std::size_t>(
        std::min(guess, count * static_cast<std::uint64_t>(longestLine))));
    std::size_t at = 0;
    for (const std::uint32_t length : lengths) {
        text.append(accounts, at, length);
        at += length;
        text += kAccountSeparator;
        text += DrawColumn(source, options.password);
        text += "\r\n";
    }
    return text;
}

}  // namespace scribbet
