// The regular expressions in character mode on a generated GBK document,
// and byte mode beside them: each job's best time in process, with its
// result written out so that the script can compare it with perl's.
//
// bench_regex_chars MEGABYTES BYTE_MODE_MEGABYTES WORK_FOLDER
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "bench_text.h"
#include "search/regex.h"

namespace {

using namespace scribbet;

void Time(const char* name, const std::string& out, const std::function<AnsiText()>& job) {
    AnsiText result;
    const double best = bench::BestSeconds([&] { result = job(); });
    std::ofstream(out, std::ios::binary) << result;
    std::printf("%s\t%.6f\t%zu\n", name, best, result.size());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_regex_chars MEGABYTES BYTE_MODE_MEGABYTES WORK_FOLDER\n");
        return 2;
    }
    const std::string work = argv[3];
    const std::string text = bench::MakeGbkText(std::strtoull(argv[1], nullptr, 10) * 1000000);
    std::string bytesText = bench::MakeGbkText(std::strtoull(argv[2], nullptr, 10) * 1000000);
    std::ofstream(work + "/text.gbk", std::ios::binary) << text;
    std::ofstream(work + "/bytes.gbk", std::ios::binary) << bytesText;

    const RegexOptions characters(true, RegexUnits::Characters);
    // [一-龥]+ in the document's code page, as the window hands it over.
    const std::string hanzi = "[\xD2\xBB-\xFD\x9B]+";
    Time("CharReplace", work + "/char_replace.gbk", [&] {
        return *RegexReplace(text, "\\p{Han}{2}(\\d+)", "<$1>", characters).text;
    });
    Time("CharExtract", work + "/char_extract.gbk",
         [&] { return *RegexExtract(text, hanzi, characters).text; });
    Time("ByteReplace", work + "/byte_replace.gbk",
         [&] { return *RegexReplace(bytesText, "\\d+", "#", true).text; });
    return 0;
}
