/*
 * Tests the recipe layer. SplitWords cuts a line into words by shell quoting rules, and QuoteWord
 * writes a form that SplitWords gives back unchanged. ParseRecipe turns UTF-8 recipe text into
 * numbered steps whose option values pass through the given encoder into document bytes. RunRecipe
 * applies the steps in order and stops at the first that refuses. RecordStep writes a step line
 * from a window's fields through a FieldReader. The tool table check requires each editor-run tool
 * to bind its options to fields, so that recorded lines parse back to the same calls.
 */
#include "tools/recipe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "core/code_page.h"

namespace scribbet {
namespace {

struct WordsCase {
    const char* name;
    std::string line;
    std::vector<std::string> words;
};

class SplitWordsTest : public ::testing::TestWithParam<WordsCase> {};

// On failure the optional is empty and error says why, and the ASSERT message shows it.
TEST_P(SplitWordsTest, CutsLikeAShell) {
    const WordsCase& c = GetParam();
    std::string error;
    const auto words = SplitWords(c.line, &error);
    ASSERT_TRUE(words) << error;
    EXPECT_EQ(*words, c.words);
}

// A backslash keeps its meaning outside quotes and inside double quotes, but single quotes keep
// every byte as it is. Quoted parts next to each other join into one word, so 'it'\''s' is "it's".
// $'...' reads C escapes, such as \x41 for 'A'. '#' starts a comment only at the start of a word
// outside quotes.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitWordsTest,
    ::testing::Values(
        WordsCase{"Plain", "replace --find a --with b", {"replace", "--find", "a", "--with", "b"}},
        WordsCase{"SingleQuotesKeepEverything", R"(x '$a \n "b"')", {"x", R"($a \n "b")"}},
        WordsCase{"ChineseInQuotes", "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'",
                  {"replace", "--find", "\xEF\xBC\x8C\xEF\xBC\x8C", "--with", "\xEF\xBC\x8C"}},
        WordsCase{"EmptyQuotedWord", "x '' \"\"", {"x", "", ""}},
        WordsCase{"QuoteInsideWordJoins", R"('it'\''s' a"b c")", {"it's", "ab c"}},
        WordsCase{"DoubleQuoteEscapes", R"("a\"b\\c\$d\n")", {R"(a"b\c$d\n)"}},
        WordsCase{"AnsiCQuotes", R"($'a\r\nb\t\x41\'')", {"a\r\nb\tA'"}},
        WordsCase{"BackslashOutsideQuotes", R"(a\ b \#c)", {"a b", "#c"}},
        WordsCase{"CommentAfterBlank", "collapse-line-breaks   # all of them", {"collapse-line-breaks"}},
        WordsCase{"HashInsideWordIsText", "x a#b '#c'", {"x", "a#b", "#c"}},
        WordsCase{"OnlyComment", "   # nothing", {}},
        WordsCase{"TabsSeparate", "a\t\tb", {"a", "b"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitWordsTest, ReportsAQuoteLeftOpen) {
    // "x 'a'\"b" closes its single-quoted part but leaves the double quote open, which must still
    // be reported.
    for (const char* line : {"x 'abc", "x \"abc", "x $'abc", "x 'a'\"b"}) {
        std::string error;
        EXPECT_FALSE(SplitWords(line, &error)) << line;
        EXPECT_NE(error.find("not closed"), std::string::npos) << line;
    }
}

// Every word a field may hold comes back from its quoted form, whatever it
// holds: quotes, backslashes, '#', line breaks, other control bytes, text
// from the system's Chinese locale data.
TEST(QuoteWordTest, SplitWordsGivesEveryQuotedWordBack) {
    // Words that break naive quoting: quotes of both kinds, backslashes, '$', '#', '~', leading
    // dashes, control bytes and line breaks.
    std::vector<std::string> samples = {
        "", "plain", "two words", "it's", "\"quoted\"", "back\\slash", "#hash", "a#b",
        "$HOME", "`cmd`", "\r\n", "tab\there", "\x01\x1F\x7F", "'", "''", "\\'", "$'x'",
        "~user", "--find", "-", "\xEF\xBC\x8C\xEF\xBC\x8C", "a'b\"c\\d$e\nf"};
    // If the locale file is absent, the stream fails, getline returns false at once, and only the
    // fixed samples are checked.
    std::ifstream locale("/usr/share/i18n/locales/zh_CN");
    std::string line;
    for (int i = 0; i < 400 && std::getline(locale, line); ++i) samples.push_back(line);
    for (const std::string& word : samples) {
        const std::string quoted = QuoteWord(word);
        // Framing the quoted word between "tool" and "end" catches quoting that leaks: a merged or
        // split word changes the count from 3.
        const auto words = SplitWords("tool " + quoted + " end");
        ASSERT_TRUE(words) << quoted;
        ASSERT_EQ(words->size(), 3u) << quoted;
        EXPECT_EQ((*words)[1], word) << quoted;
        // A raw line feed would cut one recipe step into two lines.
        EXPECT_EQ(quoted.find('\n'), std::string::npos) << "one step stays one line";
    }
}

// Uses EXPECT, not ASSERT, and returns an empty Recipe on failure, so the caller's size checks
// report the fault instead of dereferencing an empty optional.
Recipe MustParse(const std::string& text) {
    const ParsedRecipe parsed = ParseRecipe(text, EncodeAnsi);
    EXPECT_TRUE(parsed.recipe) << parsed.error;
    return parsed.recipe ? *parsed.recipe : Recipe{};
}

TEST(ParseRecipeTest, ReadsStepsSkippingCommentsBlankLinesAndByteOrderMark) {
    const Recipe recipe = MustParse(
        "\xEF\xBB\xBF# tidy up\r\n"
        "\r\n"
        "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'   # doubled commas\r\n"
        "  delete-spaces --at both\n"
        "collapse-line-breaks");
    ASSERT_EQ(recipe.steps.size(), 3u);
    EXPECT_EQ(recipe.steps[0].line, 3u);
    EXPECT_EQ(recipe.steps[0].call.tool->name, std::string("replace"));
    // Values are document bytes: GBK "，，" and "，".
    EXPECT_EQ(recipe.steps[0].call.Value("find"), "\xA3\xAC\xA3\xAC");
    EXPECT_EQ(recipe.steps[0].call.Value("with"), "\xA3\xAC");
    EXPECT_EQ(recipe.steps[1].line, 4u);
    EXPECT_EQ(recipe.steps[1].call.Value("at"), "both");
    EXPECT_EQ(recipe.steps[2].source, "collapse-line-breaks");
}

TEST(ParseRecipeTest, NamesTheLineOfTheFirstFault) {
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"upper\nfrobnicate\n", "line 2: unknown tool 'frobnicate'"},
        {"upper\n\nreplace --find a\n", "line 3: option --with is required for replace"},
        {"replace --find 'a --with b\n", "line 1: a ' is not closed"},
        {"upper in.txt\n", "line 1: a step names no file and no output"},
        {"upper -o out.txt\n", "line 1: a step names no file and no output"},
        {"numbered-lines --left a --right b --lines 3\n", "line 1: numbered-lines reads no text"},
        {"upper --help\n", "line 1: a step runs a tool"},
        {"delete-spaces --at middle\n", "line 1: option --at takes"},
        {"upper\n\xB0\xA1\n", "the recipe is not UTF-8 text"},  // GBK bytes
    };
    // Only the start of each error is fixed. The text after "takes" or after the tool name may
    // list details the test does not pin.
    for (const auto& c : cases) {
        const ParsedRecipe parsed = ParseRecipe(c.text, EncodeAnsi);
        EXPECT_FALSE(parsed.recipe) << c.text;
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << parsed.error;
    }
}

// The recipe's result is the tools run one after the other by hand.
TEST(RunRecipeTest, GivesWhatTheToolsGiveOneAfterTheOther) {
    const std::string text =
        "replace --find '\xEF\xBC\x8C\xEF\xBC\x8C' --with '\xEF\xBC\x8C'\n"
        "regex-replace --pattern '[0-9]+' --with N\n"
        "delete-spaces --at both\n"
        "collapse-line-breaks\n"
        "prefix --left '> ' --right '' --no-number\n";
    const Recipe recipe = MustParse(text);
    // "  第1段，，12 \r\n\r\n\r\n 第二段 \r\n" in GBK
    const AnsiText input = EncodeAnsi("  \xE7\xAC\xAC" "1\xE6\xAE\xB5\xEF\xBC\x8C\xEF\xBC\x8C" "12 \r\n\r\n\r\n \xE7\xAC\xAC\xE4\xBA\x8C\xE6\xAE\xB5 \r\n");
    // Applies every step's call with RunToolCall in turn, giving the result RunRecipe must
    // reproduce byte for byte.
    AnsiText byHand = input;
    for (const RecipeStep& step : recipe.steps) {
        ToolResult result = RunToolCall(step.call, byHand);
        ASSERT_TRUE(result.text) << step.source;
        byHand = *result.text;
    }
    const RecipeRun run = RunRecipe(recipe, input);
    ASSERT_TRUE(run.text) << run.error;
    // All five steps ran, so none refused.
    EXPECT_EQ(run.stepsRun, 5u);
    EXPECT_EQ(*run.text, byHand);
    // Decoded back to UTF-8 for a readable comparison: the doubled comma is halved, digit runs
    // become "N", spaces at paragraph ends are gone, the blank paragraphs are collapsed, and each
    // paragraph starts with "> ".
    EXPECT_EQ(DecodeAnsi(*run.text),
              "> \xE7\xAC\xAC" "N\xE6\xAE\xB5\xEF\xBC\x8C" "N\r\n> \xE7\xAC\xAC\xE4\xBA\x8C\xE6\xAE\xB5\r\n");
}

TEST(RunRecipeTest, StopsAtTheRefusingStepAndNamesIt) {
    // A million spaces before each of 2,000 paragraphs is past the growth limit.
    const Recipe recipe = MustParse("upper\nindent --spaces 1000000\nlower\n");
    std::string many;
    for (int i = 0; i < 2000; ++i) many += "a\r\n";
    const RecipeRun run = RunRecipe(recipe, many);
    EXPECT_FALSE(run.text);
    // Only upper finished before the refusal.
    EXPECT_EQ(run.stepsRun, 1u);
    // Zero-based: index 1 is the indent step on the second line, and lower after it never runs.
    EXPECT_EQ(run.failedStep, 1u);
    EXPECT_FALSE(run.error.empty());
}

// Answers from two maps. A name missing from its map gives nullopt, which RecordStep takes as a
// field the window lacks.
class Fields final : public FieldReader {
public:
    std::map<std::string, std::string> texts;
    std::map<std::string, bool> checks;
    std::optional<std::string> Text(const std::string& name) const override {
        const auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    std::optional<bool> Checked(const std::string& name) const override {
        const auto it = checks.find(name);
        if (it == checks.end()) return std::nullopt;
        return it->second;
    }
};

// What the recording writes is read back as the same call.
TEST(RecordStepTest, WritesALineThatParsesBackToTheFieldValues) {
    Fields fields;
    fields.texts = {{"searchText", "it's \"x\" #1 \xEF\xBC\x8C"}, {"replacementText", ""},
                    {"leftText", "> "}, {"rightText", ""}, {"startNumber", ""}};
    // Of the four end choices only paragraphEnd is checked, which is why the delete-spaces line
    // must read "--at end".
    fields.checks = {{"matchCase", true}, {"numbered", false}, {"paragraphStart", false},
                     {"paragraphEnd", true}, {"bothEnds", false}, {"everywhere", false}};
    const auto replace = RecordStep(*FindCommandTool("replace"), fields);
    const auto prefix = RecordStep(*FindCommandTool("prefix"), fields);
    const auto spaces = RecordStep(*FindCommandTool("delete-spaces"), fields);
    ASSERT_TRUE(replace && prefix && spaces);
    // numbered is unchecked, so the flag --no-number is written, and the empty right text is kept
    // as ''.
    EXPECT_EQ(*prefix, "prefix --left '> ' --right '' --no-number");
    EXPECT_EQ(*spaces, "delete-spaces --at end");
    const Recipe recipe = MustParse(*replace + "\n" + *prefix + "\n" + *spaces + "\n");
    ASSERT_EQ(recipe.steps.size(), 3u);
    const ToolCall& call = recipe.steps[0].call;
    // The recorded find text is UTF-8, and parsing passes it through EncodeAnsi, so the expected
    // value is encoded the same way.
    EXPECT_EQ(call.Value("find"), EncodeAnsi("it's \"x\" #1 \xEF\xBC\x8C"));
    EXPECT_EQ(call.Value("with"), "");
    EXPECT_TRUE(call.HasFlag("match-case"));
    EXPECT_TRUE(recipe.steps[1].call.HasFlag("no-number"));
    // A field the window lacks gives no step rather than a wrong one.
    EXPECT_FALSE(RecordStep(*FindCommandTool("split"), fields));
}

// A tool that a window or menu runs can be recorded only when every option
// says which field it comes from; a row added without that would record
// steps that replay differently.
TEST(ToolTableTest, EveryToolRunFromTheEditorBindsEachOptionToAField) {
    // Menu-only tools must each have a command of their own; insert().second is false for a
    // command used twice.
    std::set<std::string> commands;
    for (const ToolSpec& tool : CommandTools()) {
        // A report prints figures and leaves the text as it was: no step to record.
        if (!tool.readsInput || tool.report) continue;
        // Every recordable tool needs a menu command, with or without a window.
        ASSERT_NE(tool.binding.command, nullptr) << tool.name << " has no menu command";
        // Without a window a tool runs straight from the menu, so it can have no options to
        // record.
        if (!tool.binding.window) {
            EXPECT_TRUE(tool.options.empty()) << tool.name << ": a menu alone sets no option";
            EXPECT_TRUE(commands.insert(tool.binding.command).second) << tool.name;
            continue;
        }
        // A windowed tool must name the button that runs it.
        EXPECT_NE(tool.binding.button, nullptr) << tool.name;
        for (const ToolOption& option : tool.options) {
            // A seed repeats an order from the shell; a window draws from the
            // program's random source instead.
            if (std::string_view(option.name) == "seed") continue;
            // FieldReading::None would leave RecordStep with nowhere to read this option from.
            EXPECT_NE(option.field.reading, FieldReading::None) << tool.name << " --" << option.name;
            // A choice is read from one check field per allowed value, so the field name list and
            // the choice list must be the same length.
            if (option.kind == OptionKind::Choice) {
                EXPECT_EQ(option.field.reading, FieldReading::CheckedChoice) << option.name;
                EXPECT_EQ(option.field.names.size(), option.choices.size()) << option.name;
            }
        }
    }
}

}  // namespace
}  // namespace scribbet
