/*
 * Turns a file's bytes into the document's code-page text and back. DetectEncoding picks an
 * encoding from a byte-order mark and strict UTF-8 or UTF-16 checks. DecodeFileAs converts the
 * bytes to UTF-8 and then through FromUnicode into the code page, accepting the result only when
 * decoding it gives the same UTF-8 again. Saving reverses this: EncodeFile and EncodeFilePiece
 * decode the code page to UTF-8, and EncodeUnicode adds the mark and, for UTF-16, re-encodes
 * through AppendUtf16. Separate scans count four-byte GB18030 codes and classify line ends.
 */
#include "core/file_encoding.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
// The sixteen-at-a-time scan in CountBeyondGbk is compiled only when the target has SSE2;
// otherwise the byte loop alone does the work.
#define SCRIBBET_FILE_ENCODING_SSE2 1
#else
#define SCRIBBET_FILE_ENCODING_SSE2 0
#endif

#include "core/code_page.h"
#include "core/file_commands.h"
#include "core/text_evidence.h"

namespace scribbet {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// substr clamps to the shorter length, so input shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// valid stays true only when the whole input was scanned; after an early return, multiByte and
// zero describe only the part read before the bad byte.
struct Utf8Form {
    bool valid = true;
    bool multiByte = false;
    bool zero = false;
};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
Utf8Form CheckUtf8(std::string_view bytes) {
    Utf8Form form;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    auto continuation = [&](std::size_t at) { return at < n && (p[at] & 0xC0) == 0x80; };
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == 0) form.zero = true;
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The second byte's range is narrowed for four leads: E0 needs A0..BF (no overlong
        // three-byte forms), ED needs 80..9F (no surrogates), F0 needs 90..BF (no overlong
        // four-byte forms) and F4 needs 80..8F (nothing above U+10FFFF).
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0) low = 0xA0;
            if (b == 0xED) high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0) low = 0x90;
            if (b == 0xF4) high = 0x8F;
        } else {
            form.valid = false;
            return form;
        }
        // Only the second byte is checked against the narrowed range; the third and fourth only
        // need to be 80..BF, and the bounds test makes a sequence cut at the end invalid. Example:
        // C3 A9 has length 2 and A9 lies in 80..BF, so it passes.
        if (i + 1 >= n || p[i + 1] < low || p[i + 1] > high) {
            form.valid = false;
            return form;
        }
        for (std::size_t k = 2; k < length; ++k) {
            if (!continuation(i + k)) {
                form.valid = false;
                return form;
            }
        }
        form.multiByte = true;
        i += length;
    }
    return form;
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::string_view units, bool bigEndian) {
    if (units.size() % 2 != 0) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    auto unit = [&](std::size_t at) -> char32_t {
        // The two bytes of each unit are swapped for little-endian, so the same arithmetic serves
        // both orders.
        return bigEndian ? (p[at] << 8) | p[at + 1] : (p[at + 1] << 8) | p[at];
    };
    // A unit takes at most three bytes of UTF-8, a pair four: the room is
    // made once and written in place, a large file's pieces being megabytes.
    std::string out(units.size() / 2 * 3, '\0');
    char* o = out.data();
    for (std::size_t i = 0; i < units.size(); i += 2) {
        char32_t c = unit(i);
        if (c < 0x80) {
            *o++ = static_cast<char>(c);
            continue;
        }
        // A low surrogate with no high one before it cannot be converted.
        if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate must be followed by a low one; a high one in the last unit fails.
            if (i + 2 >= units.size()) return std::nullopt;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
            // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
            *o++ = static_cast<char>(0xF0 | (c >> 18));
            *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        } else if (c >= 0x800) {
            *o++ = static_cast<char>(0xE0 | (c >> 12));
        } else {
            *o++ = static_cast<char>(0xC0 | (c >> 6));
            *o++ = static_cast<char>(0x80 | (c & 0x3F));
            // The two-byte form is written in full here. The four-byte and three-byte branches
            // write only their leading bytes and share the last two continuation bytes below.
            continue;
        }
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    // Shrinks the buffer to the bytes actually written, since the room was sized for the worst
    // case.
    out.resize(static_cast<std::size_t>(o - out.data()));
    return out;
}

