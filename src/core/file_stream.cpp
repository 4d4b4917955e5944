#include "core/file_stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/piece_stage.h"
#include "core/text_evidence.h"

namespace scribbet {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

[[nodiscard]] unsigned char Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

[[nodiscard]] bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// Where code-page bytes may be cut so that the pieces decode as the whole
// does. A byte below 0x80 always ends a character (alone or as a trail
// byte), so the place after it starts one; after a digit it could still lie
// inside a four-byte code (lead, digit, lead, digit), so digits are passed
// over. 0 when the bytes hold no such place.
[[nodiscard]] std::size_t AnsiPieceEnd(std::string_view bytes) {
    for (std::size_t at = bytes.size(); at > 0; --at) {
        const unsigned char byte = Byte(bytes, at - 1);
        if (byte < 0x80 && !IsDigit(byte)) return at;
    }
    return 0;
}

// The same found by walking the characters from the start, for bytes without
// an ASCII letter, space or line end (a run of double-byte characters and
// digits): the last character start that is not inside a four-byte code.
[[nodiscard]] std::size_t AnsiPieceEndByWalking(std::string_view bytes) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const bool pair = Byte(bytes, at) >= 0x80;
        at += pair ? 2 : 1;
        if (at > bytes.size()) break;
        if (!(pair && IsDigit(Byte(bytes, at - 1)))) last = at;
    }
    return last;
}

// Where UTF-8 bytes may be cut: before a sequence that the bytes end inside.
[[nodiscard]] std::size_t Utf8PieceEnd(std::string_view bytes) {
    std::size_t at = bytes.size();
    std::size_t continuations = 0;
    while (at > 0 && continuations < 4 && (Byte(bytes, at - 1) & 0xC0) == 0x80) {
        --at;
        ++continuations;
    }
    if (at == 0) return bytes.size();
    const unsigned char lead = Byte(bytes, at - 1);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > continuations + 1 ? at - 1 : bytes.size();
}

// Where UTF-16 code units may be cut: after a whole unit that is not the
// first half of a surrogate pair. `bytes` start at a unit.
[[nodiscard]] std::size_t Utf16PieceEnd(std::string_view bytes, bool bigEndian) {
    std::size_t at = bytes.size() & ~std::size_t{1};
    if (at >= 2) {
        const unsigned char high = Byte(bytes, bigEndian ? at - 2 : at - 1);
        if (high >= 0xD8 && high <= 0xDB) at -= 2;
    }
    return at;
}

// The first unit (its offset) that ends the text, U+0000 or U+001A; the
// units' size when none does.
[[nodiscard]] std::size_t Utf16Stop(std::string_view units, bool bigEndian) {
    const std::size_t low = bigEndian ? 1 : 0;
    const std::size_t size = units.size() & ~std::size_t{1};
    for (std::size_t at = 0; at < size; at += 2) {
        const unsigned char value = Byte(units, at + low);
        if ((value == 0x00 || value == 0x1A) && Byte(units, at + 1 - low) == 0) return at;
    }
    return size;
}

[[nodiscard]] bool HasByte(std::string_view bytes, char byte) {
    return !bytes.empty() && std::memchr(bytes.data(), byte, bytes.size()) != nullptr;
}

