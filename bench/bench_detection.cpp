// Misread rates of the candidate encoding detectors on real text: Chinese
// phrases and messages in GBK and in UTF-8, and European messages and words
// in UTF-8, one sample a line (tools/detection_corpus.py writes them from
// the translations installed on the machine, bench/run_detection.sh runs
// iconv and this program). A misread is a GBK sample taken for UTF-8 or a
// UTF-8 sample taken for anything else.
//
// Usage: bench_detection CORPUS_DIR [examples]
#include <uchardet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/file_encoding.h"
#include "core/text_evidence.h"

namespace {

using scribbet::FileEncoding;

// Each candidate's answer is reduced to one of these; since every sample expects either Utf8 or
// Gbk, an Other answer always counts as a misread.
enum class Verdict { Utf8, Gbk, Other };

// A named detector; main runs each one over every line of every sample and times its whole row.
struct Candidate {
    const char* name;
    std::function<Verdict(const std::string&)> detect;
};

// Lines of pure ASCII read the same in both encodings, so ReadLines uses this to drop them.
bool AnyHighByte(const std::string& bytes) {
    for (unsigned char b : bytes) {
        if (b >= 0x80) return true;
    }
    return false;
}

// Asks FileToUtf8 to convert the bytes as UTF-8; a returned value means they decoded.
bool ValidUtf8(const std::string& bytes) {
    return scribbet::FileToUtf8(bytes, FileEncoding::Utf8).has_value();
}

// One detector serves several candidates, so it is reset before each sample; otherwise earlier
// lines would sway the guess. ASCII counts as UTF-8, and any of the three GB names counts as GBK.
Verdict Uchardet(uchardet_t detector, const std::string& bytes) {
    uchardet_reset(detector);
    uchardet_handle_data(detector, bytes.data(), bytes.size());
    uchardet_data_end(detector);
    const std::string charset = uchardet_get_charset(detector);
    if (charset == "UTF-8" || charset == "ASCII") return Verdict::Utf8;
    if (charset == "GB18030" || charset == "GBK" || charset == "GB2312") return Verdict::Gbk;
    return Verdict::Other;
}

// Read in binary so a trailing CR stays in the line. A file that cannot be opened yields no lines,
// and its column then prints 0/0.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (AnyHighByte(line)) lines.push_back(line);
    }
    return lines;
}

