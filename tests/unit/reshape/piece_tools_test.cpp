// The line and paragraph tools run in parts, as a large document runs them:
// the same bytes and the same verdict as the whole text's tool, wherever the
// pieces read and the parts changed end.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/code_page.h"
#include "core/piece_fakes.h"
#include "core/progress.h"
#include "reshape/line_breaks.h"
#include "reshape/sequence.h"
#include "reshape/spaces.h"

namespace scribbet {
namespace {

// Bytes used below: D6 D0 中, CE C4 文, A1 A1 full-width space, and three
// pairs whose trail byte is a CR, a LF or a space (81 0D, 81 0A, 81 20): in
// the whole text's parse they are no line break and no space.
const std::string kTexts[] = {
    // Paragraphs with spaces of both kinds at both ends, runs of one to four
    // line breaks, a lone LF and a lone CR inside paragraphs.
    "  \xD6\xD0\xCE\xC4 \xA1\xA1\r\n\xA1\xA1" "ab \r\n\r\n\r\n \xD6\xD0\nx \r\r\n\r\n\r\n\r\n\xCE\xC4  \r\n"
    "\r\nq",
    // Trail bytes that look like CR, LF and space, before real line breaks.
    "\x81\r\n\x81\r\n\r\n\xD6\xD0\x81\n\r\n\r\n\x81 \r\n \x81\r\r\n\r\n\x81 \xA1\xA1",
    // Line breaks at both ends, nothing else between some.
    "\r\n\r\n  a\r\n\r\n\r\n\r\nb\r\n\r\n",
    // Only spaces and line breaks; no double line break at all.
    " \r\n\xA1\xA1\r\n \xA1\xA1 ",
    "\xD6\xD0\xCE\xC4\r\n\xD6\xD0\r\n",
    "",
};

struct ToolCase {
    const char* name;
    std::function<std::optional<AnsiText>(std::string_view)> whole;
    std::function<std::unique_ptr<PieceTool>()> make;
};

// The whole text's function; for the collapse nothing means "leave the text".
const ToolCase kTools[] = {
    {"Collapse", CollapseLineBreaks, [] { return std::make_unique<CollapseLineBreaksTool>(); }},
    {"Merge", MergeParagraphs, [] { return std::make_unique<MergeParagraphsTool>(); }},
    {"DeleteAtStart", [](std::string_view t) { return DeleteSpaces(t, SpacePart::ParagraphStart); },
     [] { return std::make_unique<DeleteSpacesTool>(SpacePart::ParagraphStart); }},
    {"DeleteAtEnd", [](std::string_view t) { return DeleteSpaces(t, SpacePart::ParagraphEnd); },
     [] { return std::make_unique<DeleteSpacesTool>(SpacePart::ParagraphEnd); }},
    {"DeleteAtBothEnds", [](std::string_view t) { return DeleteSpaces(t, SpacePart::BothEnds); },
     [] { return std::make_unique<DeleteSpacesTool>(SpacePart::BothEnds); }},
    {"DeleteEverywhere", [](std::string_view t) { return DeleteSpaces(t, SpacePart::Everywhere); },
     [] { return std::make_unique<DeleteSpacesTool>(SpacePart::Everywhere); }},
    {"IndentFour", [](std::string_view t) { return IndentParagraphs(t, 4); },
     [] { return std::make_unique<IndentTool>(4); }},
    {"IndentNone", [](std::string_view t) { return IndentParagraphs(t, 0); },
     [] { return std::make_unique<IndentTool>(0); }},
    {"ThreeBreaksToTwo", [](std::string_view t) { return ChangeLineBreakCount(t, 3, 2); },
     [] { return std::make_unique<LineBreakCountTool>(3, 2); }},
    {"OneBreakToThree", [](std::string_view t) { return ChangeLineBreakCount(t, 1, 3); },
     [] { return std::make_unique<LineBreakCountTool>(1, 3); }},
    {"TwoBreaksToNone", [](std::string_view t) { return ChangeLineBreakCount(t, 2, 0); },
     [] { return std::make_unique<LineBreakCountTool>(2, 0); }},
    // Numbers from 8 run on over the parts and change width at 10.
    {"NumberBeforeEach", [](std::string_view t) { return InsertAtParagraphStart(t, {"<", true, "8", ">"}); },
     [] { return std::make_unique<AffixTool>(Affix{"<", true, "8", ">"}, true); }},
    {"TextAfterEach", [](std::string_view t) { return InsertAtParagraphEnd(t, {"\xD6\xD0", false, "", "."}); },
     [] { return std::make_unique<AffixTool>(Affix{"\xD6\xD0", false, "", "."}, false); }},
    // The whole result passes 60 bytes for the longer texts only: refused
    // in the part where it does.
    {"NumberAfterEachWithinALimit",
     [](std::string_view t) { return InsertAtParagraphEnd(t, {"#", true, "-3", ""}, 60); },
     [] { return std::make_unique<AffixTool>(Affix{"#", true, "-3", ""}, false, 60); }},
};

std::string Escaped(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            shown += c;
        } else {
            static const char kDigits[] = "0123456789ABCDEF";
            shown += {'\\', kDigits[byte >> 4], kDigits[byte & 15]};
        }
    }
    return shown;
}

