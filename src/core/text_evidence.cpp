#include "core/text_evidence.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace scribbet {
namespace {

// ---- The GBK reading ----

bool AsciiLetter(unsigned char b) { return (b | 0x20) >= 'a' && (b | 0x20) <= 'z'; }
bool Digit(unsigned char b) { return b >= '0' && b <= '9'; }

// The cost of one double-byte character, by the region of GBK it lies in.
double GbkPairCost(unsigned char lead, unsigned char trail) {
    if (trail < 0x40 || trail == 0x7F || trail == 0xFF) return kImpossible;
    const bool gb2312Trail = trail >= 0xA1;
    if (lead >= 0xB0 && lead <= 0xF7 && gb2312Trail) {
        if (lead == 0xD7 && trail >= 0xFA) return kImpossible;  // unassigned
        return lead <= 0xD7 ? 0 : 1;  // level 1 (common) or level 2 (rarer)
    }
    if (lead >= 0xA1 && lead <= 0xA9 && gb2312Trail) {
        switch (lead) {
            case 0xA1:  // 、。“”《》【】…… and the like
            case 0xA3:  // full-width ASCII
                return 0;
            case 0xA2:  // numbers in circles and brackets
            case 0xA9:  // box drawing
                return 1;
            default:  // kana, Greek, Cyrillic, pinyin letters
                return 2;
        }
    }
    if ((lead >= 0xAA && lead <= 0xAF && gb2312Trail) || (lead >= 0xF8 && gb2312Trail) ||
        (lead >= 0xA1 && lead <= 0xA7 && trail < 0xA1)) {
        return 6;  // user-defined areas: no standard character
    }
    return 3;  // GBK's additions: traditional and rare characters, symbols
}

double WeighGbk(const unsigned char* p, std::size_t n) {
    double cost = 0;
    // The lead byte of the double-byte character just before, 0 after a
    // one-byte character.
    unsigned char lastLead = 0, lastTrail = 0;
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            lastLead = 0;
            continue;
        }
        if (b == 0x80 || b == 0xFF || i + 1 >= n) return kImpossible;
        // GB18030 four-byte code: lead, digit, lead, digit.
        if (Digit(p[i + 1])) {
            if (i + 3 < n && p[i + 2] >= 0x81 && p[i + 2] <= 0xFE && Digit(p[i + 3])) {
                cost += 3;
                i += 4;
                continue;
            }
            return kImpossible;
        }
        const double pair = GbkPairCost(b, p[i + 1]);
        if (pair >= kImpossible) return kImpossible;
        cost += pair;
        // Chinese seldom stands inside a word of Latin letters, as an
        // accented letter of a European word read as GBK does.
        if (i > 0 && AsciiLetter(p[i - 1])) cost += 0.25;
        if (i + 2 < n && AsciiLetter(p[i + 2])) cost += 0.25;
        // Chinese comes in runs of characters; one alone among one-byte
        // characters is rarer than an accented letter alone ("è", "à").
        if (lastLead == 0 && (i + 2 >= n || p[i + 2] < 0x80)) cost += 0.5;
        // GB2312 orders its characters by sound, so neighbours in the table
        // seldom stand side by side in text, as a word of Cyrillic "а".."п"
        // or Greek "α".."ο" read as GBK does (a character repeated does).
        if (b == lastLead && p[i + 1] != lastTrail) cost += 0.75;
        lastLead = b;
        lastTrail = p[i + 1];
        i += 2;
    }
    return cost;
}

// ---- The UTF-8 reading ----

enum class Script { None, Ascii, Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic };

struct Letter {
    char32_t c;
    Script script;
};

// The script of a letter that words are made of, or None for everything else.
Script LetterScript(char32_t c) {
    if (c < 0x80) return AsciiLetter(static_cast<unsigned char>(c)) ? Script::Ascii : Script::None;
    if (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) return Script::Latin;
    if (c >= 0x1E00 && c <= 0x1EFF) return Script::Latin;  // Vietnamese and the like
    if (c >= 0x386 && c <= 0x3FF && c != 0x387) return Script::Greek;
    if ((c >= 0x400 && c <= 0x481) || (c >= 0x48A && c <= 0x52F)) return Script::Cyrillic;
    if (c >= 0x531 && c <= 0x587) return Script::Armenian;
    if (c >= 0x5D0 && c <= 0x5EA) return Script::Hebrew;
    if ((c >= 0x620 && c <= 0x64A) || (c >= 0x66E && c <= 0x6D3)) return Script::Arabic;
    return Script::None;
}

