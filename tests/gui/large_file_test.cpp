// Large files through the real editor: loaded in pieces into the edit area,
// edited, undone and saved with the keys, cancelled in the progress window,
// refused when memory is short; and find searching the edit area in place.
#include <QCheckBox>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "core/code_page.h"
#include "core/memory_document.h"
#include "editor_fixture.h"
#include "platform/long_work.h"
#include "platform/text_tool_run.h"
#include "reshape/delete_spaces_dialog.h"
#include "reshape/indent_dialog.h"
#include "reshape/line_break_count_dialog.h"
#include "reshape/sequence_dialog.h"

namespace scribbet {
namespace {

// A GBK or UTF-8 file of a few MB written by python: CR LF lines of Chinese,
// ASCII words, digits and four-byte GB18030 characters.
void WriteWithPython(const QString& path, const char* encoding, int lines) {
    const std::string command =
        std::string("python3 -c \"import sys, random\n"
                    "random.seed(5)\n"
                    "words = ['中文', '的', '是', '在', 'abc', '42', ' ', '，', '。', '𠀀', '😀', 'GBK']\n"
                    "text = ''.join(''.join(random.choice(words) for _ in range(random.randint(5, 40))) + "
                    "'\\r\\n' for _ in range(int(sys.argv[2])))\n"
                    "open(sys.argv[1], 'wb').write(text.encode(sys.argv[3]))\" '") +
        path.toStdString() + "' " + std::to_string(lines) + " " + encoding;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class LargeFileTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        m_oldDelay = SetProgressWindowDelay(0);
        // Odd pieces, so their ends fall inside characters and CR LF pairs.
        window().Commands().SetStreaming(0, 4099);
    }
    void TearDown() override { SetProgressWindowDelay(m_oldDelay); }

    // The window manager gives the main window back its focus when the
    // progress window closes; offscreen there is none, so that is done here.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        ActivateMainWindow();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
    }
    void OpenWithKeys(const QString& name) {
        edit().setFocus();
        prompts.choices.push_back(Path(name).toStdString());
        Press(Qt::Key_O);
    }
    static QWidget* ProgressWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->objectName() == QStringLiteral("longWorkWindow")) {
                return widget;
            }
        }
        return nullptr;
    }

private:
    int m_oldDelay = 0;
};

TEST_F(LargeFileTest, LoadedInPiecesEditedUndoneAndSavedGivesTheSameBytes) {
    // Python's "utf-16" puts the little-endian mark first.
    for (const char* encoding : {"gb18030", "utf-8", "utf-16"}) {
        WriteWithPython(Path("big.txt"), encoding, 60000);
        const QByteArray original = Get("big.txt");
        ASSERT_GT(original.size(), 1 << 20) << encoding;
        OpenWithKeys("big.txt");
        // The document is what the file's bytes read whole give.
        const std::string bytes(original.constData(), static_cast<std::size_t>(original.size()));
        EXPECT_TRUE(edit().GetText() == DecodeFile(bytes).text) << encoding;
        EXPECT_EQ(window().Commands().CurrentPath(), Path("big.txt").toStdString());
        EXPECT_FALSE(edit().IsModified());

        // Typed at the end, undone: saved byte for byte.
        Press(Qt::Key_End);
        Type("x");
        EXPECT_TRUE(edit().IsModified());
        Press(Qt::Key_Z);
        // GB18030's four-byte characters are written after a question.
        const bool asks = std::string(encoding) == "gb18030";
        if (asks) prompts.answers.push_back(Answer::Yes);
        Press(Qt::Key_S);
        EXPECT_FALSE(edit().IsModified()) << encoding;
        EXPECT_TRUE(Get("big.txt") == original) << encoding;
        // Typed and saved: the file gains the letter at its end.
        Type("y");
        if (asks) prompts.answers.push_back(Answer::Yes);
        Press(Qt::Key_S);
        const QByteArray y = std::string(encoding) == "utf-16" ? QByteArray("y\0", 2) : QByteArray("y");
        EXPECT_TRUE(Get("big.txt") == original + y) << encoding;
        EXPECT_FALSE(edit().IsModified());
    }
}

