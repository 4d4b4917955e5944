#include "platform/local_files.h"

#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#else
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <functional>
#include <set>
#include <vector>
#endif

namespace scribbet {

#ifdef _WIN32

namespace {
std::wstring Wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

// Writes all of `bytes` at the file's position.
bool WriteAllTo(HANDLE file, std::string_view bytes) {
    std::size_t done = 0;
    // WriteFile takes at most a DWORD of bytes a call, so the bytes go in pieces.
    while (done < bytes.size()) {
        DWORD written = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        if (!::WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

HANDLE CreateNewFile(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
}

// Puts what was written to the file on the disk and closes it; false, with
// the file removed, when that or an earlier write (`ok`) failed.
bool FinishNewFile(HANDLE file, const std::filesystem::path& path, bool ok) {
    ok = ok && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    if (!ok) DeleteFileW(path.c_str());
    return ok;
}

// Writes `bytes` to a file of that name, made anew, and puts them on the
// disk; false, with the file removed, when any step fails.
bool WriteNewFile(const std::filesystem::path& path, std::string_view bytes) {
    HANDLE file = CreateNewFile(path);
    if (file == INVALID_HANDLE_VALUE) return false;
    return FinishNewFile(file, path, WriteAllTo(file, bytes));
}

// The temporary file, already on the disk, takes the target's place;
// ReplaceFileW keeps the target's attributes, access list and owner.
bool TakePlace(const std::filesystem::path& target, const std::filesystem::path& temp) {
    bool ok = false;
    if (GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES) {
        ok = ReplaceFileW(target.c_str(), temp.c_str(), nullptr, 0, nullptr, nullptr);
    } else {
        ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

std::filesystem::path TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += L".scribbet-tmp";
    return temp;
}

// Reads a file piece by piece; a file that grows meanwhile is read to its end.
class WindowsFileReader final : public FileReader {
public:
    WindowsFileReader(HANDLE file, Pos size) : m_file(file), m_size(size) {}
    ~WindowsFileReader() override { CloseHandle(m_file); }
    Pos Size() const override { return m_size; }
    bool Read(Pos size, ByteBuffer& out) override {
        const std::size_t start = out.size();
        const auto wanted = static_cast<std::size_t>(size);
        out.resize(start + wanted);
        std::size_t used = 0;
        while (used < wanted) {
            DWORD got = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(wanted - used, 1u << 30));
            if (!::ReadFile(m_file, out.data() + start + used, chunk, &got, nullptr)) {
                out.resize(start);
                return false;
            }
            if (got == 0) break;
            used += got;
        }
        out.resize(start + used);
        return true;
    }

private:
    HANDLE m_file;
    Pos m_size;
};

// Appends go straight to a temporary file beside the target, so that a
// large file is never held in memory; on Commit it goes on the disk and
// takes the target's place, as WriteFile does.
class WindowsFileWriter final : public FileWriter {
public:
    WindowsFileWriter(std::filesystem::path target, std::filesystem::path temp, HANDLE file)
        : m_target(std::move(target)), m_temp(std::move(temp)), m_file(file) {}
    ~WindowsFileWriter() override {
        if (m_file != INVALID_HANDLE_VALUE) FinishNewFile(m_file, m_temp, false);
    }
    bool Append(std::string_view bytes) override {
        m_ok = m_ok && m_file != INVALID_HANDLE_VALUE && WriteAllTo(m_file, bytes);
        return m_ok;
    }
    WriteResult Commit() override {
        if (m_file == INVALID_HANDLE_VALUE) return {};
        const bool ok = FinishNewFile(m_file, m_temp, m_ok);
        m_file = INVALID_HANDLE_VALUE;
        return {ok && TakePlace(m_target, m_temp), {}};
    }

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    HANDLE m_file;
    bool m_ok = true;
};

}  // namespace

std::unique_ptr<FileReader> LocalFiles::OpenReader(const std::string& path) {
    HANDLE file = CreateFileW(std::filesystem::path(Wide(path)).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    // Only a file on a disk is a document: a pipe would wait for a writer
    // and a device may never end.
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<WindowsFileReader>(file, static_cast<Pos>(size.QuadPart));
}

std::optional<ByteBuffer> LocalFiles::ReadFile(const std::string& path) {
    std::unique_ptr<FileReader> reader = OpenReader(path);
    if (!reader) return std::nullopt;
    ByteBuffer bytes;
    bytes.reserve(static_cast<std::size_t>(reader->Size()) + 1);
    // To the end, also when the file has grown since it was opened.
    for (;;) {
        const std::size_t before = bytes.size();
        if (!reader->Read(Pos{1} << 24, bytes)) return std::nullopt;
        if (bytes.size() == before) return bytes;
    }
}

std::unique_ptr<FileWriter> LocalFiles::CreateWriter(const std::string& path) {
    const std::filesystem::path target(Wide(path));
    std::filesystem::path temp = TempPathFor(target);
    HANDLE file = CreateNewFile(temp);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    return std::make_unique<WindowsFileWriter>(target, std::move(temp), file);
}

WriteResult LocalFiles::WriteFile(const std::string& path, std::string_view bytes) {
    const std::filesystem::path target(Wide(path));
    const std::filesystem::path temp = TempPathFor(target);
    if (!WriteNewFile(temp, bytes)) return {};
    return {TakePlace(target, temp), {}};
}

bool LocalFiles::WriteBackup(const std::string& path, std::string_view bytes) {
    // A new file moved onto the name replaces a link there, never follows it.
    const std::filesystem::path backup(Wide(BackupPath(path)));
    std::filesystem::path temp = backup;
    temp += L".scribbet-tmp";
    if (!WriteNewFile(temp, bytes)) return false;
    const bool ok = MoveFileExW(temp.c_str(), backup.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok) DeleteFileW(temp.c_str());
    return ok;
}

bool LocalFiles::SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(Wide(a), Wide(b), error);
    return error ? a == b : same;
}

bool LocalFiles::Exists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The temporary folder Windows gives each user lies in the user's own profile.
std::optional<std::string> LocalFiles::PrivateTempFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    if (n == 0 || n > MAX_PATH) return std::nullopt;
    std::wstring folder(buffer, n);
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), utf8.data(), size,
                        nullptr, nullptr);
    return utf8;
}

#else

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path finally names: symbolic links are followed, a dangling
// one to the file it would create.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buffer[PATH_MAX];
        const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer - 1);
        if (n <= 0) return path;
        std::string link(buffer, static_cast<std::size_t>(n));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return path;
}

