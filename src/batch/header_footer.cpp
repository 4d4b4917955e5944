/*
 * Checks a header/footer run's inputs, computes each file's new bytes by adding the key at the
 * chosen ends or stripping it where it stands there, and rewrites each listed file in order. Each
 * file is reported as either written or failed.
 */
#include "batch/header_footer.h"

namespace scribbet {

HeaderFooterCheck CheckHeaderFooter(const std::vector<std::string>& paths, std::string_view key,
                                    const HeaderFooterChoice& choice) {
    // Only the first failed check is returned, so an empty list hides a missing key.
    if (paths.empty()) return HeaderFooterCheck::NoFiles;
    if (!choice.header && !choice.footer) return HeaderFooterCheck::NoPosition;
    if (key.empty()) return HeaderFooterCheck::NoKey;
    return HeaderFooterCheck::Ready;
}

ByteBuffer ApplyHeaderFooter(std::string_view data, std::string_view key,
                             const HeaderFooterChoice& choice) {
    ByteBuffer result(data);
    if (choice.mode == HeaderFooterMode::Add) {
        // With both ends chosen, "abc" and key "K" become "KabcK".
        if (choice.header) result = JoinBytes(key, result);
        if (choice.footer) result = JoinBytes(result, key);
        return result;
    }
    const Pos k = BytesLength(key);
    // Shorter data never matches: BytesLeft gives fewer bytes than the key.
    if (choice.header && BytesEqual(BytesLeft(result, k), key)) {
        // With "KEYabc" and key "KEY", k is 3, the first 3 bytes match, and the 3 bytes after them
        // remain: "abc".
        result = BytesRight(result, BytesLength(result) - k);
    }
    // The footer test runs on what the header step left. For "KEYKEY" with both ends chosen, the
    // header leaves "KEY", which then matches as a footer too and leaves nothing.
    if (choice.footer && BytesEqual(BytesRight(result, k), key)) {
        result = BytesLeft(result, BytesLength(result) - k);
    }
    return result;
}

BatchOutcome ChangeHeaderFooter(Files& files, const std::vector<std::string>& paths,
                                std::string_view key, const HeaderFooterChoice& choice) {
    BatchOutcome outcome;
    for (const std::string& path : paths) {
        // A file that cannot be read is not written: writing it would empty
        // it, or create one that was never there.
        const std::optional<ByteBuffer> data = files.ReadFile(path);
        if (!data) {
            outcome.failed.push_back({path, FileFault::Unreadable});
            continue;
        }
        if (choice.backup && !files.WriteBackup(path, *data)) {
            outcome.failed.push_back({path, FileFault::BackupFailed});
            continue;
        }
        // The write happens even when the bytes come out the same, for example when Remove finds
        // no key at either end.
        const WriteResult result = files.WriteFile(path, ApplyHeaderFooter(*data, key, choice));
        if (result) {
            outcome.written.push_back(path);
        } else {
            outcome.failed.push_back({path, FileFault::Unwritable, result.oldBytesKeptIn});
        }
    }
    return outcome;
}

}  // namespace scribbet
