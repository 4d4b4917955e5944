/*
 * Finds a run of bytes in a buffer, either forward from an offset or backward before a limit,
 * optionally matching ASCII letters in either case. Both directions first filter candidate starts
 * by the sought text's first and last bytes (Anchors), sixteen starts at a time with SSE2 when it
 * is available. Each candidate is then confirmed by a full comparison in MatchesAt. Scalar loops
 * cover the starts left over. Without SSE2, the forward search jumps between hits of memchr when
 * the first byte needs no folding.
 */
#include "core/byte_search.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define SCRIBBET_BYTE_SEARCH_SSE2 1
#else
#define SCRIBBET_BYTE_SEARCH_SSE2 0
#endif

namespace scribbet {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

[[nodiscard]] char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

[[nodiscard]] bool IsLetter(char c) {
    // Setting the case bit maps 'A'..'Z' onto 'a'..'z' and leaves 'a'..'z' as they are, so one
    // range test covers both cases.
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'z';
}

// Whether `sought` stands at `at`.
[[nodiscard]] bool MatchesAt(const char* at, std::string_view sought, bool ignoreCase) {
    if (!ignoreCase) return std::memcmp(at, sought.data(), sought.size()) == 0;
    for (std::size_t i = 0; i < sought.size(); ++i) {
        if (Fold(at[i]) != Fold(sought[i])) return false;
    }
    return true;
}

// The first and the last byte of the sought text are looked for together,
// which rules out nearly every place at once; a letter is compared with
// its case bit set when case is ignored.
struct Anchors {
    Anchors(std::string_view sought, bool ignoreCase)
        : first(sought.front()), last(sought.back()),
          foldFirst(ignoreCase && IsLetter(first)), foldLast(ignoreCase && IsLetter(last)) {
        // Only letters are folded: setting the case bit of a non-letter such as '@' would make it
        // equal a different byte.
        if (foldFirst) first = static_cast<char>(first | 0x20);
        if (foldLast) last = static_cast<char>(last | 0x20);
    }
    [[nodiscard]] bool Fit(const char* at, std::size_t lastOffset) const {
        const char a = foldFirst ? static_cast<char>(at[0] | 0x20) : at[0];
        // lastOffset is the sought size minus one, so this byte is where the last byte of a match
        // starting at `at` would stand.
        const char b = foldLast ? static_cast<char>(at[lastOffset] | 0x20) : at[lastOffset];
        return a == first && b == last;
    }
    char first;
    char last;
    bool foldFirst;
    bool foldLast;
};

#if SCRIBBET_BYTE_SEARCH_SSE2
constexpr std::size_t kBlock = 16;

// Which of the 16 places from `at` on hold both anchors, one bit each.
[[nodiscard]] unsigned BlockMask(const char* at, std::size_t lastOffset, const Anchors& anchors,
                                 __m128i first, __m128i last) {
    const __m128i caseBit = _mm_set1_epi8(0x20);
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Lane i of this second load holds the byte that would end a match starting at at + i.
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + lastOffset));
    if (anchors.foldFirst) a = _mm_or_si128(a, caseBit);
    if (anchors.foldLast) b = _mm_or_si128(b, caseBit);
    const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last));
    return static_cast<unsigned>(_mm_movemask_epi8(both));
}
#endif

}  // namespace

std::size_t FindBytesForward(std::string_view text, std::string_view sought, std::size_t from,
                             bool ignoreCase) {
    const std::size_t n = sought.size();
    // The size check comes first, so text.size() - n cannot underflow. For example, with text 10
    // and sought 3, starts 0..7 are tried and from 8 gives npos.
    if (n == 0 || n > text.size() || from > text.size() - n) return kNone;
    const Anchors anchors(sought, ignoreCase);
    const char* data = text.data();
    const std::size_t lastStart = text.size() - n;  // the last place it could start
    std::size_t at = from;
#if SCRIBBET_BYTE_SEARCH_SSE2
    const __m128i first = _mm_set1_epi8(anchors.first);
    const __m128i last = _mm_set1_epi8(anchors.last);
    // A block runs only while all sixteen starts are at most lastStart, so the far load ends at or
    // before the last byte. With text 20 and n 4, lastStart is 16: the block covers 0..15, and 16
    // is left to the scalar loop.
    for (; at <= lastStart && lastStart - at >= kBlock - 1; at += kBlock) {
        unsigned mask = BlockMask(data + at, n - 1, anchors, first, last);
        // Bits are taken low to high, so the earliest match wins.
        for (std::size_t bit = 0; mask != 0; ++bit, mask >>= 1) {
            if ((mask & 1) != 0 && MatchesAt(data + at + bit, sought, ignoreCase)) return at + bit;
        }
    }
#else
    // Without vector compares memchr finds the first byte where it needs
    // no folding.
    if (!anchors.foldFirst) {
        while (at <= lastStart) {
            const void* hit = std::memchr(data + at, sought.front(), lastStart - at + 1);
            if (hit == nullptr) return kNone;
            at = static_cast<std::size_t>(static_cast<const char*>(hit) - data);
            if (MatchesAt(data + at, sought, ignoreCase)) return at;
            ++at;
        }
        return kNone;
    }
#endif
    // Handles the fewer than sixteen starts left after the blocks, or every start when no vector
    // path ran.
    for (; at <= lastStart; ++at) {
        if (anchors.Fit(data + at, n - 1) && MatchesAt(data + at, sought, ignoreCase)) return at;
    }
    return kNone;
}

std::size_t FindBytesBackward(std::string_view text, std::string_view sought, std::size_t before,
                              bool ignoreCase) {
    const std::size_t n = sought.size();
    before = std::min(before, text.size());
    // Comparing n with before, rather than subtracting, keeps before - n + 1 from underflowing.
    // For example, before 10 and n 3 give starts 0..7, so end is 8.
    if (n == 0 || n > before) return kNone;
    const Anchors anchors(sought, ignoreCase);
    const char* data = text.data();
    // Places from `end` down are tried; `end` is one past the next to try.
    std::size_t end = before - n + 1;
#if SCRIBBET_BYTE_SEARCH_SSE2
    const __m128i first = _mm_set1_epi8(anchors.first);
    const __m128i last = _mm_set1_epi8(anchors.last);
    // The far load of the block at end - 16 ends at before - 1, inside the text.
    for (; end >= kBlock; end -= kBlock) {
        const std::size_t at = end - kBlock;
        const unsigned mask = BlockMask(data + at, n - 1, anchors, first, last);
        // Bits are taken high to low, so the latest match in the block wins.
        for (std::size_t bit = kBlock; mask != 0 && bit-- > 0;) {
            if ((mask >> bit & 1) != 0 && MatchesAt(data + at + bit, sought, ignoreCase)) return at + bit;
        }
    }
#endif
    // The test comes before the decrement, so starts end - 1 down to 0 are tried.
    while (end-- > 0) {
        if (anchors.Fit(data + end, n - 1) && MatchesAt(data + end, sought, ignoreCase)) return end;
    }
    return kNone;
}

}  // namespace scribbet