bool WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Copies what `from` holds from its current position on to `to`.
bool CopyAll(int from, int to) {
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = read(from, buffer.data(), buffer.size());
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (!WriteAll(to, std::string_view(buffer.data(), static_cast<std::size_t>(n)))) return false;
    }
}

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::optional<std::string> UsersTempFolder() {
    const char* variable = std::getenv("TMPDIR");
    std::string base = variable && *variable ? variable : "/tmp";
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    struct stat st {};
    if (stat(base.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    const uid_t user = geteuid();
    if (st.st_uid == user && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return base;

    // Others may write here: they could plant a file or a link where ours
    // goes, so ours go one folder deeper, into a folder only we may enter.
    const std::string folder = base + "/scribbet-" + std::to_string(user);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
    // The folder may be older than this run, or someone else's decoy: use it
    // only when it is a real folder of ours closed to everybody else.
    struct stat own {};
    if (lstat(folder.c_str(), &own) != 0 || !S_ISDIR(own.st_mode) || own.st_uid != user ||
        (own.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return folder;
}

// An access list gives the file rights that its mode does not show and
// that a new file would not have.
bool HasAccessList(const std::string& path) {
#ifdef __linux__
    return getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) >= 0;
#else
    (void)path;
    return false;
#endif
}

// Writes the new bytes to a file from its current position on.
using Source = std::function<bool(int fd)>;

// The file a write goes to, as it stands before the write.
struct WriteTarget {
    std::string path;  // links followed
    bool exists = false;
    struct stat old {};
    // A new file renamed over it would still be the same file to everyone
    // who uses it, if it can be given the same owner, group and mode.
    bool renameKeepsIt = false;
};

// Nothing when the path names no regular file that may be written.
std::optional<WriteTarget> Examine(const std::string& path) {
    WriteTarget target;
    struct stat st {};
    const bool isLink = lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    target.path = FollowLinks(path);
    target.exists = stat(target.path.c_str(), &target.old) == 0;
    if (!target.exists) {
        target.renameKeepsIt = true;  // nobody uses it yet
        return target;
    }
    if (!S_ISREG(target.old.st_mode) || access(target.path.c_str(), W_OK) != 0) return std::nullopt;
    // A rename would cut a hard link off from the new bytes, and turn a
    // symbolic link into a file of its own.
    target.renameKeepsIt = !isLink && target.old.st_nlink == 1 && !HasAccessList(target.path);
    return target;
}

// A new empty file beside the target, open for writing; -1 when the folder
// may not be written.
int OpenTemp(const std::string& target, std::string* temp) {
    *temp = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
    return mkstemp(temp->data());
}

// Gives a new file the target's owner, group and mode (a new target's: the
// umask's). False when they do not stick: only root may give a file away,
// and only to a group of one's own.
bool TakeIdentity(int fd, const WriteTarget& target) {
    if (!target.exists) return fchmod(fd, NewFileMode()) == 0;
    // The owner first: changing it may clear the set-id bits again.
    (void)!fchown(fd, target.old.st_uid, target.old.st_gid);
    if (fchmod(fd, target.old.st_mode & 07777) != 0) return false;
    struct stat now {};
    return fstat(fd, &now) == 0 && now.st_uid == target.old.st_uid &&
           now.st_gid == target.old.st_gid &&
           (now.st_mode & 07777) == (target.old.st_mode & 07777);
}

// Copies the file's old bytes to a new file of the user's only (mode 0600),
// beside it or else in the user's temporary folder, on the disk before it
// returns; the backup's path, or nothing.
std::optional<std::string> CopyToBackup(int file, const std::string& path) {
    std::vector<std::string> folders{FolderOf(path)};
    if (std::optional<std::string> temp = UsersTempFolder()) folders.push_back(*temp);
    for (const std::string& folder : folders) {
        std::string backup = folder + "/" + NameOf(path) + "~XXXXXX";
        const int fd = mkstemp(backup.data());
        if (fd < 0) continue;
        bool ok = lseek(file, 0, SEEK_SET) == 0 && CopyAll(file, fd) && fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (ok) return backup;
        unlink(backup.c_str());
    }
    return std::nullopt;
}

// Puts the backup's bytes back into the file, as they were.
bool Restore(int file, const std::string& backup, off_t size) {
    const int fd = open(backup.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = lseek(file, 0, SEEK_SET) == 0 && CopyAll(fd, file) &&
                    ftruncate(file, size) == 0 && fsync(file) == 0;
    close(fd);
    return ok;
}

// Writes the file where it stands, so that it stays the same file: the old
// bytes go to a backup first, which is removed once the new bytes are on
// the disk; a failure puts the old bytes back, or names the backup.
WriteResult PutInPlace(const WriteTarget& target, const Source& source) {
    const int file = open(target.path.c_str(), O_RDWR | O_CLOEXEC);
    if (file < 0) return {};
    struct stat now {};
    // Someone may have put another file at the path since it was examined.
    if (fstat(file, &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != target.old.st_dev ||
        now.st_ino != target.old.st_ino) {
        close(file);
        return {};
    }
    std::optional<std::string> backup;
    if (now.st_size > 0) {
        backup = CopyToBackup(file, target.path);
        if (!backup) {
            close(file);
            return {};
        }
    }
    // The new bytes go over the old ones before the file is cut to their
    // length: the old blocks stay the file's, so putting the old bytes back
    // after a full disk finds room.
    bool ok = lseek(file, 0, SEEK_SET) == 0 && source(file);
    const off_t end = ok ? lseek(file, 0, SEEK_CUR) : -1;
    ok = ok && end >= 0 && ftruncate(file, end) == 0 && fsync(file) == 0;
    if (!ok) {
        const bool restored = backup ? Restore(file, *backup, now.st_size)
                                     : ftruncate(file, 0) == 0 && fsync(file) == 0;
        close(file);
        if (!restored) return {false, backup.value_or(std::string())};
        if (backup) unlink(backup->c_str());
        return {};
    }
    if (close(file) != 0) return {false, backup.value_or(std::string())};
    if (backup) unlink(backup->c_str());
    return {true, {}};
}

// A temporary file being written for a target.
struct Staging {
    WriteTarget target;
    std::string temp;
    int fd = -1;
    bool identity = false;  // it holds the target's owner, group and mode
};

// A temporary file beside the target, with the target's identity where it
// can take the target's place. Where the folder may not be written, the
// bytes of a file that exists wait in the user's temporary folder, to be
// copied in place. Nothing when no temporary file can be made.
std::optional<Staging> BeginStage(const WriteTarget& target) {
    Staging staging;
    staging.target = target;
    staging.fd = OpenTemp(target.path, &staging.temp);
    if (staging.fd >= 0) {
        staging.identity = target.renameKeepsIt && TakeIdentity(staging.fd, target);
        return staging;
    }
    const std::optional<std::string> elsewhere = UsersTempFolder();
    if (!target.exists || !elsewhere) return std::nullopt;
    staging.fd = OpenTemp(*elsewhere + "/" + NameOf(target.path), &staging.temp);
    if (staging.fd < 0) return std::nullopt;
    return staging;
}

// Closes the temporary file, on the disk first when `flush`; false (and the
// temporary file removed) when that or an earlier write failed.
bool FinishStage(Staging& staging, bool ok, bool flush) {
    ok = ok && (!flush || fsync(staging.fd) == 0);
    ok = (close(staging.fd) == 0) && ok;
    staging.fd = -1;
    if (!ok) unlink(staging.temp.c_str());
    return ok;
}

// The temporary file takes the target's place.
bool Rename(const Staging& staging) {
    if (rename(staging.temp.c_str(), staging.target.path.c_str()) == 0) return true;
    unlink(staging.temp.c_str());
    return false;
}

// Writes the bytes the source gives to the target, by a rename where that
// keeps the file and in place where it does not.
WriteResult Put(const WriteTarget& target, const Source& source) {
    if (target.renameKeepsIt) {
        std::optional<Staging> staging = BeginStage(target);
        if (staging && staging->identity) {
            const bool ok = FinishStage(*staging, source(staging->fd), true);
            return {ok && Rename(*staging), {}};
        }
        if (staging) FinishStage(*staging, false, false);
        // A new file can be made only in its folder.
        if (!target.exists) return {};
    }
    return PutInPlace(target, source);
}

// Everything written to the file system that holds the folder is on the disk.
bool FlushFileSystem(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
#ifdef __linux__
    const bool ok = syncfs(fd) == 0;
#else
    sync();
    const bool ok = true;
#endif
    close(fd);
    return ok;
}

// Appends go straight to the temporary file, so a large file is never held
// in memory. On Commit the temporary file takes the target's place, or,
// where that would not keep the file, is copied into it as WriteFile does.
class LocalFileWriter final : public FileWriter {
public:
    explicit LocalFileWriter(Staging staging) : m_staging(std::move(staging)) {}
    ~LocalFileWriter() override {
        if (m_staging.fd >= 0) FinishStage(m_staging, false, false);
    }
    bool Append(std::string_view bytes) override {
        m_ok = m_ok && m_staging.fd >= 0 && WriteAll(m_staging.fd, bytes);
        return m_ok;
    }
    WriteResult Commit() override {
        if (m_staging.fd < 0) return {};
        if (m_staging.identity) return {FinishStage(m_staging, m_ok, true) && Rename(m_staging), {}};
        const int temp = m_staging.fd;
        WriteResult written;
        if (m_ok && m_staging.target.exists) {
            written = PutInPlace(m_staging.target, [temp](int fd) {
                return lseek(temp, 0, SEEK_SET) == 0 && CopyAll(temp, fd);
            });
        }
        FinishStage(m_staging, false, false);
        return written;
    }

private:
    Staging m_staging;
    bool m_ok = true;
};

}  // namespace

std::optional<ByteBuffer> LocalFiles::ReadFile(const std::string& path) {
    // Only regular files are documents. A pipe would block the program
    // until someone writes to it, and a device such as /dev/zero never ends:
    // it would fill the memory until the program died with the document.
    // Opening without blocking lets the check come before any wait.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return std::nullopt;
    }
    // One byte more than the size, so the read that meets the end needs no
    // new room; a file that grows meanwhile is still read to its end, and
    // one that tells no size (in /proc) is read all the same.
    const bool sized = st.st_size > 0;
    ByteBuffer bytes(sized ? static_cast<std::size_t>(st.st_size) + 1 : std::size_t{1} << 16, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t n = read(fd, bytes.data() + used, bytes.size() - used);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            return std::nullopt;
        }
        used += static_cast<std::size_t>(n);
    }
    close(fd);
    bytes.resize(used);
    return bytes;
}

namespace {

// Reads a regular file piece by piece; a file that grows meanwhile is read
// to its end.
class LocalFileReader final : public FileReader {
public:
    LocalFileReader(int fd, Pos size) : m_fd(fd), m_size(size) {}
    ~LocalFileReader() override { close(m_fd); }
    Pos Size() const override { return m_size; }
    bool Read(Pos size, ByteBuffer& out) override {
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(size));
        std::size_t used = 0;
        while (used < static_cast<std::size_t>(size)) {
            const ssize_t n = read(m_fd, out.data() + start + used, static_cast<std::size_t>(size) - used);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                out.resize(start);
                return false;
            }
            used += static_cast<std::size_t>(n);
        }
        out.resize(start + used);
        return true;
    }

private:
    int m_fd;
    Pos m_size;
};

}  // namespace

std::unique_ptr<FileReader> LocalFiles::OpenReader(const std::string& path) {
    // The same checks as ReadFile: only a regular file is a document.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat st {};
    const int flags = fcntl(fd, F_GETFL);
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        close(fd);
        return nullptr;
    }
    return std::make_unique<LocalFileReader>(fd, static_cast<Pos>(st.st_size));
}

