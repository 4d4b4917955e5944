// Large files through the real editor: loaded in pieces into the edit area,
// edited, undone and saved with the keys, cancelled in the progress window,
// refused when memory is short; and find searching the edit area in place.
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

#include "core/code_page.h"
#include "core/memory_document.h"
#include "editor_fixture.h"
#include "platform/long_work.h"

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

}  // namespace
}  // namespace scribbet