// A file of `unit` (a python string literal) written `times` over by python.
void WriteRepeated(const QString& path, const char* encoding, const char* unit, int times) {
    const std::string command = std::string("python3 -c \"import sys\n"
                                            "open(sys.argv[1], 'wb').write((") +
                                unit + " * int(sys.argv[2])).encode(sys.argv[3]))\" '" +
                                path.toStdString() + "' " + std::to_string(times) + " " + encoding;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(LargeFileTest, StatusBarOfAFileLoadedInPiecesIsThatOfTheWholeFile) {
    struct Case {
        const char* encoding;
        const char* unit;
    };
    // Pieces of 16 and 17 bytes against units of other lengths cut the text
    // everywhere: between CR and LF, after a lone CR, before a lone LF.
    const Case cases[] = {
        {"gbk", "'\\u4e2d\\u6587abc\\r\\n'"},
        {"gb18030", "'\\u7532\\r\\n\\u4e59\\n\\u4e19\\r\\u4e01\\U00020000'"},
        {"utf-8", "'line \\u00e9\\U00020000\\n'"},
        // Surrogate pairs and code units cut by the pieces too.
        {"utf-16", "'\\u7532\\r\\n\\U00020000\\n\\u4e19\\r'"},
        {"gbk", "'\\u3007x\\r'"},
        {"gbk", "'\\u6c49\\u5b57 no line end '"},
    };
    const auto shown = [this] {
        return (window().LineEndsStatus().text() + QStringLiteral(" | ") + window().CountsStatus().text())
            .toStdString();
    };
    for (const Case& c : cases) {
        WriteRepeated(Path("big.txt"), c.encoding, c.unit, 1001);
        window().Commands().SetStreaming(Pos{1} << 40, 4099);
        OpenWithKeys("big.txt");
        const std::string whole = shown();
        ASSERT_FALSE(window().CountsStatus().text().isEmpty());
        for (const Pos pieceBytes : {16, 17, 4099}) {
            window().Commands().SetStreaming(0, pieceBytes);
            OpenWithKeys("big.txt");
            EXPECT_EQ(shown(), whole) << c.unit << " in pieces of " << pieceBytes;
        }
        // Once the view has caught up with the new text the figures stay.
        QTest::qWait(400);
        EXPECT_EQ(shown(), whole) << c.unit;
    }

    // Typing into the loaded text counts it again, as into a text read whole;
    // undoing the typing gives the loaded figures back.
    WriteRepeated(Path("big.txt"), "gbk", "'\\u7532\\r\\n\\u4e59\\n'", 1001);
    window().Commands().SetStreaming(Pos{1} << 40, 4099);
    OpenWithKeys("big.txt");
    const std::string loaded = shown();
    Press(Qt::Key_End);
    Type("x\r");
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() != loaded; }, 3000));
    const std::string typed = shown();
    window().Commands().SetStreaming(0, 17);
    prompts.answers.push_back(Answer::No);  // the typing is not saved
    OpenWithKeys("big.txt");
    EXPECT_EQ(shown(), loaded);
    Press(Qt::Key_End);
    Type("x\r");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == typed; }, 3000)) << shown();
    Press(Qt::Key_Z);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == loaded; }, 3000)) << shown();
}

TEST_F(LargeFileTest, CancelledLoadKeepsTheOldDocument) {
    WriteWithPython(Path("big.txt"), "gb18030", 60000);
    Type("old");
    const std::string caption = window().windowTitle().toStdString();
    // Pieces so small that the load takes long enough to be cancelled.
    window().Commands().SetStreaming(0, 16);
    prompts.answers.push_back(Answer::No);  // do not save "old" first
    bool cancelled = false;
    auto* poll = new QTimer(&window());
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [&cancelled, poll] {
        QWidget* progress = ProgressWindow();
        if (!progress) return;
        poll->stop();
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = true;
    });
    poll->start();
    OpenWithKeys("big.txt");
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(edit().GetText(), "old");
    EXPECT_TRUE(edit().IsModified());
    EXPECT_TRUE(window().Commands().CurrentPath().empty());
    EXPECT_EQ(window().windowTitle().toStdString(), caption);
    // The kept document keeps its undo: the typing goes as one step.
    Press(Qt::Key_Z);
    EXPECT_EQ(edit().GetText(), "");
}

TEST_F(LargeFileTest, FileTooLargeForMemoryIsRefusedWithTheReason) {
    WriteWithPython(Path("big.txt"), "gb18030", 60000);
    Type("old");
    window().Commands().SetAvailableMemory([] { return std::optional<Pos>(Pos{1} << 20); });
    prompts.answers.push_back(Answer::No);
    OpenWithKeys("big.txt");
    EXPECT_EQ(edit().GetText(), "old");
    EXPECT_TRUE(window().Commands().CurrentPath().empty());
    ASSERT_FALSE(prompts.messages.empty());
    const auto& said = prompts.messages.back();
    EXPECT_EQ(said.kind, MessageKind::Error);
    EXPECT_NE(said.text.find("内存不足"), std::string::npos) << said.text;
    EXPECT_NE(said.text.find("当前文档未改动"), std::string::npos) << said.text;
}