struct Sample {
    const char* name;
    const char* file;
    Verdict expected;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: bench_detection CORPUS_DIR [examples]\n";
        return 2;
    }
    const std::string dir = argv[1];
    // With no second argument, up to five misread lines are shown per sample; std::stoi throws on
    // a non-number.
    const int examples = argc > 2 ? std::stoi(argv[2]) : 5;
    uchardet_t detector = uchardet_new();
    const std::vector<Candidate> candidates = {
        {"validity alone (before)",
         [](const std::string& b) { return ValidUtf8(b) ? Verdict::Utf8 : Verdict::Gbk; }},
        {"uchardet alone",
         [detector](const std::string& b) { return Uchardet(detector, b); }},
        {"validity + uchardet",
         [detector](const std::string& b) {
             // Bytes that are not valid UTF-8 are always GBK here, so on GBK samples this
             // candidate can only misread lines that are valid UTF-8.
             if (!ValidUtf8(b)) return Verdict::Gbk;
             // uchardet can only confirm UTF-8; every other answer, Other included, turns into
             // Gbk.
             return Uchardet(detector, b) == Verdict::Utf8 ? Verdict::Utf8 : Verdict::Gbk;
         }},
        {"validity + character evidence",
         [](const std::string& b) {
             if (!ValidUtf8(b)) return Verdict::Gbk;
             return scribbet::ReadsAsUtf8(b) ? Verdict::Utf8 : Verdict::Gbk;
         }},
        {"DetectEncoding",
         [](const std::string& b) {
             const FileEncoding e = scribbet::DetectEncoding(b);
             // Every FileEncoding except Ansi counts as UTF-8.
             return e == FileEncoding::Ansi ? Verdict::Gbk : Verdict::Utf8;
         }},
    };
    // The order matters: the closing section reads texts[0] and texts[1], the simplified GBK
    // phrases and messages.
    const std::vector<Sample> samples = {
        {"Chinese phrases, GBK", "zh_phrases.gbk", Verdict::Gbk},
        {"Chinese messages, GBK", "zh_messages.gbk", Verdict::Gbk},
        {"traditional phrases, GBK", "zh_tw_phrases.gbk", Verdict::Gbk},
        {"Chinese phrases, UTF-8", "zh_phrases.txt", Verdict::Utf8},
        {"Chinese messages, UTF-8", "zh_messages.txt", Verdict::Utf8},
        {"European messages, UTF-8", "eu_messages.txt", Verdict::Utf8},
        {"European words, UTF-8", "eu_words.txt", Verdict::Utf8},
    };
    std::printf("%-32s", "misread / samples");
    for (const Sample& s : samples) std::printf(" | %s", s.name);
    std::printf("\n");
    std::vector<std::vector<std::string>> texts;
    for (const Sample& s : samples) texts.push_back(ReadLines(dir + "/" + s.file));
    std::ostringstream shown;
    for (const Candidate& c : candidates) {
        const auto start = std::chrono::steady_clock::now();
        std::printf("%-32s", c.name);
        for (std::size_t k = 0; k < samples.size(); ++k) {
            // misread counts every wrong line; hard counts GBK lines that are also valid UTF-8;
            // hardMisread counts the wrong ones among those.
            std::size_t misread = 0, hard = 0, hardMisread = 0;
            for (const std::string& text : texts[k]) {
                const bool wrong = c.detect(text) != samples[k].expected;
                misread += wrong;
                // The hard GBK samples are those that are valid UTF-8.
                const bool isHard = samples[k].expected == Verdict::Gbk && ValidUtf8(text);
                hard += isHard;
                hardMisread += isHard && wrong;
                // misread has already been incremented, so the n-th wrong line is shown while n <=
                // examples: with 5, the first five misreads of each sample for the evidence
                // candidate only.
                if (wrong && static_cast<int>(misread) <= examples &&
                    std::string(c.name).find("evidence") != std::string::npos) {
                    // GBK lines are decoded so the shown text is UTF-8 like the rest of the
                    // output.
                    const std::string utf8 = samples[k].expected == Verdict::Gbk
                                                 ? scribbet::DecodeAnsi(text)
                                                 : text;
                    const scribbet::ReadingCosts costs = scribbet::WeighReadings(text);
                    shown << "  " << c.name << ", " << samples[k].name << ": " << utf8.substr(0, 120)
                          << "  [utf8 " << costs.utf8 << ", gbk " << costs.gbk << "]\n";
                }
            }
            // An empty sample prints 0% instead of dividing by zero.
            std::printf(" | %zu/%zu (%.3f%%)", misread, texts[k].size(),
                        texts[k].empty() ? 0.0 : 100.0 * misread / texts[k].size());
            // Only GBK samples can have hard lines, so only their columns get this bracket.
            if (hard) std::printf(" [valid UTF-8: %zu/%zu]", hardMisread, hard);
        }
        // The time covers the whole row, including the ValidUtf8 checks and any example lines
        // gathered.
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(" | %.2f s\n", seconds);
    }
    std::cout << shown.str();
    // How close the character evidence came to misreading: the GBK samples
    // that are valid UTF-8, with the smallest lead of the GBK reading.
    std::vector<std::pair<double, std::string>> close;
    // Only the first two samples, the simplified GBK ones.
    for (std::size_t k = 0; k < 2; ++k) {
        for (const std::string& text : texts[k]) {
            if (!ValidUtf8(text)) continue;
            const scribbet::ReadingCosts costs = scribbet::WeighReadings(text);
            // The pair sorts by the difference first, so a line at 0.4 prints before one at 2.1.
            close.push_back({costs.utf8 - costs.gbk, scribbet::DecodeAnsi(text)});
        }
    }
    std::sort(close.begin(), close.end());
    std::printf("closest GBK samples (UTF-8 cost minus GBK cost):");
    // At most twelve lines, each cut to 40 bytes.
    for (std::size_t i = 0; i < close.size() && i < 12; ++i) {
        std::printf(" %s %.2f;", close[i].second.substr(0, 40).c_str(), close[i].first);
    }
    std::printf("\n");
    // Freed last, because the uchardet candidates hold this handle.
    uchardet_delete(detector);
    return 0;
}
