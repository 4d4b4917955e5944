#pragma once
// The limits every tool keeps to, and the words in which a refusal says so.
#include <string>
#include <string_view>

#include "core/text_ops.h"

namespace scribbet {

// The longest text a tool builds. The edit area holds the text as UTF-8,
// up to one and a half times the code-page bytes, and counts positions in 32
// bits; a longer result would not fit or would exhaust memory and end the
// program with the document lost. Ten times the documents the editor is made for.
inline constexpr Pos kMaxResultBytes = Pos{1} << 30;

// Whether a text of `length` bytes may have `count` pieces, `removed` bytes
// in all, replaced by `inserted` bytes each: the result stays within the
// limit, or is no longer than the text already is. No sum here overflows.
[[nodiscard]] inline bool ReplacementFits(Pos length, Pos count, Pos removed, Pos inserted,
                                          Pos limit = kMaxResultBytes) {
    if (count <= 0 || inserted <= 0 || count <= removed / inserted) return true;
    const Pos kept = length - removed;
    return kept <= limit && count <= (limit - kept) / inserted;
}

// The refusal of the tools that generate a text too long to build.
inline constexpr char kResultTooLongText[] = "结果文本过长，无法写入文档！";

// The refusal of the replacing tools when their result would pass the limit.
inline constexpr char kReplacedTooLongText[] = "替换后的文本过长，未作更改。";
// A tool's new text that did not fit in memory beside the old one.
inline constexpr char kNoRoomText[] = "内存不足，未作更改。";

// The refusal of a number field or option whose number lies outside the
// 32-bit range (TextToIntChecked); `typed` is the text as typed, in UTF-8.
[[nodiscard]] inline std::string NumberOutOfRangeMessage(std::string_view typed) {
    return "数值超出范围：" + std::string(typed) + "（-2147483648～2147483647）";
}

}  // namespace scribbet
