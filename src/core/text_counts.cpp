#include "core/text_counts.h"

#include <unicode/uchar.h>

#include <optional>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define SCRIBBET_TEXT_COUNTS_SSE2 1
#else
#define SCRIBBET_TEXT_COUNTS_SSE2 0
#endif

namespace scribbet {

bool IsHanzi(char32_t c) {
    // The basic block and Extension A are assigned in full: the status bar
    // counts every keystroke's document, so the common case asks ICU nothing.
    if (c >= 0x4E00 && c <= 0x9FFF) return true;
    if (c >= 0x3400 && c <= 0x4DBF) return true;
    if (c == 0x3007) return true;
    if (c < 0xF900) return false;
    const auto code = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(code, UCHAR_UNIFIED_IDEOGRAPH)) return true;
    // Compatibility ideographs are ideographic but not unified; the blocks
    // also hold unassigned code points, which ICU calls no ideograph.
    const bool compatibility = (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
    return compatibility && u_hasBinaryProperty(code, UCHAR_IDEOGRAPHIC);
}

DocumentCounts CountByCharacters(std::string_view utf8) {
    DocumentCounts counts;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        ++counts.characters;
        if (lead < 0x80) {
            ++counts.utf16Units;
            if (lead == '\r' || lead == '\n') {
                ++counts.lineEndChars;
                if (lead == '\r' && i + 1 < size && bytes[i + 1] == '\n') {
                    // CR LF: two characters, one line end.
                    ++counts.characters;
                    ++counts.utf16Units;
                    ++counts.lineEndChars;
                    ++counts.crLfs;
                    ++i;
                } else if (lead == '\n') {
                    ++counts.lineFeeds;
                }
                ++counts.lineEnds;
            }
            ++i;
            continue;
        }
        // Most of a Chinese text: a whole three-byte sequence, decided
        // without the general walk below.
        if (lead >= 0xE0 && lead < 0xF0 && i + 2 < size && (bytes[i + 1] & 0xC0) == 0x80 &&
            (bytes[i + 2] & 0xC0) == 0x80) {
            const char32_t code = (char32_t(lead & 0x0F) << 12) | (char32_t(bytes[i + 1] & 0x3F) << 6) |
                                  char32_t(bytes[i + 2] & 0x3F);
            ++counts.utf16Units;
            // Above the compatibility ideographs the plane holds no 汉字,
            // only forms such as the full-width comma, common in Chinese.
            if ((code >= 0x4E00 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF && IsHanzi(code)) ||
                (code >= 0x3400 && code <= 0x4DBF) || code == 0x3007) {
                ++counts.hanzi;
            }
            i += 3;
            continue;
        }
        int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = lead & (length == 4 ? 0x07 : length == 3 ? 0x0F : 0x1F);
        int taken = 1;
        while (taken < length && i + taken < size && (bytes[i + taken] & 0xC0) == 0x80) {
            code = (code << 6) | (bytes[i + taken] & 0x3F);
            ++taken;
        }
        if (taken < length) length = 1;  // a broken sequence: its lead byte alone
        counts.utf16Units += length == 4 ? 2 : 1;
        if (length >= 3 && IsHanzi(code)) ++counts.hanzi;
        i += static_cast<std::size_t>(length);
    }
    return counts;
}