// Mirrors Utf16ToUtf8's surrogate rules but looks only at each unit's high byte, because that
// alone tells whether a unit is a surrogate and of which half.
bool IsValidUtf16(std::string_view units, bool bigEndian) {
    if (units.size() % 2 != 0) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(units.data());
    // The high byte of each unit: a surrogate's is D8..DF.
    const std::size_t high = bigEndian ? 0 : 1;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        const unsigned char b = p[i + high];
        if (b < 0xD8 || b > 0xDF) continue;
        if (b >= 0xDC || i + 2 >= units.size()) return false;  // a low one first, or cut
        const unsigned char next = p[i + 2 + high];
        if (next < 0xDC || next > 0xDF) return false;
        // Skips the low half of the pair just checked.
        i += 2;
    }
    return true;
}

namespace {

void AppendUnit(std::string& out, char32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    if (bigEndian) {
        out.push_back(high);
        out.push_back(low);
    } else {
        out.push_back(low);
        out.push_back(high);
    }
}

// Valid UTF-8 (what DecodeAnsi gives) to UTF-16 code units.
void AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    for (std::size_t i = 0; i < n;) {
        char32_t c = p[i];
        std::size_t length = 1;
        if (c >= 0xF0) {
            length = 4;
            c &= 0x07;
        } else if (c >= 0xE0) {
            length = 3;
            c &= 0x0F;
        } else if (c >= 0xC0) {
            length = 2;
            c &= 0x1F;
        }
        for (std::size_t k = 1; k < length && i + k < n; ++k) c = (c << 6) | (p[i + k] & 0x3F);
        i += length;
        // Example: U+1F600 minus 0x10000 is 0xF600, which gives D800 + 0x3D = D83D and DC00 +
        // 0x200 = DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            AppendUnit(out, 0xD800 + (c >> 10), bigEndian);
            AppendUnit(out, 0xDC00 + (c & 0x3FF), bigEndian);
        } else {
            AppendUnit(out, c, bigEndian);
        }
    }
}

}  // namespace

// F3 followed by B0..B7 is how UTF-8 starts code points U+F0000..U+F7FFF. An F3 as the last byte
// has no next byte to test and is not counted.
bool HasUndecodable(std::string_view utf8) {
    for (std::size_t at = utf8.find('\xF3'); at != std::string_view::npos;
         at = utf8.find('\xF3', at + 1)) {
        if (at + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[at + 1]);
            if (next >= 0xB0 && next <= 0xB7) return true;
        }
    }
    return false;
}

namespace {

// The converted text, cut by the loading rule at U+0000 or U+001A, in the
// code page; nothing when it would not come back as the same characters.
std::optional<AnsiText> FromUnicode(std::string_view utf8) {
    // Two memchr scans are many times faster than one find_first_of.
    const std::size_t stop = std::min(utf8.find('\0'), utf8.find('\x1A'));
    if (stop != std::string_view::npos) utf8 = utf8.substr(0, stop);
    // Such code points would be encoded into the code page as something other than the characters
    // the file held.
    if (HasUndecodable(utf8)) return std::nullopt;
    AnsiText text = EncodeAnsi(utf8);
    // A character the code page cannot hold would come back changed, so the conversion is refused
    // rather than altering the text.
    if (DecodeAnsi(text) != utf8) return std::nullopt;
    return text;
}

bool IsUtf16(FileEncoding encoding) {
    return encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be;
}

}  // namespace

FileEncoding DetectEncoding(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Bom)) {
        const Utf8Form form = CheckUtf8(bytes.substr(kUtf8Bom.size()));
        // A UTF-8 mark before bytes that are not valid UTF-8, or that hold a zero, falls back to
        // Ansi; the mark is then read as raw code-page bytes.
        return form.valid && !form.zero ? FileEncoding::Utf8Bom : FileEncoding::Ansi;
    }
    if (StartsWith(bytes, kUtf16LeBom) || StartsWith(bytes, kUtf16BeBom)) {
        const bool bigEndian = StartsWith(bytes, kUtf16BeBom);
        // Both UTF-16 marks are two bytes, so one substr serves either order.
        if (IsValidUtf16(bytes.substr(2), bigEndian)) {
            return bigEndian ? FileEncoding::Utf16Be : FileEncoding::Utf16Le;
        }
        return FileEncoding::Ansi;
    }
    const Utf8Form form = CheckUtf8(bytes);
    // Pure ASCII has no multi-byte sequence and stays Ansi; its bytes are the same either way.
    if (!form.valid || !form.multiByte || form.zero) return FileEncoding::Ansi;
    // Short GBK Chinese is often valid UTF-8 too: the characters decide.
    return ReadsAsUtf8(bytes) ? FileEncoding::Utf8 : FileEncoding::Ansi;
}

