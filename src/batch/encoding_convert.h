#pragma once
// Converting files between the code page (GBK) and UTF-8, each written back
// in place, atomically, only when its bytes change and nothing is lost.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_outcome.h"
#include "core/file_encoding.h"
#include "core/files.h"
#include "core/text_ops.h"

namespace scribbet {

enum class EncodingTarget { Ansi, Utf8, Utf8Bom };

enum class ConversionResult {
    Converted,    // the bytes are the file in the target encoding
    AlreadyThere, // the file is in the target encoding already
    NotLossless,  // invalid sequences, or characters the target cannot hold
};

struct ConvertedBytes {
    ConversionResult result = ConversionResult::AlreadyThere;
    ByteBuffer bytes;                          // when Converted
    FileEncoding source = FileEncoding::Ansi;  // what the file was read as
};

// One file's bytes in the target encoding. The source encoding is the given
// one (Utf8 and Utf16Le take the byte-order mark where it stands), else the
// editor's detection (DetectEncoding); no stop rule applies, every byte
// counts. ANSI is GB18030: characters beyond GBK get its four-byte codes.
[[nodiscard]] ConvertedBytes ConvertEncoding(std::string_view bytes, EncodingTarget target,
                                             std::optional<FileEncoding> source = std::nullopt);

struct ConversionOutcome {
    std::vector<std::string> converted;  // in the order they were written
    std::vector<FileEncoding> convertedFrom;  // what each of `converted` was read as
    std::vector<std::string> unchanged;  // already in the target encoding
    std::vector<FileFailure> failed;     // in the order they were met
};

// Converts every listed file, in order. With `backup` each converted file is
// first copied to <path>.bak; a file whose backup fails is left alone.
ConversionOutcome ConvertFiles(Files& files, const std::vector<std::string>& paths,
                               EncodingTarget target, bool backup,
                               std::optional<FileEncoding> source = std::nullopt);

}  // namespace scribbet
