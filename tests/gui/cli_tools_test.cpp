// The same documents and fields through a tool's window in a whole editor
// and through scribbet-tool: both must leave the same bytes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QClipboard>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "cli/encoded_cases.h"
#include "cli/run_tool.h"
#include "cli/tool_cases.h"
#include "tools/tool_table.h"
#include "editor_fixture.h"

namespace scribbet {
namespace {

// How a window takes a tool's command line: the menu item that opens it,
// the field or button behind each option, a button to choose first (an
// operation) and the button that runs it. A flag clicks its button; a
// choice clicks the button named "option=value".
struct WindowFace {
    const char* command;
    // Keyed by option name, or "option=value" for a choice, each mapped to the object name of its
    // field or button.
    std::map<std::string, const char*> fields;
    const char* choose;  // nullptr: the window's default operation
    const char* run;     // nullptr: the menu item does the work itself
};

// Keyed by the tool name in args[0]; both maps are function statics, built once on first call.
const std::map<std::string, WindowFace>& Faces() {
    // Shared by prefix, suffix and numbered-lines, whose windows name these fields the same way.
    static const std::map<std::string, const char*> kAffix = {
        {"left", "leftText"}, {"right", "rightText"}, {"start", "startNumber"},
        {"no-number", "numbered"}, {"lines", "lineCount"}};
    static const std::map<std::string, WindowFace> kFaces = {
        {"upper", {"convert.upper", {}, nullptr, nullptr}},
        {"lower", {"convert.lower", {}, nullptr, nullptr}},
        {"full-width", {"convert.fullWidth", {}, nullptr, nullptr}},
        {"half-width", {"convert.halfWidth", {}, nullptr, nullptr}},
        {"merge-paragraphs", {"paragraphs.merge", {}, nullptr, nullptr}},
        {"seconds-to-hms", {"time.fromSeconds", {}, nullptr, nullptr}},
        {"collapse-line-breaks", {"lineBreaks.collapse", {}, nullptr, nullptr}},
        {"hms-to-seconds", {"time.toSeconds", {}, nullptr, nullptr}},
        {"replace",
         {"replace.basic",
          {{"find", "searchText"}, {"with", "replacementText"}, {"match-case", "matchCase"}},
          nullptr,
          "replace"}},
        {"replace-line-break",
         {"replace.lineBreak",
          {{"find-before", "searchBefore"}, {"find-after", "searchAfter"},
           {"with-before", "replacementBefore"}, {"with-after", "replacementAfter"},
           {"no-find-separator", "searchSeparator"}, {"no-with-separator", "replacementSeparator"},
           {"match-case", "matchCase"}},
          nullptr,
          "replace"}},
        {"replace-tab",
         {"replace.tab",
          {{"find-before", "searchBefore"}, {"find-after", "searchAfter"},
           {"with-before", "replacementBefore"}, {"with-after", "replacementAfter"},
           {"no-find-separator", "searchSeparator"}, {"no-with-separator", "replacementSeparator"},
           {"match-case", "matchCase"}},
          nullptr,
          "replace"}},
        {"regex-replace",
         {"replace.regex",
          {{"pattern", "firstField"}, {"with", "secondField"}, {"match-case", "matchCase"},
           {"chars", "matchCharacters"}},
          nullptr,
          "action"}},
        {"regex-extract",
         {"replace.regex",
          {{"pattern", "firstField"}, {"match-case", "matchCase"}, {"chars", "matchCharacters"}},
          "secondOperation", "action"}},
        {"delete-range",
         {"text.byteRange", {{"start", "firstField"}, {"length", "secondField"}}, nullptr,
          "action"}},
        {"extract-range",
         {"text.byteRange", {{"start", "firstField"}, {"length", "secondField"}},
          "secondOperation", "action"}},
        {"line-break-count",
         {"lineBreaks.count", {{"from", "replacedCount"}, {"to", "insertedCount"}}, nullptr,
          "confirm"}},
        {"split", {"text.split", {{"separator", "separator"}}, nullptr, "startSplit"}},
        {"indent", {"spaces.indent", {{"spaces", "indentation"}}, nullptr, "adjust"}},
        {"delete-spaces",
         {"spaces.delete",
          {{"at=start", "paragraphStart"}, {"at=end", "paragraphEnd"}, {"at=both", "bothEnds"},
           {"at=all", "everywhere"}},
          nullptr,
          "confirm"}},
        {"prefix", {"paragraphs.prefix", kAffix, nullptr, "action"}},
        {"suffix", {"paragraphs.suffix", kAffix, nullptr, "action"}},
        {"numbered-lines", {"generate.numberedLines", kAffix, nullptr, "action"}},
        {"select-paragraphs",
         {"paragraphs.select",
          {{"numbers", "paragraphNumbers"}, {"mode=delete", "deleteParagraphs"},
           {"mode=keep", "keepParagraphs"}},
          nullptr,
          "run"}},
        {"sort-paragraphs",
         {"paragraphs.order",
          {{"by=pinyin", "byPinyin"}, {"by=strokes", "byStrokes"}, {"by=codepoint", "byCodePoint"},
           {"by=number", "byNumber"}, {"by=length", "byLength"}, {"descending", "descending"},
           {"unique", "sortUnique"}, {"ignore-case", "ignoreCase"}, {"ignore-width", "ignoreWidth"}},
          nullptr,
          "sort"}},
        {"unique-paragraphs",
         {"paragraphs.order",
          {{"adjacent", "uniqueAdjacent"}, {"trim", "trim"}, {"ignore-case", "ignoreCase"}},
          nullptr,
          "unique"}},
        {"remove-empty-paragraphs",
         {"paragraphs.order", {{"blank", "blank"}}, nullptr, "removeEmpty"}},
        {"reverse-paragraphs", {"paragraphs.order", {}, nullptr, "reverse"}},
    };
    return kFaces;
}

// Only cases whose tool has an entry in Faces are run through a window; the rest run only as
// command lines elsewhere.
std::vector<ToolCase> CasesWithAWindow() {
    std::vector<ToolCase> cases;
    for (const ToolCase& c : ToolCases()) {
        if (Faces().count(c.args[0])) cases.push_back(c);
    }
    return cases;
}

class ToolWindowFixture : public EditorFixture {
protected:
    // The first visible top-level dialog is taken as the tool's window; null when none is open.
    QDialog* OpenToolWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible()) return dialog;
        }
        return nullptr;
    }
    // The option's field or button in the window, failing the test when absent.
    template <typename W>
    W* Child(QWidget& window, const WindowFace& face, const std::string& key) {
        const auto it = face.fields.find(key);
        // EXPECT rather than ASSERT because gtest's fatal assertions need a void function; the
        // caller asserts on the returned pointer to stop.
        EXPECT_NE(it, face.fields.end()) << key;
        if (it == face.fields.end()) return nullptr;
        W* child = window.findChild<W*>(QString::fromUtf8(it->second));
        EXPECT_NE(child, nullptr) << it->second;
        return child;
    }
    // Presses the tool's menu item and fills and runs its window as a user
    // would with the values of the command line.
    void RunWindow(const ToolCase& c) {
        // The document starts from the case's input bytes before the menu item acts on it.
        edit().ResetText(c.input);
        RunWindowOnDocument(c.args);
    }
    void RunWindowOnDocument(const std::vector<std::string>& args) {
        // The args are wrapped in a case with empty name, input and expected, since only args are
        // read from here on.
        const ToolCase c{"", args, "", ""};
        const WindowFace& face = Faces().at(c.args[0]);
        Trigger(face.command);
        // Tools without a run button finish inside Trigger, so no window is looked for.
        if (!face.run) return;
        QDialog* window = OpenToolWindow();
        ASSERT_NE(window, nullptr);
        // The operation button is clicked before the fields are filled, so filling happens in the
        // chosen operation's state.
        if (face.choose) {
            auto* button = window->findChild<QAbstractButton*>(face.choose);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // The tool's option table decides whether each argument is a flag, a choice or a text
        // field.
        const ToolSpec* tool = FindCommandTool(c.args[0]);
        ASSERT_NE(tool, nullptr);
        // Index 0 is the tool name, so options start at 1.
        for (std::size_t i = 1; i < c.args.size(); ++i) {
            std::string name = c.args[i].substr(2);  // past "--"
            std::optional<std::string> value;
            // "--with=x" gives name "with" and value "x"; "--with" alone leaves the value unset
            // for the next argument to supply.
            if (const std::size_t equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            const auto option = std::find_if(tool->options.begin(), tool->options.end(),
                                             [&](const ToolOption& o) { return name == o.name; });
            ASSERT_NE(option, tool->options.end()) << name;
            // A flag takes no value, so it consumes no following argument.
            if (option->kind == OptionKind::Flag) {
                auto* flag = Child<QAbstractButton>(*window, face, name);
                ASSERT_NE(flag, nullptr);
                QTest::mouseClick(flag, Qt::LeftButton);
                continue;
            }
            // The value comes from the next argument, and i is advanced past it so the loop does
            // not read it as an option.
            if (!value) value = c.args[++i];
            if (option->kind == OptionKind::Choice) {
                // A choice's button is found under "name=value", for example "at=start" for
                // delete-spaces.
                auto* choice = Child<QAbstractButton>(*window, face, name + "=" + *value);
                ASSERT_NE(choice, nullptr);
                QTest::mouseClick(choice, Qt::LeftButton);
            } else {
                auto* field = Child<QLineEdit>(*window, face, name);
                ASSERT_NE(field, nullptr);
                // Retype replaces the field's text with the value, as typed by a user.
                Retype(field, QString::fromUtf8(*value));
            }
        }
        // Clicked last, after every option is in place.
        auto* run = window->findChild<QAbstractButton*>(face.run);
        ASSERT_NE(run, nullptr);
        QTest::mouseClick(run, Qt::LeftButton);
    }
};

class WindowAndToolTest : public ToolWindowFixture,
                          public ::testing::WithParamInterface<ToolCase> {};

TEST_P(WindowAndToolTest, GiveTheSameBytes) {
    const ToolCase& c = GetParam();
    // A fatal failure inside the helper ends the test here, before the window's text is read.
    ASSERT_NO_FATAL_FAILURE(RunWindow(c));
    const AnsiText fromWindow = edit().GetText();

    const std::filesystem::path folder = dir.path().toStdString();
    std::vector<std::string> args = c.args;
    // Tools that read input get the case's input in a binary file whose path is appended last;
    // others receive only their options.
    if (FindCommandTool(c.args[0])->readsInput) {
        const std::filesystem::path input = folder / "in.txt";
        std::ofstream(input, std::ios::binary) << c.input;
        args.push_back(input.string());
    }
    // Run with empty standard input in the fixture's folder; the output must match the window's
    // bytes, and both must match the expected bytes.
    const ToolRun run = RunTool(args, "", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, fromWindow);
    EXPECT_EQ(fromWindow, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Tools, WindowAndToolTest, ::testing::ValuesIn(CasesWithAWindow()),
                         [](const auto& info) { return std::string(info.param.name); });

// The same cases on a UTF-8 or UTF-16 file written by iconv: the editor opens
// it, the window runs, Save writes it back; scribbet-tool reads the same file.
// Both give the file the expected bytes in its own encoding.
std::vector<EncodedToolCase> EncodedCasesWithAWindow() {
    std::vector<EncodedToolCase> cases;
    for (const EncodedToolCase& c : EncodedToolCases()) {
        // Kept only when the tool reads input, the case has expected bytes and its args carry no
        // "--encoding" option.
        const bool fromAFile = FindCommandTool(c.args[0])->readsInput && c.expected &&
                               std::find(c.args.begin(), c.args.end(), "--encoding") == c.args.end();
        if (fromAFile && Faces().count(c.args[0])) cases.push_back(c);
    }
    return cases;
}

class EncodedWindowAndToolTest : public ToolWindowFixture,
                                 public ::testing::WithParamInterface<EncodedToolCase> {};

TEST_P(EncodedWindowAndToolTest, GiveTheSameBytesInTheFilesEncoding) {
    // Without iconv the test is skipped rather than failed.
    if (!SCRIBBET_HAVE_ICONV) GTEST_SKIP() << "no glibc iconv to convert with";
    const EncodedToolCase& c = GetParam();
    const std::filesystem::path folder = dir.path().toStdString();
    // Two copies of the same input, so the window and the tool each rewrite their own file and
    // neither sees the other's result.
    std::ofstream(folder / "window.txt", std::ios::binary) << c.input;
    std::ofstream(folder / "tool.txt", std::ios::binary) << c.input;

    // Queued before the open command so the file chooser it shows answers with window.txt.
    prompts.choices.push_back((folder / "window.txt").string());
    Trigger("file.open");
    ASSERT_NO_FATAL_FAILURE(RunWindowOnDocument(c.args));
    // Saving writes the changed document back into window.txt, which is then compared byte for
    // byte.
    Trigger("file.save");
    EXPECT_EQ(ReadAll(folder / "window.txt"), *c.expected);

    std::vector<std::string> args = c.args;
    // The file path and "--in-place" go after the options, so the tool rewrites tool.txt instead
    // of printing.
    args.insert(args.end(), {(folder / "tool.txt").string(), "--in-place"});
    const ToolRun run = RunTool(args, "", folder);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadAll(folder / "tool.txt"), *c.expected);
}

// Each case is named after its own name.
INSTANTIATE_TEST_SUITE_P(Tools, EncodedWindowAndToolTest,
                         ::testing::ValuesIn(EncodedCasesWithAWindow()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace scribbet
