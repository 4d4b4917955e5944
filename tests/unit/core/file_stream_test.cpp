// Loading a file in pieces gives what loading it whole gives: the same
// document bytes, encoding and notices, whatever the pieces cut.
#include "core/file_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/code_page.h"
#include "core/memory_document.h"
#include "core/iconv_reference.h"
#include "fakes/fake_files.h"
#include "fakes/fake_prompts.h"

namespace scribbet {
namespace {

using namespace std::string_literals;

class NoEvents final : public FileCommandEvents {
public:
    void SetCaption(const std::string& caption) override { this->caption = caption; }
    void AddRecentFile(const std::string&) override {}
    std::string caption;
};

// Chinese messages of the installed coreutils catalogue (UTF-8), one a line:
// real text from outside the project, with its punctuation and digits.
std::string InstalledChinese() {
    std::ifstream in("/usr/share/locale/zh_CN/LC_MESSAGES/coreutils.mo", std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    std::size_t start = 0;
    for (std::size_t end; (end = data.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string message = data.substr(start, end - start);
        // Messages with Chinese in them, whole lines of valid UTF-8.
        if (message.find("\xE7") != std::string::npos && IsValidUtf8(message) &&
            message.find('\x1A') == std::string::npos) {
            text += message;
            text += "\r\n";
        }
        if (text.size() > 60000) break;
    }
    return text;
}

std::string Gbk(const std::string& utf8) { return IconvConvert(utf8, "UTF-8", "GB18030").value_or(""); }

// A UTF-16 file as iconv writes it, after the given mark.
std::string Utf16(const std::string& utf8, const char* form, const std::string& mark) {
    const std::optional<std::string> units = IconvConvert(utf8, "UTF-8", form);
    return units ? mark + *units : std::string();
}

// A document that keeps the UTF-8 a load hands it, which is what the edit
// area shows: pieces cut inside a character would still give the same
// code-page bytes back, but through characters that are not the file's.
class RecordingDocument final : public Document {
public:
    explicit RecordingDocument(MemoryDocument& inner) : m_inner(inner) {}
    AnsiText GetText() const override { return m_inner.GetText(); }
    void SetText(const AnsiText& text) override { m_inner.SetText(text); }
    void ResetText(const AnsiText& text) override {
        utf8 = DecodeAnsi(text);
        m_inner.ResetText(text);
    }
    void AppendText(const AnsiText& text) override { m_inner.AppendText(text); }
    Selection GetSelection() const override { return m_inner.GetSelection(); }
    void SetSelection(Pos start, Pos length) override { m_inner.SetSelection(start, length); }
    bool IsModified() const override { return m_inner.IsModified(); }
    void SetModified(bool modified) override { m_inner.SetModified(modified); }
    void ReplaceSelection(const AnsiText& text) override { m_inner.ReplaceSelection(text); }
    void Undo() override { m_inner.Undo(); }
    bool CanUndo() const override { return m_inner.CanUndo(); }
    void Cut() override { m_inner.Cut(); }
    void Copy() override { m_inner.Copy(); }
    void Paste() override { m_inner.Paste(); }
    void SelectAll() override { m_inner.SelectAll(); }
    std::shared_ptr<TextLoad> BeginLoad(Pos) override { return std::make_shared<Gathered>(); }
    void EndLoad(const std::shared_ptr<TextLoad>& load) override {
        const std::string gathered = static_cast<Gathered&>(*load).utf8;
        m_inner.ResetText(EncodeAnsi(gathered));
        utf8 = gathered;
    }
    std::string utf8;  // of the last text loaded or reset

private:
    struct Gathered final : TextLoad {
        bool Append(std::string_view piece) override {
            utf8.append(piece);
            return true;
        }
        std::string utf8;
    };
    MemoryDocument& m_inner;
};

struct Loaded {
    std::string utf8;
    AnsiText text;
    FileEncoding encoding = FileEncoding::Ansi;
    std::vector<std::string> messages;
    bool loaded = false;
};

// Loads `bytes` as a file, in pieces of `pieceBytes` (0: whole).
Loaded Load(const ByteBuffer& bytes, Pos pieceBytes) {
    MemoryClipboard clipboard;
    MemoryDocument inner(clipboard);
    RecordingDocument document(inner);
    FakeFiles files;
    FakePrompts prompts;
    NoEvents events;
    FileCommands commands(document, files, prompts, events);
    commands.SetStreaming(pieceBytes == 0 ? Pos{1} << 40 : 0, pieceBytes);
    files.files["/f.txt"] = bytes;
    Loaded result;
    result.loaded = commands.LoadTextFile("/f.txt");
    result.text = document.GetText();
    result.utf8 = document.utf8;
    result.encoding = commands.Encoding();
    for (const auto& message : prompts.messages) result.messages.push_back(message.text);
    return result;
}

struct StreamCase {
    const char* name;
    std::function<ByteBuffer()> bytes;
};

class StreamedLoadTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamedLoadTest, EveryPieceSizeGivesTheWholeFilesDocument) {
    const ByteBuffer bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty());
    const Loaded whole = Load(bytes, 0);
    ASSERT_TRUE(whole.loaded);
    // Small and odd sizes put piece ends at every kind of place: inside a
    // double-byte and a four-byte character, between CR and LF, inside a
    // UTF-8 sequence and its byte-order mark.
    for (const Pos piece : {16, 17, 18, 19, 23, 31, 64, 101, 4099}) {
        const Loaded pieces = Load(bytes, piece);
        EXPECT_TRUE(pieces.loaded) << piece;
        EXPECT_EQ(pieces.text, whole.text) << "pieces of " << piece;
        EXPECT_TRUE(pieces.utf8 == whole.utf8) << "the characters differ, pieces of " << piece;
        EXPECT_EQ(pieces.encoding, whole.encoding) << "pieces of " << piece;
        EXPECT_EQ(pieces.messages, whole.messages) << "pieces of " << piece;
    }
}

const std::string kChinese = InstalledChinese();

// Chinese lines with characters beyond the BMP (😀, 𠀀) after runs of one,
// two and three units.
std::string WithPairs() {
    std::string text;
    for (std::size_t at = 0; at + 40 < kChinese.size() && text.size() < 6000; at += 200) {
        while ((static_cast<unsigned char>(kChinese[at]) & 0xC0) == 0x80) ++at;
        std::size_t end = at + 40;
        while ((static_cast<unsigned char>(kChinese[end]) & 0xC0) == 0x80) ++end;
        text += "\xF0\x9F\x98\x80" + kChinese.substr(at, end - at) + "a\xF0\xA0\x80\x80" "ab\xF0\x9F\x98\x80\r\n";
    }
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StreamedLoadTest,
    ::testing::Values(
        StreamCase{"GbkWithCrLf", [] { return Gbk(kChinese); }},
        StreamCase{"GbkWithLfOnlyAndLoneCr", [] { return Gbk("中文\n行\r二\r\n" + kChinese.substr(0, 3000)); }},
        // 😀 is a GB18030 four-byte code (lead, digit, lead, digit) next to digits.
        StreamCase{"FourByteCodesBesideDigits",
                   [] { return Gbk(std::string(40, '1') + "中1😀2文😀😀3" + std::string(30, '9') + "字"); }},
        // Pairs that decode to no character, and a lone lead byte at the end.
        StreamCase{"UndecodablePairsAndTrailingLead",
                   [] { return "ab\x81\x0a\xff\x41\xb0\r\n"s + Gbk(kChinese.substr(0, 2000)) + "\x81\x30\xb0"; }},
        StreamCase{"SubstituteStopsTheText",
                   [] { return Gbk(kChinese.substr(0, 4000)) + "\xd6\xd0\x1a" + Gbk(kChinese.substr(0, 500)); }},
        StreamCase{"LeadBeforeZeroIsDropped",
                   [] { return Gbk(kChinese.substr(0, 3000)) + "\xb0"s + "\0tail"s; }},
        StreamCase{"Utf8", [] { return kChinese; }},
        StreamCase{"Utf8WithMark", [] { return "\xEF\xBB\xBF" + kChinese; }},
        StreamCase{"Utf8WithSubstitute", [] { return kChinese.substr(0, 5000) + "\x1a" + kChinese.substr(0, 90); }},
        // Valid for most of its length, then not UTF-8: read as the code page.
        StreamCase{"Utf8BrokenAtTheEnd", [] { return kChinese + "\xE4\xB8"; }},
        StreamCase{"Utf8WithZeroAtTheEnd", [] { return kChinese + "\0"s; }},
        StreamCase{"Utf16Le", [] { return Utf16(kChinese.substr(0, 3000), "UTF-16LE", "\xFF\xFE"); }},
        StreamCase{"Utf16Be", [] { return Utf16(kChinese.substr(0, 3000), "UTF-16BE", "\xFE\xFF"); }},
        // Surrogate pairs after one, two and three units, so that the
        // pieces cut pairs and units at every place.
        StreamCase{"Utf16LeSurrogatePairs", [] { return Utf16(WithPairs(), "UTF-16LE", "\xFF\xFE"); }},
        StreamCase{"Utf16BeSurrogatePairs", [] { return Utf16(WithPairs(), "UTF-16BE", "\xFE\xFF"); }},
        // Without a mark UTF-16 is no text the editor knows: code-page bytes
        // up to the first zero byte.
        StreamCase{"Utf16LeWithoutMark", [] { return Utf16(kChinese.substr(0, 2000), "UTF-16LE", ""); }},
        StreamCase{"Utf16BeWithoutMark", [] { return Utf16(kChinese.substr(0, 2000), "UTF-16BE", ""); }},
        StreamCase{"Utf16WithSubstitute",
                   [] { return Utf16(WithPairs() + "\x1a" + WithPairs().substr(0, 4), "UTF-16LE", "\xFF\xFE"); }},
        StreamCase{"Utf16BeWithZeroUnit",
                   [] { return Utf16(kChinese.substr(0, 2000) + "\0"s + WithPairs(), "UTF-16BE", "\xFE\xFF"); }},
        // Not UTF-16 after all: a lone first half at the end, an odd length,
        // a character that stands for undecodable bytes.
        StreamCase{"Utf16LoneSurrogateAtTheEnd",
                   [] { return Utf16(kChinese.substr(0, 2000), "UTF-16LE", "\xFF\xFE") + "\x3D\xD8"; }},
        StreamCase{"Utf16OddLength", [] { return Utf16(kChinese.substr(0, 2000), "UTF-16BE", "\xFE\xFF") + "x"; }},
        StreamCase{"Utf16PrivateUndecodable",
                   [] { return Utf16(kChinese.substr(0, 2000) + "\xF3\xB0\x80\x80", "UTF-16LE", "\xFF\xFE"); }},
        // The mark decides at the head; a lone half past the first bytes
        // still makes the file code-page bytes.
        StreamCase{"Utf16BrokenBeyondTheHead",
                   [] {
                       std::string text;
                       while (text.size() < static_cast<std::size_t>(kDetectionBytes)) text += kChinese;
                       return Utf16(text, "UTF-16LE", "\xFF\xFE") + "\x00\xDC" + Utf16("abc", "UTF-16LE", "");
                   }},
        // Plain ASCII beyond the first bytes that decide, then UTF-8 text.
        StreamCase{"AsciiHeadThenUtf8",
                   [] { return std::string(static_cast<std::size_t>(kDetectionBytes) + 7, 'a') + kChinese; }}),
    [](const ::testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// The figures of a load counted on two threads, every other piece on each,
// are those of the whole text, also where a piece ends between CR and LF.
TEST(StreamedLoadCountsTest, CountedInPiecesOnTwoThreadsGivesTheWholeTextsFigures) {
    if (kChinese.size() < 10000) GTEST_SKIP() << "no Chinese catalogue installed";
    std::string mixed;
    for (int i = 0; mixed.size() < (std::size_t{3} << 20); ++i) {
        std::size_t end = 5000 + static_cast<std::size_t>(i) % 7;
        while ((static_cast<unsigned char>(kChinese[end]) & 0xC0) == 0x80) ++end;
        mixed += kChinese.substr(0, end) + (i % 3 == 0 ? "\r" : "\n");
    }
    // Lines of six GBK bytes: pieces of 6 * 700 + 5 bytes all end between
    // CR and LF, so the pieces counted on the two sides meet there.
    std::string lines;
    while (lines.size() < (std::size_t{3} << 20)) lines += "\xE4\xB8\xAD\xE6\x96\x87\r\n";  // 中文
    for (const std::string& utf8 : {mixed, lines}) {
        const ByteBuffer bytes = Gbk(utf8);
        ASSERT_FALSE(bytes.empty());
        const DocumentCounts whole = CountDocument(DecodeAnsi(bytes));
        FakeFiles files;
        files.files["/f.txt"] = bytes;
        for (const Pos pieceBytes : {6 * 700 + 5, 65521, 1 << 20}) {
            struct Gathered final : TextLoad {
                bool Append(std::string_view piece) override {
                    utf8.append(piece);
                    return true;
                }
                std::string utf8;
            } load;
            std::unique_ptr<FileReader> reader = files.OpenReader("/f.txt");
            const StreamedFile streamed =
                StreamTextFile(*reader, FileEncoding::Ansi, false, pieceBytes, load, NeverStop());
            ASSERT_EQ(streamed.outcome, StreamedFile::Outcome::Loaded);
            EXPECT_TRUE(load.utf8 == DecodeAnsi(bytes)) << pieceBytes;
            const DocumentCounts& counts = streamed.counts;
            EXPECT_EQ(counts.characters, whole.characters) << pieceBytes;
            EXPECT_EQ(counts.hanzi, whole.hanzi) << pieceBytes;
            EXPECT_EQ(counts.lineEnds, whole.lineEnds) << pieceBytes;
            EXPECT_EQ(counts.lineEndChars, whole.lineEndChars) << pieceBytes;
            EXPECT_EQ(counts.utf16Units, whole.utf16Units) << pieceBytes;
            EXPECT_EQ(counts.crLfs, whole.crLfs) << pieceBytes;
            EXPECT_EQ(counts.lineFeeds, whole.lineFeeds) << pieceBytes;
        }
    }
}

class StreamedLoadCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (kChinese.size() < 10000) GTEST_SKIP() << "no Chinese catalogue installed";
        files.files["/old.txt"] = "old";
        files.files["/big.txt"] = Gbk(kChinese);
        commands.SetStreaming(0, 1000);
        ASSERT_TRUE(commands.LoadTextFile("/old.txt"));
        document.ReplaceSelection("!");
    }
    MemoryClipboard clipboard;
    MemoryDocument document{clipboard};
    FakeFiles files;
    FakePrompts prompts;
    NoEvents events;
    FileCommands commands{document, files, prompts, events};
};

TEST_F(StreamedLoadCommandsTest, TooLargeForMemoryIsRefusedAndTheDocumentKept) {
    commands.SetAvailableMemory([] { return std::optional<Pos>(Pos{1} << 20); });
    files.files["/big.txt"] = ByteBuffer(3 << 20, 'x');
    EXPECT_FALSE(commands.LoadTextFile("/big.txt"));
    EXPECT_EQ(document.GetText(), "!old");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(commands.CurrentPath(), "/old.txt");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].kind, MessageKind::Error);
    EXPECT_NE(prompts.messages[0].text.find("内存不足"), std::string::npos) << prompts.messages[0].text;
    EXPECT_NE(prompts.messages[0].text.find("未改动"), std::string::npos) << prompts.messages[0].text;
    // With room for it, the same file loads.
    commands.SetAvailableMemory([] { return std::optional<Pos>(Pos{1} << 30); });
    EXPECT_TRUE(commands.LoadTextFile("/big.txt"));
    EXPECT_EQ(document.GetText(), files.files["/big.txt"]);
}