std::optional<DecodedFile> DecodeFileAs(std::string_view bytes, FileEncoding encoding) {
    // Ansi needs no check: the loading rule accepts any bytes.
    if (encoding == FileEncoding::Ansi) return DecodedFile{ReadTextFile(bytes), encoding};
    std::optional<AnsiText> text;
    if (IsUtf16(encoding)) {
        const bool bigEndian = encoding == FileEncoding::Utf16Be;
        if (!StartsWith(bytes, bigEndian ? kUtf16BeBom : kUtf16LeBom)) return std::nullopt;
        const std::optional<std::string> utf8 = Utf16ToUtf8(bytes.substr(2), bigEndian);
        // When the units do not convert, text stays empty and the call returns nothing.
        if (utf8) text = FromUnicode(*utf8);
    } else {
        // A mark where it stands decides between the two UTF-8 forms.
        encoding = StartsWith(bytes, kUtf8Bom) ? FileEncoding::Utf8Bom : FileEncoding::Utf8;
        if (encoding == FileEncoding::Utf8Bom) bytes.remove_prefix(kUtf8Bom.size());
        const Utf8Form form = CheckUtf8(bytes);
        // A zero byte refuses the UTF-8 reading, even though FromUnicode would only cut the text
        // there.
        if (form.valid && !form.zero) text = FromUnicode(bytes);
    }
    if (!text) return std::nullopt;
    return DecodedFile{std::move(*text), encoding};
}

DecodedFile DecodeFile(std::string_view bytes) {
    const FileEncoding encoding = DetectEncoding(bytes);
    // A detected encoding whose conversion is not exact both ways drops to the raw reading below.
    if (encoding != FileEncoding::Ansi) {
        if (std::optional<DecodedFile> decoded = DecodeFileAs(bytes, encoding)) return *decoded;
    }
    return DecodedFile{ReadTextFile(bytes), FileEncoding::Ansi};
}

std::optional<std::string> FileToUtf8(std::string_view bytes, FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Ansi: {
            // A zero byte is refused because nothing is cut here, so every byte must be a
            // character.
            if (bytes.find('\0') != std::string_view::npos) return std::nullopt;
            std::string utf8 = DecodeAnsi(bytes);
            if (HasUndecodable(utf8)) return std::nullopt;
            return utf8;
        }
        case FileEncoding::Utf8:
        case FileEncoding::Utf8Bom: {
            if (encoding == FileEncoding::Utf8Bom) {
                if (!StartsWith(bytes, kUtf8Bom)) return std::nullopt;
                bytes.remove_prefix(kUtf8Bom.size());
            }
            // Only validity is checked; unlike DecodeFileAs, zero bytes are accepted, and the
            // bytes are returned unchanged.
            if (!CheckUtf8(bytes).valid) return std::nullopt;
            return std::string(bytes);
        }
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be: {
            const bool bigEndian = encoding == FileEncoding::Utf16Be;
            if (!StartsWith(bytes, bigEndian ? kUtf16BeBom : kUtf16LeBom)) return std::nullopt;
            return Utf16ToUtf8(bytes.substr(2), bigEndian);
        }
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

namespace {

// The file of valid UTF-8 text in a Unicode encoding, byte-order mark included.
ByteBuffer EncodeUnicode(const std::string& utf8, FileEncoding encoding) {
    ByteBuffer bytes;
    switch (encoding) {
        case FileEncoding::Utf8Bom:
            bytes.reserve(kUtf8Bom.size() + utf8.size());
            bytes.append(kUtf8Bom);
            // After the mark, the UTF-8 case appends the text itself.
            [[fallthrough]];
        case FileEncoding::Utf8:
            bytes.append(utf8);
            return bytes;
        case FileEncoding::Utf16Le:
        case FileEncoding::Utf16Be: {
            const bool bigEndian = encoding == FileEncoding::Utf16Be;
            // Each UTF-8 byte yields at most two UTF-16 bytes (one byte becomes one unit, three
            // bytes one unit, four bytes two units), so this reserve is enough.
            bytes.reserve(2 + utf8.size() * 2);
            bytes.append(bigEndian ? kUtf16BeBom : kUtf16LeBom);
            AppendUtf16(bytes, utf8, bigEndian);
            return bytes;
        }
        case FileEncoding::Ansi:
            break;
    }
    // Ansi has no Unicode form here; the UTF-8 is returned unchanged.
    return ByteBuffer(utf8);
}

}  // namespace

ByteBuffer EncodeFile(const AnsiText& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Ansi) return ByteBuffer(text);
    return EncodeUnicode(DecodeAnsi(text), encoding);
}

