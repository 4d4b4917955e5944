// Which encoding a file is in when its bytes are valid UTF-8 and GBK alike:
// short phrases as users write them, then every message of the translations
// installed on the machine (gettext catalogues), converted by iconv.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "core/file_encoding.h"
#include "core/iconv_reference.h"
#include "core/text_evidence.h"

namespace scribbet {
namespace {

std::string ToGbk(const std::string& utf8) {
    return IconvConvert(utf8, "UTF-8", "GBK").value_or("<no iconv>");
}

bool ValidUtf8(const std::string& bytes) {
    return FileToUtf8(bytes, FileEncoding::Utf8).has_value();
}

struct PhraseCase {
    const char* name;
    const char* utf8;
};

void PrintTo(const PhraseCase& c, std::ostream* out) { *out << c.name; }

class GbkPhraseTest : public ::testing::TestWithParam<PhraseCase> {
protected:
    void SetUp() override {
        if (!SCRIBBET_HAVE_ICONV) GTEST_SKIP() << "no glibc iconv to convert with";
    }
};

// Each of these in GBK is valid UTF-8 ("小学同学" reads "Сѧͬѧ"), which once
// made the editor show it as UTF-8 and save typed text into it as UTF-8.
TEST_P(GbkPhraseTest, IsReadAsGbkThoughItIsValidUtf8) {
    const std::string gbk = ToGbk(GetParam().utf8);
    ASSERT_TRUE(ValidUtf8(gbk)) << "the case no longer shows the fault";
    EXPECT_EQ(DetectEncoding(gbk), FileEncoding::Ansi);
    const DecodedFile file = DecodeFile(gbk + "\r\n");
    EXPECT_EQ(file.encoding, FileEncoding::Ansi);
    EXPECT_EQ(file.text, gbk + "\r\n");
}

const PhraseCase kGbkPhrases[] = {
    {"SchoolMates", "小学同学"},   // Сѧͬѧ: Cyrillic, archaic letters, a combining mark
    {"Unknown", "未知"},           // δ֪: Greek and a Hebrew accent
    {"State", "状态"},             // ״̬: Hebrew punctuation and a combining mark
    {"Folder", "# 目录"},          // Ŀ¼: a letter hardly any language writes
    {"Picture", "图片 URI"},       // ͼƬ
    {"Modal", "模态"},             // ģ̬: a combining mark no accent decomposes into
    {"Thanks", "谢谢"},            // лл: a Cyrillic word without a vowel
    {"Leak", "泄漏"},              // й©: neighbours in GB2312's order of sound
    {"What", "什么"},              // ʲô
    {"Some", "一些"},              // һЩ
    {"InMessage", "(未知)"},
};
INSTANTIATE_TEST_SUITE_P(Phrases, GbkPhraseTest, ::testing::ValuesIn(kGbkPhrases),
                         [](const auto& info) { return std::string(info.param.name); });

class Utf8TextTest : public ::testing::TestWithParam<PhraseCase> {};

TEST_P(Utf8TextTest, StaysUtf8) {
    EXPECT_EQ(DetectEncoding(GetParam().utf8), FileEncoding::Utf8);
}

const PhraseCase kUtf8Texts[] = {
    {"Chinese", "你好"},  // 浣犲ソ as GBK: rare characters and kana
    {"ChineseLine", "小学同学\r\n"},
    {"French", "été"},
    {"FrenchSentence", "Le fichier « %s » a été modifié."},
    {"ItalianLoneAccent", "\"%s\" non è una directory"},
    {"German", "Größe"},
    {"Russian", "Привет, мир"},
    {"RussianShortWords", "%s и %s"},  // и as GBK: one character alone
    {"RussianAbbreviation", "Executive (7.5 x 10 дм)"},
    {"RussianFormatCode", "%sДата: %s"},
    {"Polish", "Zażółć gęślą jaźń"},
    {"Greek", "Καλημέρα"},
    {"Turkish", "Araçİpucu"},
    {"Ukrainian", "видиме"},  // every letter a GB2312 level-1 character in GBK
};
INSTANTIATE_TEST_SUITE_P(Texts, Utf8TextTest, ::testing::ValuesIn(kUtf8Texts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadsAsUtf8, WeighsOnlyTheSampleOfALargeFile) {
    // A GBK phrase after a long run of UTF-8 Chinese: the sample decides,
    // and a large file is not weighed in full.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "中文";
    const ReadingCosts costs = WeighReadings(text, 100);
    EXPECT_LT(costs.utf8, costs.gbk);
    EXPECT_TRUE(ReadsAsUtf8(text + ToGbk("小学同学")));
}

// ---- Every message of the installed translations ----

// The translated strings of a gettext catalogue (.mo).
std::vector<std::string> CatalogueStrings(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto word = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > data.size()) return 0;
        return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
               static_cast<unsigned char>(data[at + 2]) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    std::vector<std::string> strings;
    if (word(0) != 0x950412DE) return strings;  // little-endian catalogues only
    const std::uint32_t count = word(8), table = word(16);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t length = word(table + 8 * i), offset = word(table + 8 * i + 4);
        if (offset + static_cast<std::size_t>(length) > data.size()) break;
        std::string text = data.substr(offset, length);
        // Plural forms are separated by zero bytes; each is a message.
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
            strings.push_back(text.substr(start, end - start));
        }
        strings.push_back(text.substr(start));
    }
    return strings;
}