TEST_F(StreamedLoadCommandsTest, CancelledLoadKeepsTheDocument) {
    commands.SetLongWorkRunner([](const std::string&, std::function<void(Progress&)>) { return false; });
    EXPECT_FALSE(commands.LoadTextFile("/big.txt"));
    EXPECT_EQ(document.GetText(), "!old");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(commands.CurrentPath(), "/old.txt");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(StreamedLoadCommandsTest, SavedInPiecesGivesTheFileBack) {
    for (const char* name : {"/gbk.txt", "/utf8.txt", "/mark.txt", "/utf16.txt", "/utf16le.txt"}) {
        files.files["/gbk.txt"] = Gbk(kChinese);
        files.files["/utf8.txt"] = kChinese;
        files.files["/mark.txt"] = "\xEF\xBB\xBF" + kChinese;
        files.files["/utf16.txt"] = "\xFE\xFF" + IconvConvert(kChinese, "UTF-8", "UTF-16BE").value_or("");
        files.files["/utf16le.txt"] = Utf16(WithPairs(), "UTF-16LE", "\xFF\xFE");
        const ByteBuffer original = files.files[name];
        ASSERT_TRUE(commands.LoadTextFile(name)) << name;
        EXPECT_EQ(commands.SaveDocument(std::string(name) + ".out"), SaveResult::Saved) << name;
        EXPECT_EQ(files.files[std::string(name) + ".out"], original) << name;
    }
}

}  // namespace
}  // namespace scribbet