// Find in the edit area's own bytes selects what the search over the code
// page bytes selects, from every place, in both directions.
TEST(EditAreaFind, FindsWhatTheCodePageSearchFinds) {
    // 中 D6 D0, 文 CE C4; 丂 81 40 has the trail byte '@', 侫 81 61 the trail
    // byte 'a', which case folding matches with 'A' (81 41, 丄).
    const AnsiText text = "ab\xD6\xD0\xCE\xC4" "Ab\r\n\x81\x61x\x81\x41\xD6\xD0" "aB\xCE\xC4\x81\x40!";
    const std::vector<AnsiText> sought = {"ab", "AB", "\xD6\xD0", "\xCE\xC4" "a", "\r\n",
                                          "\x81\x61", "\x81\x41", "x", "!", "missing"};
    EditArea edit;
    edit.ResetText(text);
    MemoryClipboard clipboard;
    MemoryDocument memory(clipboard);
    memory.ResetText(text);
    for (const AnsiText& word : sought) {
        for (const bool forward : {true, false}) {
            for (const bool ignoreCase : {true, false}) {
                for (Pos at = 0; at <= static_cast<Pos>(text.size()); ++at) {
                    edit.SetSelection(at, 0);
                    memory.SetSelection(edit.GetSelection().start, 0);
                    const bool found = edit.FindAndSelectText(word, forward, ignoreCase);
                    const bool expected = memory.Document::FindAndSelectText(word, forward, ignoreCase);
                    ASSERT_EQ(found, expected) << DecodeAnsi(word) << " from " << at << " forward " << forward
                                               << " ignoreCase " << ignoreCase;
                    EXPECT_EQ(edit.GetSelection(), memory.GetSelection())
                        << DecodeAnsi(word) << " from " << at << " forward " << forward;
                }
            }
        }
    }
}


std::string Where(const AnsiText& a, const AnsiText& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    const auto show = [&](const AnsiText& t) {
        std::string out;
        for (std::size_t i = at >= 6 ? at - 6 : 0; i < std::min(t.size(), at + 8); ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(t[i]));
            out += hex;
        }
        return out;
    };
    return " at " + std::to_string(at) + " sizes " + std::to_string(a.size()) + "/" + std::to_string(b.size()) +
           ": " + show(a) + "| " + show(b);
}

// Whole-text tools on a document above the large size: read in pieces of the
// edit area's own text, changed part by part and swapped in, kept for undo.
class LargeToolTest : public LargeFileTest {
protected:
    void SetUp() override {
        LargeFileTest::SetUp();
        m_oldPart = SetTextToolPartBytes(5);
    }
    void TearDown() override {
        SetTextToolPartBytes(m_oldPart);
        LargeFileTest::TearDown();
    }
    // Every text counts as large (or, with `large` false, none does); the
    // text is read in pieces of `readPiece` bytes.
    void MakeLarge(bool large, Pos readPiece = 4099) {
        edit().SetPieceSizes(large ? 0 : Pos{1} << 40, readPiece);
    }
    // The file opened afresh, what the edit area held dropped unsaved.
    void Reopen(const QString& name) {
        if (edit().IsModified()) prompts.answers.push_back(Answer::No);
        OpenWithKeys(name);
        QTest::qWait(50);
    }
    QWidget* ReplaceWindow() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == QStringLiteral("替换")) return widget;
        }
        return nullptr;
    }
    // Replaces through the replace window as a user does: fields typed, the
    // case box set, the button clicked.
    void ReplaceWithWindow(const QString& sought, const QString& replacement, bool matchCase) {
        Trigger("replace.basic");
        QWidget* window = ReplaceWindow();
        ASSERT_NE(window, nullptr);
        for (const auto& [name, text] : {std::pair{"searchText", sought}, {"replacementText", replacement}}) {
            Retype(window->findChild<QLineEdit*>(QString::fromLatin1(name)), text);
        }
        auto* box = window->findChild<QCheckBox*>(QStringLiteral("matchCase"));
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != matchCase) QTest::mouseClick(box, Qt::LeftButton);
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("replace")), Qt::LeftButton);
        // Closed, so that the keys that follow go to the main window.
        window->close();
    }