namespace {

[[nodiscard]] bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Whether the byte at `at` is a continuation byte where the walk expects one:
// after a lead of two or more bytes, the second after one of three or more,
// the third after one of four. Bytes before the text are none.
[[nodiscard]] bool ExpectsContinuation(const unsigned char* bytes, std::size_t at) {
    return (at >= 1 && bytes[at - 1] >= 0xC0) || (at >= 2 && bytes[at - 2] >= 0xE0) ||
           (at >= 3 && bytes[at - 3] >= 0xF0);
}

// The 汉字 of the rare sequences that the byte tests below leave open: the
// compatibility ideographs (EF A4..AB) and four-byte sequences.
[[nodiscard]] bool IsRareHanzi(const unsigned char* p) {
    if (p[0] >= 0xF0) {
        const char32_t code = (char32_t(p[0] & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                              (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
        return IsHanzi(code);
    }
    const char32_t code = (char32_t(p[0] & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | char32_t(p[2] & 0x3F);
    return IsHanzi(code);
}

// Counts the byte at `at` of text whose sequences are whole (checked apart):
// each byte that is no continuation starts a character, and a lead byte with
// the byte or two after it tells whether the character is a 汉字 (E3 90.. and
// E4 except E4 B7: Extension A and the basic block; E5..E9: the basic block;
// E3 80 87: 〇).
void CountByte(const unsigned char* bytes, std::size_t size, std::size_t at, DocumentCounts& counts) {
    const unsigned char b = bytes[at];
    if (IsContinuation(b)) return;
    ++counts.characters;
    ++counts.utf16Units;
    if (b < 0x80) {
        if (b == '\r' || b == '\n') {
            ++counts.lineEndChars;
            ++counts.lineEnds;
            if (b == '\n') ++counts.lineFeeds;
            if (b == '\r' && at + 1 < size && bytes[at + 1] == '\n') {
                // The LF is counted as a lone one too: CR LF is one line end.
                --counts.lineEnds;
                --counts.lineFeeds;
                ++counts.crLfs;
            }
        }
        return;
    }
    if (b >= 0xF0) ++counts.utf16Units;
    const unsigned char next = bytes[at + 1];
    if ((b >= 0xE5 && b <= 0xE9) || (b == 0xE4 && next != 0xB7) || (b == 0xE3 && next >= 0x90) ||
        (b == 0xE3 && next == 0x80 && bytes[at + 2] == 0x87)) {
        ++counts.hanzi;
    } else if ((b == 0xEF && next >= 0xA4 && next <= 0xAB) || b >= 0xF0) {
        if (IsRareHanzi(bytes + at)) ++counts.hanzi;
    }
}

#if SCRIBBET_TEXT_COUNTS_SSE2
[[nodiscard]] int Ones(unsigned mask) {
    mask = mask - ((mask >> 1) & 0x5555u);
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return static_cast<int>((mask + (mask >> 8)) & 0x1Fu);
}

[[nodiscard]] __m128i Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Bytes from `low` to `high`, unsigned.
[[nodiscard]] __m128i InRange(__m128i x, unsigned char low, unsigned char high) {
    const __m128i clamped = _mm_max_epu8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(high))),
                                         _mm_set1_epi8(static_cast<char>(low)));
    return _mm_cmpeq_epi8(clamped, x);
}

[[nodiscard]] __m128i Is(__m128i x, unsigned char value) {
    return _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(value)));
}

[[nodiscard]] unsigned Mask(__m128i x) { return static_cast<unsigned>(_mm_movemask_epi8(x)); }
#endif

// The figures of text whose sequences are all whole, as CountByCharacters gives
// them, sixteen bytes at a time; nothing when a sequence is broken.
std::optional<DocumentCounts> CountWholeSequences(std::string_view utf8) {
    DocumentCounts counts;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    // The last sequence must end in the text, and each byte must be a
    // continuation exactly where one is expected.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char b = bytes[size - back];
        if ((back == 1 && b >= 0xC0) || (back == 2 && b >= 0xE0) || (back == 3 && b >= 0xF0)) return std::nullopt;
    }
    std::size_t at = 0;
    const auto single = [&](std::size_t place) {
        if (IsContinuation(bytes[place]) != ExpectsContinuation(bytes, place)) return false;
        CountByte(bytes, size, place, counts);
        return true;
    };
#if SCRIBBET_TEXT_COUNTS_SSE2
    for (; at < 3 && at < size; ++at) {
        if (!single(at)) return std::nullopt;
    }
    // Each block reads three bytes before it and three after it.
    for (; at + 16 + 3 <= size; at += 16) {
        const unsigned char* p = bytes + at;
        const __m128i here = Load(p);
        const __m128i next = Load(p + 1);
        const __m128i second = Load(p + 2);
        const unsigned continuation = Mask(InRange(here, 0x80, 0xBF));
        const unsigned expected = Mask(_mm_or_si128(
            _mm_or_si128(InRange(Load(p - 1), 0xC0, 0xFF), InRange(Load(p - 2), 0xE0, 0xFF)),
            InRange(Load(p - 3), 0xF0, 0xFF)));
        if (continuation != expected) return std::nullopt;
        const int starts = 16 - Ones(continuation);
        const unsigned fourBytes = Mask(InRange(here, 0xF0, 0xFF));
        const unsigned cr = Mask(Is(here, '\r'));
        const unsigned lf = Mask(Is(here, '\n'));
        const unsigned crLf = cr & Mask(Is(next, '\n'));
        const __m128i e3 = Is(here, 0xE3);
        const __m128i hanzi = _mm_or_si128(
            _mm_or_si128(InRange(here, 0xE5, 0xE9), _mm_andnot_si128(Is(next, 0xB7), Is(here, 0xE4))),
            _mm_or_si128(_mm_and_si128(e3, InRange(next, 0x90, 0xBF)),
                         _mm_and_si128(e3, _mm_and_si128(Is(next, 0x80), Is(second, 0x87)))));
        unsigned rare = Mask(_mm_or_si128(_mm_and_si128(Is(here, 0xEF), InRange(next, 0xA4, 0xAB)),
                                          InRange(here, 0xF0, 0xFF)));
        counts.characters += starts;
        counts.utf16Units += starts + Ones(fourBytes);
        counts.lineEndChars += Ones(cr) + Ones(lf);
        counts.lineEnds += Ones(cr) + Ones(lf) - Ones(crLf);
        counts.crLfs += Ones(crLf);
        counts.lineFeeds += Ones(lf) - Ones(crLf);
        counts.hanzi += Ones(Mask(hanzi));
        for (std::size_t bit = 0; rare != 0; ++bit, rare >>= 1) {
            if ((rare & 1) != 0 && IsRareHanzi(p + bit)) ++counts.hanzi;
        }
    }
#endif
    for (; at < size; ++at) {
        if (!single(at)) return std::nullopt;
    }
    return counts;
}

}  // namespace

DocumentCounts CountDocument(std::string_view utf8) {
    // Text from the edit area is whole UTF-8 sequences, which can be counted
    // byte by byte; anything else is walked character by character.
    if (std::optional<DocumentCounts> counts = CountWholeSequences(utf8)) return *counts;
    return CountByCharacters(utf8);
}

void PieceCounter::Add(std::string_view utf8) {
    if (utf8.empty()) return;
    AddCounted(CountDocument(utf8), utf8.front(), utf8.back());
}

void PieceCounter::AddCounted(const DocumentCounts& piece, char first, char last) {
    m_counts.characters += piece.characters;
    m_counts.hanzi += piece.hanzi;
    m_counts.lineEnds += piece.lineEnds;
    m_counts.lineEndChars += piece.lineEndChars;
    m_counts.utf16Units += piece.utf16Units;
    m_counts.crLfs += piece.crLfs;
    m_counts.lineFeeds += piece.lineFeeds;
    if (m_endsInCr && first == '\n') {
        // Counted as a lone CR and a lone LF, the two are one CR LF.
        --m_counts.lineEnds;
        --m_counts.lineFeeds;
        ++m_counts.crLfs;
    }
    m_endsInCr = last == '\r';
}

}  // namespace scribbet