std::unique_ptr<FileWriter> LocalFiles::CreateWriter(const std::string& path) {
    const std::optional<WriteTarget> target = Examine(path);
    if (!target) return nullptr;
    std::optional<Staging> staging = BeginStage(*target);
    if (!staging) return nullptr;
    return std::make_unique<LocalFileWriter>(std::move(*staging));
}

WriteResult LocalFiles::WriteFile(const std::string& path, std::string_view bytes) {
    const std::optional<WriteTarget> target = Examine(path);
    if (!target) return {};
    return Put(*target, [bytes](int fd) { return WriteAll(fd, bytes); });
}

bool LocalFiles::WriteBackup(const std::string& path, std::string_view bytes) {
    // A new file of our own, renamed onto the name: rename replaces a link
    // that stands there instead of following it, so no other file is
    // written and the old bytes cannot end up in the file being changed.
    const std::string backup = BackupPath(path);
    std::string temp;
    const int fd = OpenTemp(backup, &temp);
    if (fd < 0) return false;
    struct stat file {};
    bool ok = true;
    if (stat(path.c_str(), &file) == 0 && S_ISREG(file.st_mode)) {
        (void)!fchown(fd, file.st_uid, file.st_gid);  // only root may give files away
        ok = fchmod(fd, file.st_mode & 0777) == 0;
    } else {
        ok = fchmod(fd, NewFileMode()) == 0;
    }
    ok = ok && WriteAll(fd, bytes) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), backup.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