[[nodiscard]] bool HasHighByte(std::string_view bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// Reads and hands out the file's bytes in pieces that end where `cut` says,
// the rest carried over to the next piece.
class PieceReader {
public:
    PieceReader(FileReader& reader, Pos pieceBytes) : m_reader(reader), m_pieceBytes(pieceBytes) {}

    // The next piece, cut by `end` (which sees the bytes and whether they
    // are the last); false when reading failed. An empty piece at the end.
    template <typename End>
    bool Next(std::string_view& piece, End end) {
        m_carry.erase(0, m_used);
        m_used = 0;
        if (!m_atEnd) {
            const std::size_t before = m_carry.size();
            if (!m_reader.Read(m_pieceBytes, m_carry)) return false;
            m_read += static_cast<Pos>(m_carry.size() - before);
            m_atEnd = m_carry.size() - before < static_cast<std::size_t>(m_pieceBytes);
        }
        m_used = m_atEnd ? m_carry.size() : end(std::string_view(m_carry));
        piece = std::string_view(m_carry).substr(0, m_used);
        return true;
    }
    [[nodiscard]] bool AtEnd() const { return m_atEnd && m_used == m_carry.size(); }
    [[nodiscard]] Pos Read() const { return m_read; }
    [[nodiscard]] double Fraction() const {
        const Pos size = m_reader.Size();
        return size > 0 ? std::min(1.0, static_cast<double>(m_read) / static_cast<double>(size)) : 1.0;
    }

private:
    FileReader& m_reader;
    Pos m_pieceBytes;
    ByteBuffer m_carry;
    std::size_t m_used = 0;
    Pos m_read = 0;
    bool m_atEnd = false;
};

// Appends the converted pieces to the load on a thread of its own while the
// next piece is read and converted. Counting them takes about as long as
// converting them, and filling the edit area's buffer less: every other
// piece is counted on each side, and the figures joined in order at the end.
class LoadingStage {
public:
    explicit LoadingStage(TextLoad& load)
        : m_stage(
              [this, &load](std::string& utf8) {
                  if (m_taken++ % 2 == 1) m_figures.push_back(Figures(m_taken - 1, utf8));
                  return load.Append(utf8);
              },
              0) {}
    // False once the load could not take a piece.
    bool Append(std::string utf8) {
        if (m_gathered.empty()) {
            m_gathered = std::move(utf8);
        } else {
            m_gathered.append(utf8);
        }
        if (m_gathered.size() < PieceStage::kGatherBytes) return true;
        return HandOver();
    }
    // Waits until every piece is in the load; false when one did not fit.
    bool Finish() {
        if (!m_gathered.empty() && !HandOver()) return false;
        if (!m_stage.Finish()) return false;
        std::vector<PieceFigures> figures = std::move(m_ownFigures);
        figures.insert(figures.end(), m_figures.begin(), m_figures.end());
        std::sort(figures.begin(), figures.end(),
                  [](const PieceFigures& a, const PieceFigures& b) { return a.order < b.order; });
        for (const PieceFigures& piece : figures) m_counter.AddCounted(piece.counts, piece.first, piece.last);
        return true;
    }
    // The figures of every piece appended, after Finish.
    [[nodiscard]] const DocumentCounts& Counts() const { return m_counter.Counts(); }

private:
    struct PieceFigures {
        std::size_t order = 0;
        DocumentCounts counts;
        char first = '\0';
        char last = '\0';
    };
    static PieceFigures Figures(std::size_t order, std::string_view utf8) {
        return PieceFigures{order, CountDocument(utf8), utf8.front(), utf8.back()};
    }
    bool HandOver() {
        if (m_handed % 2 == 0) m_ownFigures.push_back(Figures(m_handed, m_gathered));
        ++m_handed;
        const bool taken = m_stage.Append(std::move(m_gathered));
        m_gathered = std::string();
        return taken;
    }

    std::string m_gathered;  // small pieces not yet handed over
    std::size_t m_handed = 0;
    std::vector<PieceFigures> m_ownFigures;  // of the pieces counted here
    // The stage's own, touched only by its thread until Finish.
    std::size_t m_taken = 0;
    std::vector<PieceFigures> m_figures;
    PieceCounter m_counter;
    PieceStage m_stage;  // last: its thread uses the members above
};

StreamedFile Outcome(StreamedFile::Outcome outcome, FileEncoding encoding = FileEncoding::Ansi) {
    StreamedFile result;
    result.outcome = outcome;
    result.encoding = encoding;
    return result;
}

// The text of code-page bytes by the loading rule: most pieces hold neither
// stop byte and are taken as they are.
[[nodiscard]] std::string_view AnsiTextOf(std::string_view piece) {
    if (!HasByte(piece, '\0') && !HasByte(piece, '\x1A')) return piece;
    return piece.substr(0, ReadTextFile(piece).size());
}

StreamedFile StreamAnsi(FileReader& reader, bool watchForUtf8, Pos pieceBytes, TextLoad& load,
                        Progress& progress) {
    PieceReader pieces(reader, pieceBytes);
    LoadingStage stage(load);
    // Plain ASCII so far could still be the start of UTF-8 text.
    bool maybeUtf8 = watchForUtf8;
    bool stopped = false;
    TextCut cut;
    Pos shown = 0;
    const auto end = [pieceBytes](std::string_view bytes) {
        std::size_t at = AnsiPieceEnd(bytes);
        // Bytes with no place to cut are carried on, but not without end.
        if (at == 0 && bytes.size() > static_cast<std::size_t>(4 * pieceBytes)) {
            at = AnsiPieceEndByWalking(bytes);
        }
        return at;
    };
    while (!pieces.AtEnd()) {
        if (progress.StopRequested()) return Outcome(StreamedFile::Outcome::Stopped);
        std::string_view piece;
        if (!pieces.Next(piece, end)) return Outcome(StreamedFile::Outcome::Unreadable);
        progress.Report(pieces.Fraction());
        if (maybeUtf8 && (HasByte(piece, '\0') || HasHighByte(piece))) {
            maybeUtf8 = false;
            // Cut after a byte below 0x80, a piece is cut as UTF-8 may be.
            if (!HasByte(piece, '\0') && IsValidUtf8(piece) && ReadsAsUtf8(piece)) {
                return Outcome(StreamedFile::Outcome::OtherEncoding, FileEncoding::Utf8);
            }
        }
        if (stopped) continue;
        const std::string_view text = AnsiTextOf(piece);
        if (text.size() < piece.size()) {
            stopped = true;
            const std::size_t at = text.size();
            cut.stop = Byte(piece, at) >= 0x80 ? (at + 1 < piece.size() ? piece[at + 1] : '\0')
                                               : piece[at];
        }
        shown += static_cast<Pos>(text.size());
        if (!stage.Append(DecodeAnsi(text))) return Outcome(StreamedFile::Outcome::NoRoom);
        // Once the text has ended only a UTF-8 watch needs the rest.
        if (stopped && !maybeUtf8) break;
    }
    if (!stage.Finish()) return Outcome(StreamedFile::Outcome::NoRoom);
    StreamedFile result = Outcome(StreamedFile::Outcome::Loaded);
    result.counts = stage.Counts();
    if (stopped) {
        cut.shown = shown;
        cut.notShown = std::max(pieces.Read(), reader.Size()) - shown;
        result.cut = cut;
    }
    return result;
}

// Whether converted text comes back from the code page as the same
// characters, as the document must hold them.
[[nodiscard]] bool KeepsItsCharacters(std::string_view utf8) {
    return !HasUndecodable(utf8) && DecodeAnsi(EncodeAnsi(utf8)) == utf8;
}

StreamedFile StreamUtf8(FileReader& reader, FileEncoding encoding, Pos pieceBytes, TextLoad& load,
                        Progress& progress) {
    const auto wrong = Outcome(StreamedFile::Outcome::OtherEncoding, FileEncoding::Ansi);
    PieceReader pieces(reader, pieceBytes);
    LoadingStage stage(load);
    bool first = true;
    bool stopped = false;
    Pos shown = 0;
    while (!pieces.AtEnd()) {
        if (progress.StopRequested()) return Outcome(StreamedFile::Outcome::Stopped);
        std::string_view piece;
        if (!pieces.Next(piece, Utf8PieceEnd)) return Outcome(StreamedFile::Outcome::Unreadable);
        progress.Report(pieces.Fraction());
        if (first) {
            first = false;
            const bool marked = piece.substr(0, kUtf8Bom.size()) == kUtf8Bom;
            if (marked != (encoding == FileEncoding::Utf8Bom)) return wrong;
            if (marked) {
                piece.remove_prefix(kUtf8Bom.size());
                shown += static_cast<Pos>(kUtf8Bom.size());
            }
        }
        // The whole file must be UTF-8 without a zero byte, also after a stop.
        if (HasByte(piece, '\0') || !IsValidUtf8(piece)) return wrong;
        if (stopped) continue;
        std::string_view text = piece;
        const std::size_t stop = text.find('\x1A');
        if (stop != std::string_view::npos) {
            text = text.substr(0, stop);
            stopped = true;
        }
        if (!KeepsItsCharacters(text)) return wrong;
        shown += static_cast<Pos>(text.size());
        if (!stage.Append(std::string(text))) return Outcome(StreamedFile::Outcome::NoRoom);
    }
    if (!stage.Finish()) return Outcome(StreamedFile::Outcome::NoRoom);
    StreamedFile result = Outcome(StreamedFile::Outcome::Loaded, encoding);
    result.counts = stage.Counts();
    if (stopped) {
        TextCut cut;
        cut.shown = shown;
        cut.notShown = pieces.Read() - shown;
        cut.stop = '\x1A';
        result.cut = cut;
    }
    return result;
}

StreamedFile StreamUtf16(FileReader& reader, FileEncoding encoding, Pos pieceBytes, TextLoad& load,
                         Progress& progress) {
    const auto wrong = Outcome(StreamedFile::Outcome::OtherEncoding, FileEncoding::Ansi);
    const bool bigEndian = encoding == FileEncoding::Utf16Be;
    PieceReader pieces(reader, pieceBytes);
    LoadingStage stage(load);
    bool first = true;
    std::optional<TextCut> cut;
    Pos shown = 0;
    const auto end = [bigEndian](std::string_view bytes) { return Utf16PieceEnd(bytes, bigEndian); };
    while (!pieces.AtEnd()) {
        if (progress.StopRequested()) return Outcome(StreamedFile::Outcome::Stopped);
        std::string_view piece;
        if (!pieces.Next(piece, end)) return Outcome(StreamedFile::Outcome::Unreadable);
        progress.Report(pieces.Fraction());
        if (first) {
            first = false;
            if (piece.substr(0, 2) != (bigEndian ? "\xFE\xFF" : "\xFF\xFE")) return wrong;
            piece.remove_prefix(2);
            shown = 2;
        }
        // The whole file must be paired UTF-16 units, also after a stop.
        if (!IsValidUtf16(piece, bigEndian)) return wrong;
        if (cut) continue;
        const std::size_t stop = Utf16Stop(piece, bigEndian);
        std::optional<std::string> text = Utf16ToUtf8(piece.substr(0, stop), bigEndian);
        if (!text || !KeepsItsCharacters(*text)) return wrong;
        shown += static_cast<Pos>(stop);
        if (stop < piece.size()) {
            cut = TextCut{shown, 0, piece[stop + (bigEndian ? 1 : 0)]};
        }
        if (!stage.Append(std::move(*text))) return Outcome(StreamedFile::Outcome::NoRoom);
    }
    if (!stage.Finish()) return Outcome(StreamedFile::Outcome::NoRoom);
    StreamedFile result = Outcome(StreamedFile::Outcome::Loaded, encoding);
    result.counts = stage.Counts();
    if (cut) {
        cut->notShown = std::max(pieces.Read(), reader.Size()) - shown;
        result.cut = cut;
    }
    return result;
}

}  // namespace