bool Upper(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE) return true;
    if (c >= 0x100 && c <= 0x137) return c % 2 == 0;
    if (c >= 0x139 && c <= 0x148) return c % 2 == 1;
    if (c >= 0x14A && c <= 0x177) return c % 2 == 0;
    if (c == 0x178 || c == 0x179 || c == 0x17B || c == 0x17D) return true;
    if (c >= 0x386 && c <= 0x3AB) return true;
    if (c >= 0x400 && c <= 0x42F) return true;
    return false;
}

bool Lower(char32_t c) {
    if (c < 0x80) return c >= 'a' && c <= 'z';
    return !Upper(c) && LetterScript(c) != Script::None;
}

bool Vowel(char32_t c) {
    static constexpr char32_t kVowels[] = {
        // Cyrillic а е и о у ы э ю я ё, upper and lower, Ukrainian є і ї
        0x410, 0x415, 0x418, 0x41E, 0x423, 0x42B, 0x42D, 0x42E, 0x42F, 0x430, 0x435, 0x438,
        0x43E, 0x443, 0x44B, 0x44D, 0x44E, 0x44F, 0x401, 0x451, 0x404, 0x454, 0x406, 0x456,
        0x407, 0x457,
        // Greek α ε η ι ο υ ω, with and without tonos, upper and lower
        0x386, 0x388, 0x389, 0x38A, 0x38C, 0x38E, 0x38F, 0x390, 0x391, 0x395, 0x397, 0x399,
        0x39F, 0x3A5, 0x3A9, 0x3AA, 0x3AB, 0x3AC, 0x3AD, 0x3AE, 0x3AF, 0x3B0, 0x3B1, 0x3B5,
        0x3B7, 0x3B9, 0x3BF, 0x3C5, 0x3C9, 0x3CA, 0x3CB, 0x3CC, 0x3CD, 0x3CE};
    return std::find(std::begin(kVowels), std::end(kVowels), c) != std::end(kVowels);
}

// Cyrillic and Greek words of one letter that stand on their own.
bool OneLetterWord(char32_t c) {
    // в с к о у я а и е з ж і, upper and lower; Greek ο η α ή
    static constexpr char32_t kWords[] = {
        0x432, 0x441, 0x43A, 0x43E, 0x443, 0x44F, 0x430, 0x438, 0x435, 0x437, 0x436, 0x456,
        0x412, 0x421, 0x41A, 0x41E, 0x423, 0x42F, 0x410, 0x418, 0x415, 0x417, 0x416, 0x406,
        0x3BF, 0x3B7, 0x3B1, 0x3AE, 0x39F, 0x397, 0x391};
    return std::find(std::begin(kWords), std::end(kWords), c) != std::end(kWords);
}

// Accented letters that are words of their own: French "à", Italian "è",
// Portuguese "é", Icelandic "á" "í" "ú", Catalan "ò", Swedish "å" "ö".
bool OneLetterLatinWord(char32_t c) {
    static constexpr char32_t kWords[] = {0xE0, 0xE1, 0xE8, 0xE9, 0xED, 0xF2,
                                          0xF3, 0xFA, 0xE5, 0xF6, 0xC0, 0xC9};
    return std::find(std::begin(kWords), std::end(kWords), c) != std::end(kWords);
}