ByteBuffer EncodeFilePiece(std::string_view text, FileEncoding encoding, bool first) {
    if (encoding == FileEncoding::Ansi) return ByteBuffer(text);
    // Each piece is decoded alone, so a character split across two pieces would be decoded
    // wrongly.
    if (first) return EncodeUnicode(DecodeAnsi(text), encoding);
    if (encoding == FileEncoding::Utf8Bom) encoding = FileEncoding::Utf8;
    ByteBuffer bytes = EncodeUnicode(DecodeAnsi(text), encoding);
    // UTF-16 later pieces are encoded with a mark, and its two bytes are then erased; for UTF-8
    // the switch to Utf8 leaves the mark out instead.
    if (encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be) bytes.erase(0, 2);
    return bytes;
}

std::optional<ByteBuffer> EncodeFileExactly(const AnsiText& text, FileEncoding encoding) {
    if (encoding == FileEncoding::Ansi) return ByteBuffer(text);
    const std::string utf8 = DecodeAnsi(text);
    if (HasUndecodable(utf8)) return std::nullopt;
    return EncodeUnicode(utf8, encoding);
}

namespace {

// Counts the four-byte codes (lead, digit, lead, digit) that stand at
// character starts. Such a code is the only place where a digit follows a
// byte of 0x80 or more as its trail, so only those places are looked at;
// whether the high byte before the digit starts a character follows from
// the run of high bytes before it, since a byte below 0x80 always ends one.
class BeyondGbkCounter {
public:
    // Keeps the raw bytes for the lead and digit tests, and the view for decoding a candidate
    // code.
    explicit BeyondGbkCounter(std::string_view text)
        : m_p(reinterpret_cast<const unsigned char*>(text.data())), m_n(text.size()), m_text(text) {}

    // A digit at `at` after a high byte.
    void Candidate(std::size_t at) {
        const std::size_t lead = at - 1;
        // m_sync only moves forward, so Candidate must be called with increasing positions.
        if (lead < m_sync) return;  // inside a code already looked at
        std::size_t run = lead;
        while (run > m_sync && m_p[run - 1] >= 0x80) --run;
        // From that start, high bytes pair up two by two. An odd count before the lead makes the
        // lead a trail. Example: 41 B0 A1 81 30 has two high bytes before 81, so 81 starts a
        // character.
        if ((lead - run) % 2 != 0) {
            m_sync = at + 1;  // the high byte is a trail: the digit stands alone
            return;
        }
        if (lead + 3 < m_n && IsLead(lead) && IsLead(lead + 2) && IsDigit(lead + 3)) {
            // One character, unless the code reads as two undecodable pairs
            // (two private code points of four UTF-8 bytes each).
            const std::string utf8 = DecodeAnsi(m_text.substr(lead, 4));
            // If the first decoded character has as many UTF-8 bytes as the whole result, the four
            // bytes decoded to a single character.
            const auto first = static_cast<unsigned char>(utf8[0]);
            const std::size_t width = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
            if (utf8.size() == width) {
                ++m_count;
                m_sync = lead + 4;
                return;
            }
        }
        // Not a four-byte character: the lead and its digit are passed over as one pair, and the
        // next start is after them.
        m_sync = lead + 2;
    }
    [[nodiscard]] Pos Count() const { return m_count; }

private:
    [[nodiscard]] bool IsLead(std::size_t at) const { return m_p[at] >= 0x81 && m_p[at] <= 0xFE; }
    [[nodiscard]] bool IsDigit(std::size_t at) const { return m_p[at] >= 0x30 && m_p[at] <= 0x39; }

