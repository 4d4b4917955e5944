/*
 * Converts file bytes into a target encoding by decoding them to UTF-8 and re-encoding, and says
 * whether the bytes were converted, were already in that encoding, or could not be converted
 * without loss. ConvertFiles runs that on each path in turn: it reads the file, converts it,
 * optionally backs it up, and writes it back in place. Each path ends in exactly one of the
 * outcome's converted, unchanged or failed lists.
 */
#include "batch/encoding_convert.h"

#include "batch/header_footer.h"
#include "core/code_page.h"
#include "core/file_encoding.h"

namespace scribbet {

namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// The form of the given encoding that the file's byte-order mark names.
FileEncoding WithMark(std::string_view bytes, FileEncoding source) {
    if (source == FileEncoding::Utf8 || source == FileEncoding::Utf8Bom) {
        // A caller's UTF-8 choice is corrected by the bytes themselves: EF BB BF at the start
        // makes it Utf8Bom, and its absence makes it plain Utf8.
        return StartsWith(bytes, "\xEF\xBB\xBF") ? FileEncoding::Utf8Bom : FileEncoding::Utf8;
    }
    if (source == FileEncoding::Utf16Le || source == FileEncoding::Utf16Be) {
        // Only FE FF marks big-endian; any other start, including no mark, is read as
        // little-endian.
        return StartsWith(bytes, "\xFE\xFF") ? FileEncoding::Utf16Be : FileEncoding::Utf16Le;
    }
    return source;
}

}  // namespace

ConvertedBytes ConvertEncoding(std::string_view bytes, EncodingTarget target,
                               std::optional<FileEncoding> given) {
    // A given encoding skips detection, but WithMark still lets the file's own byte-order mark
    // choose the variant.
    const FileEncoding source = given ? WithMark(bytes, *given) : DetectEncoding(bytes);
    // A file that is not Unicode is already ANSI, whatever bytes it holds.
    if (target == EncodingTarget::Ansi && source == FileEncoding::Ansi) {
        return {ConversionResult::AlreadyThere, {}, source};
    }
    const std::optional<std::string> utf8 = FileToUtf8(bytes, source);
    if (!utf8) return {ConversionResult::NotLossless, {}, source};
    ByteBuffer converted;
    if (target == EncodingTarget::Ansi) {
        converted = EncodeAnsi(*utf8);
        // U+0000 and the private code points of undecodable pairs would not
        // come back as themselves.
        if (FileToUtf8(converted, FileEncoding::Ansi) != utf8) {
            return {ConversionResult::NotLossless, {}, source};
        }
    } else {
        // The 3 spare bytes are room for the UTF-8 mark.
        converted.reserve(utf8->size() + 3);
        if (target == EncodingTarget::Utf8Bom) converted.append("\xEF\xBB\xBF");
        converted.append(*utf8);
    }
    // ASCII is UTF-8 already; a file with its mark already there is too.
    if (converted == bytes) return {ConversionResult::AlreadyThere, {}, source};
    return {ConversionResult::Converted, std::move(converted), source};
}

ConversionOutcome ConvertFiles(Files& files, const std::vector<std::string>& paths,
                               EncodingTarget target, bool backup,
                               std::optional<FileEncoding> source) {
    ConversionOutcome outcome;
    for (const std::string& path : paths) {
        const std::optional<ByteBuffer> data = files.ReadFile(path);
        if (!data) {
            outcome.failed.push_back({path, FileFault::Unreadable});
            continue;
        }
        ConvertedBytes converted = ConvertEncoding(*data, target, source);
        if (converted.result == ConversionResult::AlreadyThere) {
            outcome.unchanged.push_back(path);
            continue;
        }
        if (converted.result == ConversionResult::NotLossless) {
            outcome.failed.push_back({path, FileFault::NotLossless});
            continue;
        }
        // The backup holds the bytes read before conversion. If it fails, the write is skipped, so
        // no file changes without its copy.
        if (backup && !files.WriteBackup(path, *data)) {
            outcome.failed.push_back({path, FileFault::BackupFailed});
            continue;
        }
        const WriteResult result = files.WriteFile(path, converted.bytes);
        if (result) {
            outcome.converted.push_back(path);
            // The two vectors are pushed together, so index i of convertedFrom describes
            // converted[i].
            outcome.convertedFrom.push_back(converted.source);
        } else {
            outcome.failed.push_back({path, FileFault::Unwritable, result.oldBytesKeptIn});
        }
    }
    return outcome;
}

}  // namespace scribbet