// The cost of a letter by itself, before its word is looked at.
double LetterCost(char32_t c) {
    // Letters hardly any language writes: Catalan's "Ŀ", Greenlandic's
    // "ĸ", the long s and the "ŉ" that Unicode itself deprecates.
    if (c == 0x138 || c == 0x13F || c == 0x140 || c == 0x149 || c == 0x17F) return 2;
    if (c >= 0x180 && c <= 0x24F) {
        // Latin Extended-B: only Romanian and Vietnamese use it much.
        if ((c >= 0x218 && c <= 0x21B) || c == 0x1A0 || c == 0x1A1 || c == 0x1AF || c == 0x1B0) {
            return 0;
        }
        return 2.5;
    }
    if (c >= 0x460 && c <= 0x481) return 3;  // archaic Cyrillic
    if (c >= 0x48A && c <= 0x4FF) return 1;  // Cyrillic of other languages
    if (c >= 0x500) return c >= 0x531 ? 0 : 3;
    if (c >= 0x3D0 && c <= 0x3FF) return 3;  // Greek symbols and Coptic
    return 0;
}

// The cost of the non-ASCII letters of one word.
double WordCost(const std::vector<Letter>& word) {
    bool ascii = false, vowel = false;
    Script script = Script::None;
    bool mixed = false;
    for (const Letter& letter : word) {
        if (letter.script == Script::Ascii) {
            ascii = true;
            continue;
        }
        if (Vowel(letter.c)) vowel = true;
        if (script == Script::None) script = letter.script;
        else if (script != letter.script) mixed = true;
    }
    if (script == Script::None) return 0;  // ASCII only
    bool capitalised = Upper(word[0].c);
    for (std::size_t k = 1; k < word.size(); ++k) capitalised = capitalised && Lower(word[k].c);
    double cost = 0;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const Letter& letter = word[k];
        if (letter.script == Script::Ascii) continue;
        cost += LetterCost(letter.c);
        // An upper-case letter right after a lower-case one.
        // Turkish "İ" is left out: it is the capital of the plain "i" and
        // stands inside joined words ("Araçİpucu") as "I" would.
        if (k > 0 && Upper(letter.c) && letter.c != 0x130 && Lower(word[k - 1].c)) cost += 0.75;
        if (mixed) {
            // Scripts mixed inside a word. ASCII letters beside Cyrillic or
            // Greek are left out: format codes ("%sДата") and look-alike
            // letters ("Cбой") put them there in real text.
            cost += 2;
        } else if (letter.script == Script::Latin) {
            // Accented letters stand among ASCII letters; alone they are
            // words like "à" and "é", two or more alone are seldom.
            if (!ascii) {
                // A capitalised word ("İç", "Šī") is likelier than a run
                // of small accented letters.
                if (word.size() > 1 && !capitalised) cost += 0.75;
                else if (!OneLetterLatinWord(letter.c)) cost += 1;
            }
        } else if (letter.script == Script::Cyrillic || letter.script == Script::Greek) {
            if (word.size() == 1) {
                // Other letters alone stand in abbreviations ("н/д").
                cost += OneLetterWord(letter.c) ? 0 : 0.5;
            } else if (!vowel) {
                cost += 0.25;  // only abbreviations such as "дм" have no vowel
            }
        } else if (word.size() == 1) {
            cost += 1;  // Armenian, Hebrew, Arabic: a letter alone
        }
    }
    return cost;
}

