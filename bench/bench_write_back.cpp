// Writing a document back over its file, for bench/run_write_back.sh:
//   bench_write_back DIR [MB]
// A file of its own is replaced by a new file renamed over it; a file that
// a rename would change for others (here: one with a second hard link) is
// backed up and written in place. Each is timed beside what it must do at
// least, in the same run and on the same bytes: a truncating write with
// fsync (what an editor that keeps nothing safe does), and for the second
// also a copy to a backup with fsync before it (vim's 'backupcopy=yes').
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_text.h"
#include "platform/local_files.h"

namespace fs = std::filesystem;
using namespace scribbet;

namespace {

bool WriteSynced(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ok = fsync(fd) == 0 && ok;
    return close(fd) == 0 && ok;
}

void Row(const char* name, double ours, const char* reference, double theirs, std::size_t bytes) {
    std::printf("%-22s %7.3f s %8.0f MB/s   %-30s %7.3f s   ratio %.2f\n", name, ours,
                bytes / 1e6 / ours, reference, theirs, ours / theirs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_write_back DIR [MB]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
    const std::string text = bench::MakeGbkText(megabytes * 1000000);
    const std::string own = dir + "/own.txt", linked = dir + "/linked.txt", plain = dir + "/plain.txt";
    LocalFiles files;
    bool ok = WriteSynced(own, text) && WriteSynced(linked, text) && WriteSynced(plain, text);
    fs::create_hard_link(linked, dir + "/linked-too.txt");

    const double renamed = bench::BestSeconds([&] { ok = files.WriteFile(own, text).written && ok; });
    const double inPlace = bench::BestSeconds([&] { ok = files.WriteFile(linked, text).written && ok; });
    const double truncating = bench::BestSeconds([&] { ok = WriteSynced(plain, text) && ok; });
    const double backedUp = bench::BestSeconds([&] {
        ok = fs::copy_file(plain, dir + "/plain.txt~", fs::copy_options::overwrite_existing) && ok;
        const int fd = open((dir + "/plain.txt~").c_str(), O_RDONLY | O_CLOEXEC);
        ok = fd >= 0 && fsync(fd) == 0 && ok;
        if (fd >= 0) close(fd);
        ok = WriteSynced(plain, text) && ok;
        fs::remove(dir + "/plain.txt~");
    });
    std::printf("%zu MB written over a file of the same size\n", text.size() / 1000000);
    Row("rename (own file)", renamed, "truncating write + fsync", truncating, text.size());
    Row("in place (hard link)", inPlace, "truncating write + fsync", truncating, text.size());
    Row("in place (hard link)", inPlace, "copy to backup + write, fsync", backedUp, text.size());
    return ok ? 0 : 1;
}