TEST(LineAndParagraphToolsInParts, GiveTheWholeTextsResultAndVerdict) {
    for (const ToolCase& tool : kTools) {
        for (const std::string& text : kTexts) {
            const std::optional<AnsiText> whole = tool.whole(text);
            const bool collapse = std::string_view(tool.name) == "Collapse";
            // What the document holds afterwards; nothing when it is refused.
            const std::optional<AnsiText> expected = whole || !collapse ? whole : std::nullopt;
            for (std::size_t pieceBytes = 1; pieceBytes <= 9; ++pieceBytes) {
                for (std::size_t partBytes : {1, 3, 8, 1000}) {
                    std::unique_ptr<PieceTool> edit = tool.make();
                    PieceReader reader(text, pieceBytes);
                    GatheringLoad load;
                    const PieceEditOutcome outcome = EditInPieces(reader, *edit, load, NeverStop(), partBytes);
                    const std::string where = std::string(tool.name) + " of " + Escaped(text) + " pieces " +
                                              std::to_string(pieceBytes) + "/" + std::to_string(partBytes);
                    ASSERT_EQ(outcome == PieceEditOutcome::Refused, !expected.has_value()) << where;
                    if (!expected) continue;
                    EXPECT_EQ(EncodeAnsi(load.text), *expected) << where;
                    EXPECT_EQ(outcome, *expected == text ? PieceEditOutcome::Unchanged : PieceEditOutcome::Changed)
                        << where;
                }
            }
        }
    }
}

// The parts are really cut: many paragraphs read in small pieces are
// changed and written in many parts, not as one whole text.
TEST(LineAndParagraphToolsInParts, CutTheTextIntoManyParts) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += " \xD6\xD0\xCE\xC4 \r\n\r\n\r\n\x81\r\n";
    for (const ToolCase& tool : kTools) {
        std::unique_ptr<PieceTool> edit = tool.make();
        PieceReader reader(text, 4);
        GatheringLoad load;
        const PieceEditOutcome outcome = EditInPieces(reader, *edit, load, NeverStop(), 8);
        if (outcome == PieceEditOutcome::Refused) continue;
        EXPECT_GE(load.appends, 40) << tool.name;
    }
}

// The spaces and line breaks added are counted over the parts: a text whose
// additions pass the limit only together is refused, before the part that
// passes it is built. Each addition here is 1 MB; 1025 of them pass 1 GiB.
TEST(LineAndParagraphToolsInParts, RefuseWhatPassesTheLimitOnlyTogether) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<PieceTool>()> make;
        std::string first;  // one addition
        std::string rest;   // 1024 additions
    };
    std::string paragraphs;
    std::string runs;
    for (int i = 0; i < 1024; ++i) {
        paragraphs += "b\r\n";
        runs += "\r\nb";
    }
    const Case cases[] = {
        {"Indent", [] { return std::make_unique<IndentTool>(1 << 20); }, "a\r\n", paragraphs},
        // Cut before line breaks: only the last part may end in one.
        {"Breaks", [] { return std::make_unique<LineBreakCountTool>(1, (1 << 19) + 1); }, "a\r\nb", runs},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.make()->Change(c.first + c.rest)) << c.name << " whole";
        std::unique_ptr<PieceTool> edit = c.make();
        const std::optional<AnsiText> first = edit->Change(c.first);
        ASSERT_TRUE(first) << c.name;
        EXPECT_GT(first->size(), std::size_t{1} << 20) << c.name;
        EXPECT_FALSE(edit->Change(c.rest)) << c.name;
    }
}

TEST(LineAndParagraphToolsInParts, CutsFallWhereTheRulesAllow) {
    // After the LF of a line break whose CR starts a character; not after
    // 81 0D 0A, whose CR is a trail byte.
    EXPECT_EQ(CutAfterParagraph("ab\r\ncd", 6), 4u);
    EXPECT_EQ(CutAfterParagraph("ab\x81\r\ncd", 7), 0u);
    EXPECT_EQ(CutAfterParagraph("\xD6\xD0\r\n\x81\r\n", 7), 4u);
    // A line break split by the last read is found with its second byte.
    EXPECT_EQ(CutAfterParagraph("ab\r\n", 1), 4u);
    // Line breaks read before the fresh bytes were looked at already.
    EXPECT_EQ(CutAfterParagraph("ab\r\ncd", 2), 0u);
    // Before the first line break of the last run that follows another
    // character; never inside a run.
    EXPECT_EQ(CutBeforeLineBreaks("a\r\nb\r\n\r\n", 9), 4u);
    EXPECT_EQ(CutBeforeLineBreaks("\r\n\r\n", 4), 0u);
    EXPECT_EQ(CutBeforeLineBreaks("\xD6\xD0\r\n", 4), 2u);
    EXPECT_EQ(CutBeforeLineBreaks("\x81\r\n", 3), 0u);
}

}  // namespace
}  // namespace scribbet