private:
    std::size_t m_oldPart = 0;
};

TEST_F(LargeToolTest, CaseAndWidthInPiecesGiveTheWholeTextResultAndUndoAsOneStep) {
    // Full-width forms, ASCII of both cases, four-byte characters, lone CR
    // and LF beside CR LF.
    WriteRepeated(Path("big.txt"), "gb18030",
                  "'Ab\\uff21\\uff41\\u4e2d z\\uff0c\\U00020000\\u3000*\\r\\nq\\nR\\r'", 700);
    const char* const commands[] = {"convert.upper", "convert.lower", "convert.fullWidth",
                                    "convert.halfWidth"};
    for (const char* command : commands) {
        MakeLarge(false);
        Reopen("big.txt");
        const AnsiText original = edit().GetText();
        Trigger(command);
        const AnsiText whole = edit().GetText();
        ASSERT_TRUE(whole != original) << command;
        // Pieces of 1 to 3 bytes cut before and after every byte: inside
        // CR LF, between the characters of a four-byte code's pair.
        for (const Pos readPiece : {1, 2, 3, 4099}) {
            MakeLarge(true, readPiece);
            Reopen("big.txt");
            ASSERT_FALSE(edit().IsModified());
            Trigger(command);
            EXPECT_TRUE(edit().GetText() == whole) << command << " in pieces of " << readPiece << Where(edit().GetText(), whole);
            EXPECT_TRUE(edit().IsModified());
            EXPECT_EQ(edit().GetSelection(), (Selection{0, 0}));
            Press(Qt::Key_Z);
            EXPECT_TRUE(edit().GetText() == original) << command << " undone";
            Press(Qt::Key_Z);
            EXPECT_TRUE(edit().GetText() == whole) << command << " redone";
        }
        // Typing after the tool is the one step now: Undo takes the typing only.
        Press(Qt::Key_End);
        Type("k");
        EXPECT_TRUE(edit().GetText() == whole + "k") << command;
        Press(Qt::Key_Z);
        EXPECT_TRUE(edit().GetText() == whole) << command;
        Press(Qt::Key_Z);
        EXPECT_TRUE(edit().GetText() == whole + "k") << command;
    }
}

TEST_F(LargeToolTest, ReplaceInPiecesFindsEveryMatchWhereverThePiecesEnd) {
    // A match (b中, 3 bytes) and a CR LF in every unit of 9 bytes: pieces of
    // 1 to 8 bytes end inside, before and after matches everywhere.
    WriteRepeated(Path("big.txt"), "gbk", "'ab\\u4e2d\\r\\nAB\\u4e2d'", 900);
    struct Case {
        const char* sought;
        const char* replacement;
        bool matchCase;
    };
    const Case cases[] = {
        {"b中", "<替>", true},
        {"b中", "", false},
        {"中A", "x", false},  // across the units, 中 then ab
        {"Ab", "abab", false},
        {"nothing", "x", false},
    };
    for (const Case& c : cases) {
        const QString sought = QString::fromUtf8(c.sought);
        const QString replacement = QString::fromUtf8(c.replacement);
        MakeLarge(false);
        Reopen("big.txt");
        const AnsiText original = edit().GetText();
        ReplaceWithWindow(sought, replacement, c.matchCase);
        const AnsiText whole = edit().GetText();
        const bool changes = whole != original;
        EXPECT_EQ(edit().IsModified(), changes) << c.sought;
        for (const Pos readPiece : {1, 2, 3, 4, 5, 7, 8, 4099}) {
            MakeLarge(true, readPiece);
            Reopen("big.txt");
            ReplaceWithWindow(sought, replacement, c.matchCase);
            EXPECT_TRUE(edit().GetText() == whole) << c.sought << " in pieces of " << readPiece << Where(edit().GetText(), whole);
            EXPECT_EQ(edit().IsModified(), changes) << c.sought << " in pieces of " << readPiece;
            EXPECT_EQ(edit().CanUndo(), changes) << c.sought << " in pieces of " << readPiece;
        }
        if (!changes) continue;
        Press(Qt::Key_Z);
        EXPECT_TRUE(edit().GetText() == original) << c.sought;
    }
}

