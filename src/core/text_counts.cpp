#include "core/text_counts.h"

#include <unicode/uchar.h>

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

DocumentCounts CountDocument(std::string_view utf8) {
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
