/*
 * Counts the figures of a GB18030 text in two passes. A byte walk finds paragraphs and non-empty
 * paragraphs; a walk over the UTF-8 decoding counts hanzi, digits, letters, white space and
 * punctuation. CountFigures puts the counts in one fixed named order, and CountReport writes that
 * order as lines.
 */
#include "reshape/text_count.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include "core/code_page.h"
#include "core/text_counts.h"

namespace scribbet {
namespace {

// True when the piece holds only spaces, tabs and the two-byte pair 0xA1 0xA1. An empty piece is
// true as well, so an empty paragraph is not counted as non-empty. A lone 0xA1 or any other byte
// gives false.
bool IsSpaceOrTab(std::string_view p) {
    for (std::size_t i = 0; i < p.size();) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == 0xA1 && i + 1 < p.size() && static_cast<unsigned char>(p[i + 1]) == 0xA1) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

bool IsCountedLetter(UChar32 c) {
    if (!u_isalpha(c)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = uscript_getScript(c, &status);
    return U_SUCCESS(status) &&
           (script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC);
}

}  // namespace

TextCounts CountText(std::string_view text) {
    TextCounts counts;
    counts.bytes = static_cast<Pos>(text.size());

    // Paragraphs by the byte walk of SplitText: a trail byte may be CR.
    std::size_t begin = 0;
    const auto paragraph = [&](std::size_t end) {
        ++counts.paragraphs;
        if (!IsSpaceOrTab(text.substr(begin, end - begin))) ++counts.nonEmptyParagraphs;
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Any byte from 0x80 up starts a two-byte character, so its trail byte is stepped over and
        // a CR in that place never ends a paragraph.
        if (c >= 0x80) {
            i += 2;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            paragraph(i);
            i += 2;
            begin = i;
        } else {
            ++i;
        }
    }
    // A last piece counts only when bytes follow the final CR LF: "ab\r\n\r\ncd" gives 3
    // paragraphs, 2 of them non-empty; "ab\r\n" gives 1; an empty text gives 0.
    if (begin < text.size()) paragraph(text.size());

    const std::string utf8 = DecodeAnsi(text);
    const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
    const int32_t length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(s, i, length, c);
        // Ill-formed UTF-8 yields a negative code point, which adds to no figure.
        if (c < 0) continue;
        if (c >= static_cast<UChar32>(kUndecodableBase) &&
            c < static_cast<UChar32>(kUndecodableBase + 0x8000)) {
            continue;  // bytes that are no character
        }
        // The first test that holds decides, so each character adds to one figure at most. ASCII
        // punctuation, CR and LF end up counted only in bytes.
        if (IsHanzi(static_cast<char32_t>(c))) {
            ++counts.hanzi;  // as the status bar counts them
        } else if (u_isdigit(c)) {
            ++counts.digits;
        } else if (IsCountedLetter(c)) {
            ++counts.letters;
        } else if (c != '\r' && c != '\n' && u_isUWhiteSpace(c)) {
            ++counts.spaces;
        } else if (c >= 0x80 && u_ispunct(c)) {
            ++counts.punctuation;
        }
    }
    return counts;
}

std::array<CountFigure, 8> CountFigures(const TextCounts& counts) {
    return {{
        {"汉字", counts.hanzi},
        {"标点", counts.punctuation},
        {"字母", counts.letters},
        {"数字", counts.digits},
        {"空白", counts.spaces},
        {"段落", counts.paragraphs},
        {"非空段落", counts.nonEmptyParagraphs},
        {"字节", counts.bytes},
    }};
}

std::string CountReport(const TextCounts& counts) {
    std::string report;
    for (const CountFigure& figure : CountFigures(counts)) {
        report += figure.name;
        report += '\t';
        report += std::to_string(figure.value);
        report += '\n';
    }
    return report;
}

}  // namespace scribbet