// A GBK file of `paragraphs` paragraphs written by python: the Chinese lines
// of the installed Chinese manual pages, with ASCII and full-width spaces at
// both ends, runs of one to four line breaks after them and now and then a
// lone LF.
void WriteManualParagraphs(const QString& script, const QString& path, int paragraphs) {
    std::ofstream(script.toStdString()) << R"(import glob, gzip, random, re, sys
random.seed(11)
lines = []
for name in sorted(glob.glob('/usr/share/man/zh_CN/man*/*.gz')):
    for line in gzip.open(name).read().decode('utf-8', 'ignore').splitlines():
        line = line.strip()
        if line.startswith('.') or not re.search('[\u4e00-\u9fff]', line):
            continue
        try:
            line.encode('gbk')
        except UnicodeEncodeError:
            continue
        lines.append(line)
if len(lines) < 100:
    sys.exit('too few Chinese lines: %d' % len(lines))
pads = ['', '', ' ', '  ', '\u3000', ' \u3000 ']
text = []
for _ in range(int(sys.argv[2])):
    text.append(random.choice(pads) + random.choice(lines) + random.choice(pads))
    if random.random() < 0.05:
        text.append('\n' + random.choice(lines))
    text.append('\r\n' * random.choice([1, 1, 1, 2, 3, 4]))
open(sys.argv[1], 'wb').write(''.join(text).encode('gbk'))
)";
    const std::string command =
        "python3 '" + script.toStdString() + "' '" + path.toStdString() + "' " + std::to_string(paragraphs);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The line and paragraph tools through their menu items and windows: in parts
// of whole paragraphs, or cut before runs of line breaks, wherever the pieces
// read end, they give the whole text's result, undone in one step.
TEST_F(LargeToolTest, LineAndParagraphToolsInPiecesGiveTheWholeTextResult) {
    WriteManualParagraphs(Path("make.py"), Path("big.txt"), 500);
    // Fills the fields of the open tool window W, clicks `button` and closes it.
    const auto inWindow = [this](auto* window, std::vector<std::pair<const char*, const char*>> fields,
                                 const char* button) {
        ASSERT_NE(window, nullptr);
        for (const auto& [name, value] : fields) {
            if (auto* choice = window->template findChild<QRadioButton*>(QString::fromLatin1(name))) {
                QTest::mouseClick(choice, Qt::LeftButton);
                ASSERT_TRUE(choice->isChecked()) << name;
            } else {
                Retype(window->template findChild<QLineEdit*>(QString::fromLatin1(name)), QString::fromLatin1(value));
            }
        }
        auto* confirm = window->template findChild<QPushButton*>(QString::fromLatin1(button));
        ASSERT_NE(confirm, nullptr);
        QTest::mouseClick(confirm, Qt::LeftButton);
        window->close();
    };
    const auto deleteSpaces = [this, inWindow](const char* choice) {
        return [this, inWindow, choice] {
            Trigger("spaces.delete");
            inWindow(Open<DeleteSpacesDialog>(), {{choice, ""}}, "confirm");
        };
    };
    const auto indent = [this, inWindow](const char* spaces) {
        return [this, inWindow, spaces] {
            Trigger("spaces.indent");
            inWindow(Open<IndentDialog>(), {{"indentation", spaces}}, "adjust");
        };
    };
    const auto changeCount = [this, inWindow](const char* replaced, const char* inserted) {
        return [this, inWindow, replaced, inserted] {
            Trigger("lineBreaks.count");
            inWindow(Open<LineBreakCountDialog>(), {{"replacedCount", replaced}, {"insertedCount", inserted}},
                     "confirm");
        };
    };
    const auto affix = [this, inWindow](const char* command, const char* start) {
        return [this, inWindow, command, start] {
            Trigger(command);
            inWindow(Open<SequenceDialog>(), {{"leftText", "("}, {"startNumber", start}, {"rightText", ") "}},
                     "action");
        };
    };
    const std::pair<const char*, std::function<void()>> tools[] = {
        {"多换行符变单换行符", [this] { Trigger("lineBreaks.collapse"); }},
        {"合为一段", [this] { Trigger("paragraphs.merge"); }},
        {"删除空格 段首", deleteSpaces("paragraphStart")},
        {"删除空格 段尾", deleteSpaces("paragraphEnd")},
        {"删除空格 段首尾", deleteSpaces("bothEnds")},
        {"删除空格 全部", deleteSpaces("everywhere")},
        {"段前空格 4", indent("4")},
        {"段前空格 0", indent("0")},
        {"连续换行符数变更 3 2", changeCount("3", "2")},
        {"连续换行符数变更 1 3", changeCount("1", "3")},
        {"连续换行符数变更 2 0", changeCount("2", "0")},
        {"段前插入文本", affix("paragraphs.prefix", "1")},
        {"段尾插入文本", affix("paragraphs.suffix", "-5")},
    };
    for (const auto& [name, run] : tools) {
        MakeLarge(false);
        Reopen("big.txt");
        const AnsiText original = edit().GetText();
        run();
        const AnsiText whole = edit().GetText();
        ASSERT_TRUE(whole != original) << name;
        // Pieces of 1 to 7 bytes end inside characters, between CR and LF,
        // inside runs of line breaks and of spaces.
        for (const Pos readPiece : {1, 2, 3, 5, 7, 4099}) {
            MakeLarge(true, readPiece);
            Reopen("big.txt");
            run();
            EXPECT_TRUE(edit().GetText() == whole) << name << " in pieces of " << readPiece << Where(edit().GetText(), whole);
            EXPECT_TRUE(edit().IsModified()) << name;
            Press(Qt::Key_Z);
            EXPECT_TRUE(edit().GetText() == original) << name << " undone";
        }
    }
    for (const auto& message : prompts.messages) EXPECT_NE(message.kind, MessageKind::Error) << message.text;
}