    const unsigned char* m_p;
    std::size_t m_n;
    std::string_view m_text;
    std::size_t m_sync = 0;  // a character start at or before every place still to look at
    Pos m_count = 0;
};

}  // namespace

Pos CountBeyondGbk(std::string_view text) {
    BeyondGbkCounter counter(text);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Starts at 1 because every candidate needs a byte before it.
    std::size_t at = 1;
#if SCRIBBET_FILE_ENCODING_SSE2
    // Sixteen places at a time: a digit whose byte before is high.
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i nine = _mm_set1_epi8(9);
    for (; at + 16 <= n; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + at - 1));
        // After subtracting '0', a byte is a digit exactly when it is unsigned 0..9, that is, when
        // its minimum with 9 is itself.
        const __m128i fromZero = _mm_sub_epi8(bytes, zero);
        const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(fromZero, nine), fromZero);
        // movemask of the shifted load sets a bit for each byte whose predecessor is 0x80 or more.
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(digits) & _mm_movemask_epi8(before));
        // Bits are taken from lowest to highest, giving the increasing positions that the
        // counter's forward-only m_sync needs.
        for (std::size_t bit = 0; mask != 0; ++bit, mask >>= 1) {
            if ((mask & 1) != 0) counter.Candidate(at + bit);
        }
    }
#endif
    // Handles the last fewer than sixteen places, or every place when SSE2 is absent.
    for (; at < n; ++at) {
        if (p[at] >= 0x30 && p[at] <= 0x39 && p[at - 1] >= 0x80) counter.Candidate(at);
    }
    return counter.Count();
}

LineEnds DetectLineEnds(std::string_view text) {
    bool crLf = false, lf = false, cr = false;
    const char* data = text.data();
    const std::size_t n = text.size();
    auto find = [&](char c, std::size_t from) {
        const void* hit = from < n ? std::memchr(data + from, c, n - from) : nullptr;
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : n;
    };
    // Each byte is searched once: a position is looked up again only after
    // the scan has passed it.
    std::size_t nextCr = find('\r', 0);
    std::size_t nextLf = find('\n', 0);
    while (nextCr < n || nextLf < n) {
        // An LF with no CR just before it is a bare LF.
        if (nextLf < nextCr) {
            lf = true;
            nextLf = find('\n', nextLf + 1);
        } else if (nextLf < n && nextCr + 1 == nextLf) {
            crLf = true;
            nextCr = find('\r', nextCr + 1);
            nextLf = find('\n', nextLf + 1);
        } else {
            cr = true;
            nextCr = find('\r', nextCr + 1);
        }
        // The flags add up to the number of kinds seen, so a second kind ends the scan at once.
        // Example: "a\r\nb\n" finds CR LF, then a bare LF, and returns Mixed.
        if (crLf + lf + cr > 1) return LineEnds::Mixed;
    }
    if (crLf) return LineEnds::CrLf;
    if (lf) return LineEnds::Lf;
    if (cr) return LineEnds::Cr;
    return LineEnds::None;
}

const char* EncodingName(FileEncoding encoding) {
    switch (encoding) {
        case FileEncoding::Utf8:
            return "UTF-8";
        case FileEncoding::Utf8Bom:
            return "UTF-8 BOM";
        case FileEncoding::Utf16Le:
            return "UTF-16 LE";
        case FileEncoding::Utf16Be:
            return "UTF-16 BE";
        case FileEncoding::Ansi:
            break;
    }
    // Ansi, and any value outside the enumeration, are named ANSI.
    return "ANSI";
}

const char* LineEndsName(LineEnds ends) {
    switch (ends) {
        case LineEnds::CrLf:
            return "CR LF";
        case LineEnds::Lf:
            return "LF";
        case LineEnds::Cr:
            return "CR";
        case LineEnds::Mixed:
            return "Mixed";
        case LineEnds::None:
            break;
    }
    // A text without line ends gets an empty name.
    return "";
}

}  // namespace scribbet
