#pragma once
// Which reading of bytes that are valid UTF-8 as well as GBK is the text.
//
// Short GBK Chinese is often valid UTF-8: "小学同学" is D0 A1 D1 A7 CD AC
// D1 A7, which UTF-8 reads as "Сѧͬѧ". Validity cannot tell the two apart,
// so each reading is weighed by what real text of its kind looks like: GBK
// Chinese is mostly GB2312 level-1 characters and common punctuation;
// UTF-8 text is one script at a time, its accented Latin letters stand
// inside words of ASCII letters, its Cyrillic and Greek words hold vowels,
// and it has no archaic letters, combining marks after nothing, control
// characters or Hebrew accents. Each reading gets a cost for what real text
// seldom holds; the cheaper one wins, and a tie goes to GBK, the encoding
// of the documents this editor is made for.
#include <cstddef>
#include <string_view>

namespace scribbet {

struct ReadingCosts {
    double utf8 = 0;  // the bytes read as UTF-8
    double gbk = 0;   // the bytes read as GBK (GB18030 four-byte codes included)
};

// The costs of the two readings of valid UTF-8 bytes, weighed over the
// first `sample` non-ASCII characters (the rest of a large file adds
// nothing a few thousand characters have not shown). A reading that is
// impossible (bytes that are no GBK) costs kImpossible.
inline constexpr double kImpossible = 1e9;
[[nodiscard]] ReadingCosts WeighReadings(std::string_view validUtf8, std::size_t sample = 4096);

// Whether valid UTF-8 bytes are UTF-8 text rather than GBK text.
[[nodiscard]] bool ReadsAsUtf8(std::string_view validUtf8);

}  // namespace scribbet