// The status bar counts the new text after a large tool and the old one
// after its undo, as after a small one.
TEST_F(LargeToolTest, StatusBarCountsTheTextAfterALargeToolAndItsUndo) {
    WriteRepeated(Path("big.txt"), "gbk", "'\\u4e2d\\u6587ab\\r\\n'", 3000);
    const auto shown = [this] {
        return (window().LineEndsStatus().text() + QStringLiteral(" | ") + window().CountsStatus().text())
            .toStdString();
    };
    std::vector<std::string> expected;
    for (const bool large : {false, true}) {
        MakeLarge(large);
        Reopen("big.txt");
        const std::string loaded = shown();
        ReplaceWithWindow(QString::fromUtf8("文"), QStringLiteral("\\"), true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() != loaded; }, 3000)) << "large " << large;
        const std::string changed = shown();
        const AnsiText text = edit().GetText();
        Press(Qt::Key_Z);
        EXPECT_FALSE(edit().GetText() == text) << "large " << large;
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == loaded; }, 3000))
            << "large " << large << " " << shown() << " loaded " << loaded << " changed " << changed;
        Press(Qt::Key_Z);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown() == changed; }, 3000)) << "large " << large;
        if (!large) {
            expected = {loaded, changed};
        } else {
            EXPECT_EQ(loaded, expected[0]);
            EXPECT_EQ(changed, expected[1]);
        }
    }
}

TEST_F(LargeToolTest, SaveAfterALargeToolWritesTheNewText) {
    WriteRepeated(Path("big.txt"), "gbk", "'x\\u4e2dy\\r\\n'", 5000);
    MakeLarge(true, 7);
    Reopen("big.txt");
    Trigger("convert.fullWidth");
    Press(Qt::Key_S);
    EXPECT_FALSE(edit().IsModified());
    // python's own full-width text of the same lines.
    WriteRepeated(Path("expected.txt"), "gbk", "'\\uff58\\u4e2d\\uff59\\r\\n'", 5000);
    EXPECT_TRUE(Get("big.txt") == Get("expected.txt"));
    // Undone and saved: the file as it was.
    Press(Qt::Key_Z);
    Press(Qt::Key_S);
    WriteRepeated(Path("expected.txt"), "gbk", "'x\\u4e2dy\\r\\n'", 5000);
    EXPECT_TRUE(Get("big.txt") == Get("expected.txt"));
}

TEST_F(LargeToolTest, CancelledToolKeepsTextFlagSelectionAndUndo) {
    WriteWithPython(Path("big.txt"), "gb18030", 60000);
    // Pieces so small that the tool takes long enough to be cancelled.
    MakeLarge(true, 1);
    SetTextToolPartBytes(1);
    Reopen("big.txt");
    const AnsiText original = edit().GetText();
    Press(Qt::Key_End);
    Type("t");
    edit().SetSelection(3, 4);
    bool cancelled = false;
    auto* poll = new QTimer(&window());
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [&cancelled, poll] {
        QWidget* progress = ProgressWindow();
        if (!progress) return;
        poll->stop();
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
        cancelled = true;
    });
    poll->start();
    Trigger("convert.upper");
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(edit().GetText() == original + "t");
    EXPECT_TRUE(edit().IsModified());
    EXPECT_EQ(edit().GetSelection(), (Selection{3, 4}));
    // The typing is still the step to undo.
    Press(Qt::Key_Z);
    EXPECT_TRUE(edit().GetText() == original);
}

}  // namespace
}  // namespace scribbet