bool LocalFiles::SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    if (stat(a.c_str(), &first) != 0 || stat(b.c_str(), &second) != 0) return a == b;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool LocalFiles::Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::vector<bool> LocalFiles::WriteFiles(const std::vector<FileWrite>& writes) {
    // All temporary files first, one flush per file system, and only then
    // does any take its target's place: a file is replaced only by bytes
    // that are on the disk. A file that a rename would not keep is written
    // in place at once, flushed on its own.
    std::vector<std::optional<Staging>> staged(writes.size());
    std::vector<bool> written(writes.size(), false);
    std::set<std::string> folders;
    for (std::size_t i = 0; i < writes.size(); ++i) {
        const std::optional<WriteTarget> target = Examine(writes[i].path);
        if (!target) continue;
        std::optional<Staging> staging = BeginStage(*target);
        if (staging && staging->identity) {
            if (FinishStage(*staging, WriteAll(staging->fd, writes[i].bytes), false)) {
                folders.insert(FolderOf(target->path));
                staged[i] = std::move(staging);
            }
            continue;
        }
        if (staging) FinishStage(*staging, false, false);
        if (target->exists) written[i] = WriteFile(writes[i].path, writes[i].bytes).written;
    }
    std::set<std::string> flushed;
    for (const std::string& folder : folders) {
        if (FlushFileSystem(folder)) flushed.insert(folder);
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (!staged[i]) continue;
        if (flushed.count(FolderOf(staged[i]->target.path))) {
            written[i] = Rename(*staged[i]);
        } else {
            unlink(staged[i]->temp.c_str());
        }
    }
    return written;
}

std::optional<std::string> LocalFiles::PrivateTempFolder() { return UsersTempFolder(); }

#endif

}  // namespace scribbet
