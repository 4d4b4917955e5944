// The status bar's counts of a whole document (UTF-8, as the edit area holds
// it) beside the plainest character count and a copy of the same bytes.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "bench_text.h"
#include "core/code_page.h"
#include "core/text_counts.h"

int main(int argc, char** argv) {
    using namespace scribbet;
    const std::size_t mb = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
    const std::string utf8 = DecodeAnsi(bench::MakeGbkText(mb * 1000 * 1000));
    if (argc > 2) std::ofstream(argv[2], std::ios::binary) << utf8;
    const double size = utf8.size() / 1e6;
    DocumentCounts counts;
    const double ours = bench::BestSeconds([&] { counts = CountDocument(utf8); });
    // The reference: count the bytes that start a character, as wc -m does.
    std::size_t starts = 0;
    const double plain = bench::BestSeconds([&] {
        starts = 0;
        for (const char c : utf8) starts += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    std::string copy(utf8.size(), '\0');
    const double copied = bench::BestSeconds([&] { std::memcpy(copy.data(), utf8.data(), utf8.size()); });
    std::printf("UTF-8 text: %.1f MB, %lld characters, %lld hanzi, %lld lines\n", size,
                static_cast<long long>(counts.characters), static_cast<long long>(counts.hanzi),
                static_cast<long long>(counts.lineEnds + 1));
    if (static_cast<Pos>(starts) != counts.characters) std::printf("MISMATCH: %zu starts\n", starts);
    std::printf("CountDocument            %8.3f s %8.1f MB/s\n", ours, size / ours);
    std::printf("character starts     %8.3f s %8.1f MB/s  (ratio %.2f)\n", plain, size / plain, ours / plain);
    std::printf("memcpy               %8.3f s %8.1f MB/s  (ratio %.2f)\n", copied, size / copied, ours / copied);
    return 0;
}
