/*
 * Tests the local file layer, each in a new temporary folder made by mkdtemp and removed after the
 * test. Reads must return every byte, and a missing file or a folder must give nothing. A write
 * must replace the file whole or leave it as it was. The three ways of writing (WriteFile, a
 * writer ended by Commit, and WriteFiles) share one parameterised suite, so each rule about
 * keeping the file is checked against all three: the same inode, links, owner, group and mode,
 * through hard links, symbolic links, a read-only folder, another user's file and a full disk.
 * Only the first three tests are compiled on Windows.
 */
#include "platform/local_files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "unprivileged_user.h"
#endif

namespace scribbet {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class LocalFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in the buffer it is given, so the string's own data
        // is passed and the edited string becomes the folder. Each test gets a folder no other
        // test uses.
        std::string pattern = (fs::temp_directory_path() / "scribbet-files-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner rights are added back to the test folder before remove_all. Both calls report into
        // an ignored error code, so teardown never throws.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir, ignored);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& bytes) {
        // Binary mode keeps CR LF, NUL and 0x1A as they are. The temporary stream closes at the
        // end of the statement, so the bytes are on disk before the next line runs.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Get(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
        // Sorting makes the list independent of directory order. A temporary or backup file left
        // behind shows up as an extra name.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    LocalFiles files;
};

TEST_F(LocalFilesTest, ReadsEveryByte) {
    // The s literal keeps the embedded NUL. CR LF, 0x1A and 0xFF check that nothing is treated as
    // text.
    std::string bytes = "a\0b\r\n\x1A\xFF"s;
    // Because 7 is odd, i * 7 cycles through every byte value, and the file grows to 300000 bytes.
    // For example, i = 37 gives 259, which is stored as 3.
    for (int i = 0; i < 300000; ++i) bytes += static_cast<char>(i * 7);
    Put(Path("a.bin"), bytes);
    EXPECT_EQ(files.ReadFile(Path("a.bin")), bytes);
    Put(Path("empty"), "");
    // An empty file gives an empty string, not nullopt, so an empty file is told apart from a
    // failed read.
    EXPECT_EQ(files.ReadFile(Path("empty")), ""s);
}

TEST_F(LocalFilesTest, ReadFailuresGiveNothing) {
    EXPECT_EQ(files.ReadFile(Path("missing")), std::nullopt);
    EXPECT_EQ(files.ReadFile(dir.string()), std::nullopt);  // a folder: the read fails
}

TEST_F(LocalFilesTest, WriteCreatesAndReplacesAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(files.WriteFile(Path("a.txt"), "first"));
    EXPECT_EQ(Get(Path("a.txt")), "first");
    // The second write is longer and holds a NUL; the third is empty. Each must replace the
    // previous content completely.
    ASSERT_TRUE(files.WriteFile(Path("a.txt"), "second\0bytes"s));
    EXPECT_EQ(Get(Path("a.txt")), "second\0bytes"s);
    ASSERT_TRUE(files.WriteFile(Path("a.txt"), ""));
    EXPECT_EQ(Get(Path("a.txt")), "");
    // Only a.txt remains, so no temporary file from the three writes is left in the folder.
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

#ifndef _WIN32
TEST_F(LocalFilesTest, WriteKeepsTheFilesPermissions) {
    Put(Path("a.sh"), "old");
    // Mode 0751 has execute bits and different group and other bits, so a write that fell back to
    // a default mode would show. The mask 07777 drops the file-type bits.
    ASSERT_EQ(chmod(Path("a.sh").c_str(), 0751), 0);
    ASSERT_TRUE(files.WriteFile(Path("a.sh"), "new"));
    struct stat st {};
    ASSERT_EQ(stat(Path("a.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0751u);
}

TEST_F(LocalFilesTest, NewFilesFollowTheUmask) {
    const mode_t old = umask(022);
    ASSERT_TRUE(files.WriteFile(Path("new.txt"), "x"));
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(Path("new.txt").c_str(), &st), 0);
    // A new file gets 0666 minus the umask 022, which is 0644.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(LocalFilesTest, WriteGoesThroughASymbolicLink) {
    fs::create_directory(dir / "real");
    Put(Path("real/target.txt"), "old");
    fs::create_symlink("real/target.txt", dir / "link.txt");
    ASSERT_TRUE(files.WriteFile(Path("link.txt"), "new"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Get(Path("real/target.txt")), "new");
}

TEST_F(LocalFilesTest, FailedWritesKeepTheOldFile) {
    Put(Path("a.txt"), "old");
    EXPECT_FALSE(files.WriteFile(Path("no-such-folder/a.txt"), "new"));
    EXPECT_FALSE(files.WriteFile(dir.string(), "new"));  // a folder is no file
    // /dev/full refuses every write with "no space", so the write must report failure.
    EXPECT_FALSE(files.WriteFile("/dev/full", "new"));
    EXPECT_EQ(Get(Path("a.txt")), "old");
}

TEST_F(LocalFilesTest, AFullDiskKeepsTheOldFile) {
    Put(Path("a.txt"), "old");
    // A file size limit makes the write fail as a full disk does.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // 4096 bytes is far below the 100000-byte write, so the write runs out of room part way
    // through.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = files.WriteFile(Path("a.txt"), std::string(100000, 'x')).written;
    // The limit and the signal are restored before the checks, so gtest's own output is not
    // written under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(Get(Path("a.txt")), "old");
    // A failed write must leave no temporary file behind.
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
}

TEST_F(LocalFilesTest, ReadOnlyFileIsNotOverwritten) {
    // Root may write a 0444 file whatever its mode, so this check runs inside AsUnprivilegedUser.
    AsUnprivilegedUser(dir, [&] {
        Put(Path("ro.txt"), "old");
        ASSERT_EQ(chmod(Path("ro.txt").c_str(), 0444), 0);
        EXPECT_FALSE(files.WriteFile(Path("ro.txt"), "new"));
        EXPECT_EQ(Get(Path("ro.txt")), "old");
        EXPECT_EQ(Names(), std::vector<std::string>{"ro.txt"});
    });
}

// What a writer of the file sees of it: the same file, with its links,
// owner, group and permissions.
struct Identity {
    // Device and inode together name the file itself. Links, owner, group and mode show whether a
    // write replaced the file with a new one.
    dev_t device;
    ino_t inode;
    nlink_t links;
    uid_t owner;
    gid_t group;
    mode_t mode;
    friend bool operator==(const Identity& a, const Identity& b) {
        return a.device == b.device && a.inode == b.inode && a.links == b.links &&
               a.owner == b.owner && a.group == b.group && a.mode == b.mode;
    }
};

std::ostream& operator<<(std::ostream& out, const Identity& id) {
    return out << "{inode " << id.inode << ", links " << id.links << ", owner " << id.owner << ":"
               << id.group << ", mode " << std::oct << id.mode << std::dec << "}";
}

Identity IdentityOf(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so the identity is that of the target. A failed stat is
    // recorded as a test failure, and the fields are still returned.
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_dev, st.st_ino, st.st_nlink, st.st_uid, st.st_gid, st.st_mode};
}

// The three ways of writing a file, each of which must keep it.
struct WriteWay {
    const char* name;
    // Each entry turns one writing API into a single yes or no for the parameterised tests.
    std::function<bool(Files&, const std::string&, const std::string&)> write;
};

const WriteWay kWriteWays[] = {
    {"WriteFile",
     [](Files& files, const std::string& path, const std::string& bytes) {
         return files.WriteFile(path, bytes).written;
     }},
    {"Writer",
     [](Files& files, const std::string& path, const std::string& bytes) {
         const auto writer = files.CreateWriter(path);
         // Splitting the bytes over two Appends checks that the writer joins them. With "n" the
         // half is 0, so the first Append is empty. With "new bytes, longer" (17 bytes) the halves
         // are 8 and 9 bytes.
         const std::size_t half = bytes.size() / 2;
         // && stops at the first step that fails, and Commit comes last.
         return writer && writer->Append(bytes.substr(0, half)) &&
                writer->Append(bytes.substr(half)) && writer->Commit();
     }},
    {"WriteFiles",
     [](Files& files, const std::string& path, const std::string& bytes) {
         // WriteFiles gives one bool per file, in order, so a single entry must give exactly
         // {true}.
         return files.WriteFiles({{path, bytes}}) == std::vector<bool>{true};
     }},
};

void PrintTo(const WriteWay& way, std::ostream* out) { *out << way.name; }

class KeepTheFileTest : public LocalFilesTest, public ::testing::WithParamInterface<WriteWay> {};

TEST_P(KeepTheFileTest, AHardLinkSeesTheNewBytes) {
    Put(Path("a.txt"), "old bytes");
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    const Identity before = IdentityOf(Path("a.txt"));
    // The write goes through a.txt; b.txt names the same inode, so it must show the new bytes.
    ASSERT_TRUE(GetParam().write(files, Path("a.txt"), "new bytes, longer"));
    EXPECT_EQ(Get(Path("b.txt")), "new bytes, longer");
    EXPECT_EQ(IdentityOf(Path("a.txt")), before);
    // Writing the 1-byte "n" over 17 bytes checks that a write in place also cuts the file to the
    // new length.
    ASSERT_TRUE(GetParam().write(files, Path("b.txt"), "n"));  // shorter: cut to its length
    EXPECT_EQ(Get(Path("a.txt")), "n");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));  // no backup left behind
}

TEST_P(KeepTheFileTest, ASymbolicLinkStaysALinkToTheSameFile) {
    fs::create_directory(dir / "real");
    Put(Path("real/target.txt"), "old");
    fs::create_symlink("real/target.txt", dir / "link.txt");
    const Identity before = IdentityOf(Path("real/target.txt"));
    ASSERT_TRUE(GetParam().write(files, Path("link.txt"), "new bytes"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    EXPECT_EQ(Get(Path("real/target.txt")), "new bytes");
    // The target keeps its inode and mode, so the link still points at the same file and was not
    // replaced.
    EXPECT_EQ(IdentityOf(Path("real/target.txt")), before);
}

TEST_P(KeepTheFileTest, AWritableFileInAReadOnlyFolderIsWrittenInPlace) {
    // The unprivileged user's temporary folder is shared with the tests that
    // run beside this one: a name of this test's own tells its backups apart.
    const std::string name = dir.filename().string() + ".txt";
    const std::string path = Path("locked/" + name);
    fs::create_directory(dir / "locked");
    Put(path, "old bytes");
    AsUnprivilegedUser(dir, [&] {
        // With the folder at 0555 no new name can be made in it, so the write must go into the
        // existing file itself.
        ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
        const Identity before = IdentityOf(path);
        ASSERT_TRUE(GetParam().write(files, path, "new"));
        EXPECT_EQ(Get(path), "new");
        EXPECT_EQ(IdentityOf(path), before);
        // The backup went to the user's temporary folder and is gone again.
        const std::optional<std::string> temp = files.PrivateTempFolder();
        ASSERT_TRUE(temp.has_value());
        for (const auto& entry : fs::directory_iterator(*temp)) {
            // rfind with position 0 tests for a prefix. No entry may start with the test's file
            // name followed by ~.
            EXPECT_EQ(entry.path().filename().string().rfind(name + "~", 0), std::string::npos)
                << entry.path();
        }
        // A file that is not there yet cannot be made in such a folder.
        EXPECT_FALSE(GetParam().write(files, Path("locked/new.txt"), "x"));
    });
}

// A file of root's that another user may write (mode 0666) in a folder that
// user may write: a rename would give the file to that user.
TEST_P(KeepTheFileTest, AFileOfAnotherOwnerKeepsItsOwner) {
    // Root is needed to make a file owned by root and to fork a child that runs as another user.
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
    fs::create_directory(dir / "shared");
    Put(Path("shared/a.txt"), "old bytes");
    ASSERT_EQ(chmod(Path("shared/a.txt").c_str(), 0666), 0);
    const UnprivilegedUser nobody = Nobody();
    GiveTo(dir, nobody);
    // The file goes back to root:root after the folder is given away. Its mode 0666 still lets
    // nobody write it.
    ASSERT_EQ(chown(Path("shared/a.txt").c_str(), 0, 0), 0);
    const Identity before = IdentityOf(Path("shared/a.txt"));
    const std::string path = Path("shared/a.txt");
    // The child gives up root for good and runs the write. The parent keeps root, so it can check
    // the result afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The order is fixed: supplementary groups and gid must be dropped while still root,
        // because after setuid they can no longer be changed.
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(nobody.gid) == 0 &&
                             setuid(nobody.uid) == 0;
        LocalFiles own;
        // _Exit skips destructors and atexit handlers, so the child's copy of the gtest state
        // never runs. The exit code alone carries the result.
        std::_Exit(dropped && GetParam().write(own, path, "new bytes of nobody") ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(Get(path), "new bytes of nobody");
    EXPECT_EQ(IdentityOf(path), before);
    // This confirms the setup really made a file owned by root.
    EXPECT_EQ(before.owner, 0u);
}

// On a full disk the file in place is put back as it was, links and all.
TEST_P(KeepTheFileTest, AFullDiskPutsTheOldBytesBack) {
    // 3000 bytes fits under the 4096-byte limit, while the 100000-byte write does not. The hard
    // link b.txt shows whether the old bytes are back in the same inode.
    const std::string old(3000, 'o');
    Put(Path("a.txt"), old);
    fs::create_hard_link(dir / "a.txt", dir / "b.txt");
    const Identity before = IdentityOf(Path("a.txt"));
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = GetParam().write(files, Path("a.txt"), std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    EXPECT_EQ(Get(Path("b.txt")), old);
    EXPECT_EQ(IdentityOf(Path("a.txt")), before);
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.txt", "b.txt"}));
}

INSTANTIATE_TEST_SUITE_P(Ways, KeepTheFileTest, ::testing::ValuesIn(kWriteWays),
                         [](const auto& info) { return std::string(info.param.name); });

// What stands at NAME.bak before a backup is written. Whatever it is, the
// backup ends up a file of its own there holding the old bytes, and no
// other file changes.
struct BackupCase {
    const char* name;
    std::function<void(const fs::path& dir)> arrange;
    // Set to false when WriteBackup is expected to refuse.
    bool made = true;
};

void PrintTo(const BackupCase& c, std::ostream* out) { *out << c.name; }

class BackupTest : public LocalFilesTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupTest, IsANewFileThatNeverWritesThroughALink) {
    Put(Path("b.txt"), "new");
    Put(Path("victim.txt"), "victim");
    // With mode 0640 the backup must copy the file's mode instead of taking the umask default.
    ASSERT_EQ(chmod(Path("b.txt").c_str(), 0640), 0);
    GetParam().arrange(dir);
    // victim.txt and b.txt must be unchanged, so the backup never wrote through a link.
    EXPECT_EQ(files.WriteBackup(Path("b.txt"), "old bytes"), GetParam().made);
    EXPECT_EQ(Get(Path("victim.txt")), "victim");
    EXPECT_EQ(Get(Path("b.txt")), "new");
    if (!GetParam().made) return;
    EXPECT_FALSE(fs::is_symlink(dir / "b.txt.bak"));
    EXPECT_EQ(Get(Path("b.txt.bak")), "old bytes");
    const Identity backup = IdentityOf(Path("b.txt.bak"));
    // One link means a new file was made, even when the name was a hard link to victim.txt.
    EXPECT_EQ(backup.links, 1u);
    EXPECT_EQ(backup.mode & 07777, 0640u);  // no more readable than the file
}

// Only a folder at the name stops the backup. Every link or old file there is replaced by a new
// file.
const BackupCase kBackupCases[] = {
    {"Nothing", [](const fs::path&) {}},
    {"OldBackup", [](const fs::path& d) { std::ofstream(d / "b.txt.bak") << "older"; }},
    {"LinkToAnotherFile", [](const fs::path& d) { fs::create_symlink("victim.txt", d / "b.txt.bak"); }},
    {"LinkToTheFileItself", [](const fs::path& d) { fs::create_symlink("b.txt", d / "b.txt.bak"); }},
    {"HardLinkToAnotherFile",
     [](const fs::path& d) { fs::create_hard_link(d / "victim.txt", d / "b.txt.bak"); }},
    {"DanglingLink", [](const fs::path& d) { fs::create_symlink("nowhere/x", d / "b.txt.bak"); }},
    {"Folder", [](const fs::path& d) { fs::create_directory(d / "b.txt.bak"); }, false},
};

INSTANTIATE_TEST_SUITE_P(AtTheName, BackupTest, ::testing::ValuesIn(kBackupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalFilesTest, SameFileThroughLinks) {
    Put(Path("a.txt"), "a");
    Put(Path("b.txt"), "a");
    fs::create_hard_link(dir / "a.txt", dir / "hard.txt");
    fs::create_symlink("a.txt", dir / "soft.txt");
    EXPECT_TRUE(files.SameFile(Path("a.txt"), Path("hard.txt")));
    // The dot in the path and the symbolic link must both resolve to the same file as a.txt.
    EXPECT_TRUE(files.SameFile(Path("soft.txt"), (dir / "." / "a.txt").string()));
    EXPECT_FALSE(files.SameFile(Path("a.txt"), Path("b.txt")));
    EXPECT_FALSE(files.SameFile(Path("missing"), Path("a.txt")));
    // The same missing name given twice counts as the same file. A missing name and an existing
    // file do not.
    EXPECT_TRUE(files.SameFile(Path("missing"), Path("missing")));
}

TEST_F(LocalFilesTest, ExistsForAnythingAtThePath) {
    Put(Path("a.txt"), "");
    fs::create_directory(dir / "sub");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    EXPECT_TRUE(files.Exists(Path("a.txt")));
    EXPECT_TRUE(files.Exists(Path("sub")));
    // A dangling link counts as present, so Exists must not follow links.
    EXPECT_TRUE(files.Exists(Path("dangling")));
    EXPECT_FALSE(files.Exists(Path("nothing")));
}

TEST_F(LocalFilesTest, WriteFilesWritesEachAndReportsEachFailure) {
    Put(Path("old.txt"), "old");
    fs::create_directory(dir / "blocked.txt");
    const std::string big(1 << 20, 'b');
    // The failures sit between writes that succeed. The result keeps the input order, and a failed
    // entry does not stop the ones after it.
    const std::vector<bool> written = files.WriteFiles({{Path("new.txt"), "new"},
                                                        {Path("blocked.txt"), "x"},
                                                        {Path("old.txt"), big},
                                                        {Path("no-such-folder/a.txt"), "y"},
                                                        {Path("empty.txt"), ""}});
    EXPECT_EQ(written, (std::vector<bool>{true, false, true, false, true}));
    EXPECT_EQ(Get(Path("new.txt")), "new");
    EXPECT_EQ(Get(Path("old.txt")), big);
    EXPECT_EQ(Get(Path("empty.txt")), "");
    // The blocked folder stays, and no temporary or partial file remains.
    EXPECT_EQ(Names(), (std::vector<std::string>{"blocked.txt", "empty.txt", "new.txt", "old.txt"}));
}
TEST_F(LocalFilesTest, WriterReplacesTheFileOnlyOnCommit) {
    Put(Path("a.txt"), "old");
    {
        // The writer is destroyed without Commit, which must leave the old bytes and no temporary
        // file.
        const auto dropped = files.CreateWriter(Path("a.txt"));
        ASSERT_NE(dropped, nullptr);
        EXPECT_TRUE(dropped->Append("never"));
    }
    EXPECT_EQ(Get(Path("a.txt")), "old");
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    const auto writer = files.CreateWriter(Path("a.txt"));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->Append("ne"));
    // An empty Append still succeeds, and the NUL is kept.
    EXPECT_TRUE(writer->Append(""));
    EXPECT_TRUE(writer->Append("w\0"s));
    EXPECT_TRUE(writer->Commit());
    EXPECT_EQ(Get(Path("a.txt")), "new\0"s);
    EXPECT_EQ(Names(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(files.CreateWriter(dir.string()), nullptr);  // a folder is no file
    // A path that is a folder, or whose folder does not exist, gives no writer at all.
    EXPECT_EQ(files.CreateWriter(Path("no-such-folder/a.txt")), nullptr);
}
#endif

}  // namespace
}  // namespace scribbet
