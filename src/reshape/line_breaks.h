#pragma once
// The line-break tools: collapsing runs of line breaks, changing runs of a
// number of line breaks into another number, merging into one paragraph.
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/piece_edit.h"
#include "core/text_ops.h"

namespace scribbet {

inline constexpr char kLineBreak[] = "\r\n";

// Every run of two or more line breaks (CR LF pairs at character starts)
// becomes one line break. Nothing when the text holds no double line break:
// the document is then left as it is.
[[nodiscard]] std::optional<AnsiText> CollapseLineBreaks(std::string_view text);

// Drops every line break at the end (CR LF byte pairs), then changes every
// run of `replacedCount` consecutive line breaks, taken from the left
// without overlapping, into `insertedCount` line breaks: a run of K becomes
// (K div N) x M + (K mod N). A count of 0 or less stands for no line breaks.
// Nothing when the result would grow by more than kMaxGrowth.
[[nodiscard]] std::optional<AnsiText> ChangeLineBreakCount(std::string_view text,
                                                           std::int32_t replacedCount,
                                                           std::int32_t insertedCount);

// Every line break removed; a CR or LF that is not part of a pair stays.
[[nodiscard]] AnsiText MergeParagraphs(std::string_view text);

// CollapseLineBreaks as a tool of the whole text, in parts cut before a run
// of line breaks. A text without a double line break is refused at the end,
// so that it is left as it is rather than written again.
class CollapseLineBreaksTool final : public PieceTool {
public:
    [[nodiscard]] std::size_t CutAfter(std::string_view text, std::size_t fresh) const override {
        return CutBeforeLineBreaks(text, fresh);
    }
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override;
    [[nodiscard]] bool Finish() override { return m_collapsed; }

private:
    bool m_collapsed = false;
};

// ChangeLineBreakCount as a tool of the whole text, in parts cut before a
// run of line breaks, so only the last part can end in line breaks. The runs
// are counted over the parts, so a result that would grow past the limit is
// refused at the part where it does.
class LineBreakCountTool final : public PieceTool {
public:
    LineBreakCountTool(std::int32_t replacedCount, std::int32_t insertedCount)
        : m_replacedCount(replacedCount), m_insertedCount(insertedCount) {}
    [[nodiscard]] std::size_t CutAfter(std::string_view text, std::size_t fresh) const override {
        return CutBeforeLineBreaks(text, fresh);
    }
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override;

private:
    std::int32_t m_replacedCount;
    std::int32_t m_insertedCount;
    Pos m_runs = 0;
};

// MergeParagraphs as a tool of the whole text: a part cut after a LF never
// splits a CR LF, and each line break goes on its own.
class MergeParagraphsTool final : public PieceTool {
public:
    [[nodiscard]] std::optional<AnsiText> Change(std::string_view part) override {
        return MergeParagraphs(part);
    }
};

}  // namespace scribbet
