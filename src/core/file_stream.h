#pragma once
// A file read into the document piece by piece, so that a large file is
// never held whole, neither as its bytes nor as its text. The pieces give
// exactly the text that DecodeFile and the loading rule give for the whole
// file: a piece never ends inside a character, a CR LF pair's meaning does
// not depend on where it is cut (the edit area keeps bytes as they are), and
// the encoding, decided from the file's first bytes, is confirmed by every
// piece; a file that turns out to be in another encoding is read again.
#include <memory>
#include <optional>
#include <string_view>

#include "core/document.h"
#include "core/file_commands.h"
#include "core/file_encoding.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/text_counts.h"

namespace scribbet {

// The bytes at the start of a file that decide its encoding, as DetectEncoding
// decides it for a whole file shorter than this.
inline constexpr Pos kDetectionBytes = Pos{4} << 20;
// The bytes read and converted at a time.
inline constexpr Pos kLoadPieceBytes = Pos{256} << 10;

// The encoding to read a file in, from its first bytes (`wholeFile`: they
// are all of it). A head that ends inside a UTF-8 sequence is judged without
// that sequence.
[[nodiscard]] FileEncoding DetectHeadEncoding(std::string_view head, bool wholeFile);

// About how many UTF-8 bytes the text of a file of `fileSize` bytes takes in
// the edit area, from its first bytes read in the encoding: a little more
// than the head's measure, so that the room made for it is rarely too small.
[[nodiscard]] Pos EstimateUtf8Size(std::string_view head, FileEncoding encoding, Pos fileSize);

struct StreamedFile {
    enum class Outcome {
        Loaded,         // the whole text went to the load
        OtherEncoding,  // the bytes are not in the encoding: read again in `encoding`
        Unreadable,     // reading the file failed
        Stopped,        // the user stopped it
        NoRoom,         // the load could not take a piece (no memory)
    };
    Outcome outcome = Outcome::Loaded;
    FileEncoding encoding = FileEncoding::Ansi;
    // Where the loading rule ended the text before the file's end (Loaded).
    std::optional<TextCut> cut;
    // The figures of the text loaded (Loaded), counted piece by piece so
    // that nobody need read the whole text again for them.
    DocumentCounts counts;
};

// Reads the file from its first byte as `encoding` in pieces of
// `pieceBytes`, and appends the UTF-8 of its text to `load` (from a thread
// of its own, while the next piece is read). With `watchForUtf8` (the file's first bytes
// were plain ASCII) an Ansi file is watched for UTF-8 text further on, as
// DetectEncoding would find it in the whole file.
[[nodiscard]] StreamedFile StreamTextFile(FileReader& reader, FileEncoding encoding,
                                          bool watchForUtf8, Pos pieceBytes, TextLoad& load,
                                          Progress& progress);

// Whether the first bytes of a file give no sign of its encoding yet: plain
// ASCII (without a zero byte) that UTF-8 text could still follow.
[[nodiscard]] bool IsPlainAscii(std::string_view head);

}  // namespace scribbet