FileEncoding DetectHeadEncoding(std::string_view head, bool wholeFile) {
    if (wholeFile) return DetectEncoding(head);
    // UTF-16 is confirmed by every piece as it is read.
    if (head.substr(0, 2) == "\xFF\xFE") return FileEncoding::Utf16Le;
    if (head.substr(0, 2) == "\xFE\xFF") return FileEncoding::Utf16Be;
    return DetectEncoding(head.substr(0, Utf8PieceEnd(head)));
}

bool IsPlainAscii(std::string_view head) { return !HasByte(head, '\0') && !HasHighByte(head); }

Pos EstimateUtf8Size(std::string_view head, FileEncoding encoding, Pos fileSize) {
    double ratio = 1.0;
    if (encoding == FileEncoding::Ansi && !head.empty()) {
        std::size_t end = AnsiPieceEnd(head);
        if (end == 0) end = head.size();
        ratio = static_cast<double>(DecodeAnsi(head.substr(0, end)).size()) / static_cast<double>(end);
    } else if ((encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be) &&
               head.size() > 2) {
        const bool bigEndian = encoding == FileEncoding::Utf16Be;
        const std::string_view units = head.substr(2, Utf16PieceEnd(head.substr(2), bigEndian));
        if (const std::optional<std::string> utf8 = Utf16ToUtf8(units, bigEndian); utf8 && !units.empty()) {
            ratio = static_cast<double>(utf8->size()) / static_cast<double>(units.size());
        }
    }
    // A few percent over the head's measure: the rest of a large file is
    // rarely denser, and growing the room later costs a second copy.
    return static_cast<Pos>(static_cast<double>(fileSize) * ratio * 1.03) + (Pos{64} << 10);
}

StreamedFile StreamTextFile(FileReader& reader, FileEncoding encoding, bool watchForUtf8,
                            Pos pieceBytes, TextLoad& load, Progress& progress) {
    pieceBytes = std::max<Pos>(pieceBytes, 16);
    if (encoding == FileEncoding::Utf8 || encoding == FileEncoding::Utf8Bom) {
        return StreamUtf8(reader, encoding, pieceBytes, load, progress);
    }
    if (encoding == FileEncoding::Utf16Le || encoding == FileEncoding::Utf16Be) {
        return StreamUtf16(reader, encoding, pieceBytes, load, progress);
    }
    return StreamAnsi(reader, watchForUtf8, pieceBytes, load, progress);
}

}  // namespace scribbet