std::vector<std::string> LanguageStrings(const std::string& language) {
    std::vector<std::string> strings;
    const std::filesystem::path folder = "/usr/share/locale/" + language + "/LC_MESSAGES";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".mo") continue;
        for (std::string& text : CatalogueStrings(entry.path())) {
            if (text.rfind("Project-Id-Version", 0) != 0) strings.push_back(std::move(text));
        }
    }
    return strings;
}

TEST(InstalledTranslations, NoChinesePhraseInGbkIsTakenForUtf8) {
    if (!SCRIBBET_HAVE_ICONV) GTEST_SKIP() << "no glibc iconv to convert with";
    const std::vector<std::string> messages = LanguageStrings("zh_CN");
    if (messages.size() < 1000) GTEST_SKIP() << "no Chinese translations installed";
    // Runs of two or more Chinese characters, and the whole messages.
    const std::regex run("(?:[\xE4-\xE9][\x80-\xBF][\x80-\xBF]){2,}");
    std::size_t phrases = 0, validUtf8 = 0;
    std::vector<std::string> misread;
    for (const std::string& message : messages) {
        std::vector<std::string> samples{message};
        for (std::sregex_iterator it(message.begin(), message.end(), run), end; it != end; ++it) {
            samples.push_back(it->str());
        }
        for (const std::string& sample : samples) {
            const std::optional<std::string> gbk = IconvConvert(sample, "UTF-8", "GBK");
            if (!gbk || *gbk == sample) continue;  // beyond GBK, or ASCII
            ++phrases;
            if (!ValidUtf8(*gbk)) continue;
            ++validUtf8;
            if (DetectEncoding(*gbk) != FileEncoding::Ansi) misread.push_back(sample);
            if (DetectEncoding(sample) != FileEncoding::Utf8) misread.push_back("UTF-8 " + sample);
        }
    }
    EXPECT_GT(phrases, 10000u);
    EXPECT_GT(validUtf8, 50u);  // the hard ones are there to be read
    EXPECT_TRUE(misread.empty()) << misread.size() << " misread, first: " << misread.front();
}

TEST(InstalledTranslations, NoEuropeanMessageInUtf8IsTakenForGbk) {
    std::size_t checked = 0;
    std::vector<std::string> misread;
    for (const char* language :
         {"fr", "de", "es", "it", "pt", "pl", "cs", "sk", "hu", "ro", "ru", "uk", "bg", "el", "tr"}) {
        for (const std::string& message : LanguageStrings(language)) {
            const bool nonAscii = std::any_of(message.begin(), message.end(),
                                              [](char c) { return c & 0x80; });
            if (!nonAscii || !ValidUtf8(message)) continue;
            if (DetectEncoding(message) != FileEncoding::Utf8) {
                misread.push_back(std::string(language) + ": " + message);
            }
            ++checked;
        }
    }
    if (checked < 10000) GTEST_SKIP() << "too few European translations installed";
    // A few remain: a lone "мм" or "н/д" reads as well as one Chinese
    // character pair, "¿¿??" as a repeated character. Their share is kept
    // at what the measurement showed (bench/run_detection.sh).
    std::string shown;
    for (std::size_t i = 0; i < misread.size() && i < 20; ++i) shown += "\n  " + misread[i];
    EXPECT_LT(misread.size() * 2000, checked) << misread.size() << " of " << checked << shown;
}

}  // namespace
}  // namespace scribbet
