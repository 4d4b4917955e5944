#pragma once
// Whole-file reading and writing. Paths are the platform's native path text
// in UTF-8; they are never converted to the document's code page.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text_ops.h"

namespace scribbet {

// A backup is the file's path with this appended.
inline constexpr char kBackupSuffix[] = ".bak";
[[nodiscard]] inline std::string BackupPath(const std::string& path) { return path + kBackupSuffix; }

// How a write went. A failed write leaves the old bytes on the disk: in the
// file itself, or, when the file had begun to change and could not be put
// back, in the file named by `oldBytesKeptIn`.
struct WriteResult {
    bool written = false;
    std::string oldBytesKeptIn;
    explicit operator bool() const { return written; }
};

// One file of a batch write: where, and the bytes it is to hold.
struct FileWrite {
    std::string path;
    std::string_view bytes;
};

// A file being written piece by piece. The bytes go to a temporary file
// beside it, which takes its place only on Commit; a writer dropped without
// Commit leaves the file as it was.
class FileWriter {
public:
    virtual ~FileWriter() = default;
    // False once any append has failed.
    [[nodiscard]] virtual bool Append(std::string_view bytes) = 0;
    // The file now holds what was appended, as WriteFile would leave it;
    // not written (the old bytes kept, as WriteResult tells) when anything
    // failed.
    [[nodiscard]] virtual WriteResult Commit() = 0;
};

// A file being read piece by piece, from its first byte on.
class FileReader {
public:
    virtual ~FileReader() = default;
    // The file's size when it was opened.
    [[nodiscard]] virtual Pos Size() const = 0;
    // Appends up to `size` next bytes to `out`: fewer only at the end of the
    // file, none after it. False when reading failed.
    [[nodiscard]] virtual bool Read(Pos size, ByteBuffer& out) = 0;
};

class Files {
public:
    virtual ~Files() = default;
    // All bytes of the file, or nothing when it cannot be opened, is no
    // regular file (a folder, a pipe, a device) or an error occurs while
    // reading it.
    [[nodiscard]] virtual std::optional<ByteBuffer> ReadFile(const std::string& path) = 0;
    // Replaces the file's contents with `bytes` and keeps the file: the same
    // file, links, owner and permissions afterwards. Where a new file in the
    // same folder can take its place unnoticed (one link, no symbolic link,
    // the same owner, group and permissions, a folder that may be written),
    // the bytes go to a temporary file that is then renamed over it, so the
    // change is atomic. Otherwise the old bytes are first copied to a backup,
    // the file is written in place and flushed, and the backup is removed only
    // after that succeeded. A symbolic link is written through to the file it
    // names. On failure the old bytes stay on the disk (see WriteResult).
    [[nodiscard]] virtual WriteResult WriteFile(const std::string& path, std::string_view bytes) = 0;
    // Writes `bytes` as the backup of the file at `path`, to BackupPath(path):
    // as a new file beside it that then takes that name, so whatever stood
    // there (an old backup, a link to another file) is replaced and never
    // written through. The backup gets the file's permissions. False when no
    // backup could be made.
    [[nodiscard]] virtual bool WriteBackup(const std::string& path, std::string_view bytes) {
        return static_cast<bool>(WriteFile(BackupPath(path), bytes));
    }
    // Whether two paths name the same file (through links too); paths that
    // name nothing are the same only when they are equal.
    [[nodiscard]] virtual bool SameFile(const std::string& a, const std::string& b) { return a == b; }
    // Whether anything stands at the path: a file, a folder, even a link
    // that names nothing.
    [[nodiscard]] virtual bool Exists(const std::string& path) = 0;
    // Writes each file as WriteFile does, atomically and each on its own,
    // but lets them reach the disk together, which spares a wait per file
    // when there are thousands. Whether each was written, in order.
    [[nodiscard]] virtual std::vector<bool> WriteFiles(const std::vector<FileWrite>& writes) {
        std::vector<bool> written;
        written.reserve(writes.size());
        for (const FileWrite& write : writes) {
            written.push_back(static_cast<bool>(WriteFile(write.path, write.bytes)));
        }
        return written;
    }
    // A reader of the file, or null where ReadFile would give nothing. This
    // one reads the whole file with ReadFile and hands it out in pieces.
    [[nodiscard]] virtual std::unique_ptr<FileReader> OpenReader(const std::string& path);
    // A writer for the file, or null when it cannot be written at all.
    // This one gathers the bytes and hands them to WriteFile.
    [[nodiscard]] virtual std::unique_ptr<FileWriter> CreateWriter(const std::string& path);
    // The current user's folder for temporary files, without a trailing
    // separator. Where the system's temporary folder is shared between users
    // (/tmp), it is a folder of the user's own inside it, created with mode
    // 0700 and used only while it belongs to the user and nobody else may
    // enter it; nothing when no such folder can be had (also the default for
    // files that have no temporary folder).
    [[nodiscard]] virtual std::optional<std::string> PrivateTempFolder() { return std::nullopt; }
};

}  // namespace scribbet