// The cost of a character that is no letter of a word.
double OtherCost(char32_t c, Script before) {
    if (c < 0x80) return 0;
    if (c < 0xA0) return 10;  // C1 control characters
    // Spanish ¡ ¿, French « », the degree sign: common in European text.
    if (c == 0xA1 || c == 0xBF || c == 0xAB || c == 0xBB || c == 0xB0 || c == 0xA0) return 0;
    if (c < 0xC0 || c == 0xD7 || c == 0xF7) return 0.25;  // © ² ½ × ÷ …
    if (c < 0x300) {                                      // IPA, spacing modifiers
        if (c == 0x2BB || c == 0x2BC) return 0.25;  // apostrophes inside words
        if (c == 0x2C6 || c == 0x2C7 || (c >= 0x2D8 && c <= 0x2DD)) return 1;
        return 3;
    }
    if (c < 0x370) {  // combining marks: decomposed accents follow a letter
        const bool afterLetter = before == Script::Latin || before == Script::Ascii ||
                                 before == Script::Greek || before == Script::Cyrillic;
        // The accents that precomposed European letters decompose into.
        const bool common = c <= 0x308 || (c >= 0x30A && c <= 0x30C) || c == 0x323 ||
                            (c >= 0x326 && c <= 0x328);
        return !afterLetter ? 4 : common ? 1 : 3;
    }
    if (c < 0x400) return 1.5;  // Greek punctuation and numerals
    if (c < 0x530) return 3;    // Cyrillic signs
    if (c < 0x590) return 1;    // Armenian punctuation
    if (c < 0x600) {            // Hebrew points and accents
        if (c <= 0x5C7) return before == Script::Hebrew ? 1 : 4;
        return 2;
    }
    if (c < 0x700) {  // Arabic
        if (c >= 0x64B && c <= 0x65F) return before == Script::Arabic ? 0.5 : 4;
        if (c == 0x60C || c == 0x61B || c == 0x61F || (c >= 0x660 && c <= 0x669)) return 0.5;
        return 2;
    }
    if (c < 0x800) return 3;  // Syriac, Thaana, N'Ko
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF)) return 0;  // Chinese
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF)) return 0;  // CJK punctuation
    if (c >= 0x2000 && c <= 0x206F) return 0;  // — – “ ” ‘ ’ …
    if (c >= 0x2070 && c <= 0x2BFF) return 0.5;  // symbols, arrows, box drawing
    if (c >= 0x3040 && c <= 0x30FF) return 0.5;  // kana
    if (c >= 0xAC00 && c <= 0xD7A3) return 1;    // Hangul
    if (c >= 0xE000 && c <= 0xF8FF) return 4;    // private use
    if (c == 0xFFFD) return 1;  // text that lost characters before
    if (c >= 0xFFF0 && c <= 0xFFFF) return 4;
    if (c >= 0x1F000 && c <= 0x1FAFF) return 0.5;  // emoji
    if (c >= 0x10000) return 3;
    return 1;
}

// Decodes one sequence of valid UTF-8 at p[i]; returns its length.
std::size_t DecodeAt(const unsigned char* p, std::size_t i, char32_t& c) {
    const unsigned char b = p[i];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    if (b < 0xE0) {
        c = ((b & 0x1F) << 6) | (p[i + 1] & 0x3F);
        return 2;
    }
    if (b < 0xF0) {
        c = ((b & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        return 3;
    }
    c = ((b & 0x07) << 18) | ((p[i + 1] & 0x3F) << 12) | ((p[i + 2] & 0x3F) << 6) |
        (p[i + 3] & 0x3F);
    return 4;
}

double WeighUtf8(const unsigned char* p, std::size_t n) {
    // Words longer than this are weighed in pieces: no real word is, and
    // the piece keeps the memory small.
    constexpr std::size_t kLongestWord = 64;
    double cost = 0;
    std::vector<Letter> word;
    word.reserve(kLongestWord);
    Script before = Script::None;
    for (std::size_t i = 0; i < n;) {
        char32_t c = 0;
        i += DecodeAt(p, i, c);
        const Script script = LetterScript(c);
        if (script != Script::None) {
            if (word.size() == kLongestWord) {
                cost += WordCost(word);
                word.clear();
            }
            word.push_back({c, script});
            before = script;
            continue;
        }
        if (!word.empty()) {
            cost += WordCost(word);
            word.clear();
        }
        cost += OtherCost(c, before);
        before = Script::None;
    }
    if (!word.empty()) cost += WordCost(word);
    return cost;
}

}  // namespace

ReadingCosts WeighReadings(std::string_view validUtf8, std::size_t sample) {
    const auto* p = reinterpret_cast<const unsigned char*>(validUtf8.data());
    const std::size_t n = validUtf8.size();
    // The end of the sample: after `sample` non-ASCII characters, at the
    // next ASCII byte, where both readings are at a character boundary.
    std::size_t end = 0, seen = 0;
    while (end < n && seen < sample) {
        if (p[end] >= 0xC0) ++seen;
        ++end;
    }
    while (end < n && p[end] >= 0x80) ++end;
    return {WeighUtf8(p, end), WeighGbk(p, end)};
}

bool ReadsAsUtf8(std::string_view validUtf8) {
    const ReadingCosts costs = WeighReadings(validUtf8);
    return costs.utf8 < costs.gbk;
}

}  // namespace scribbet
