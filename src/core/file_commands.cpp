#include "core/file_commands.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/file_stream.h"
#include "core/piece_stage.h"

namespace scribbet {
namespace {

constexpr char kUntitledCaption[] = "Scribbet";
constexpr char kAskSaveText[] = "文件已经被修改，是否保存？";
constexpr char kSaveFailedText[] = "保存文件失败！";
constexpr char kOpenFailedText[] = "打开文件失败！";
constexpr char kOpenTitle[] = "请输入欲打开的文本文件名：";
constexpr char kSaveTitle[] = "请输入欲保存到的文本文件名：";
constexpr char kSaveAsTitle[] = "请输入欲另存到的文本文件名：";
constexpr char kReopenFailedText[] = "文件不是这种编码，或含有无法转换的字节，未重新打开。";
constexpr char kOldBytesKeptIn[] = "\n原文件的内容保存在：";
constexpr char kOpenCommand[] = "打开文件";
constexpr char kSaveCommand[] = "保存文件";
// What a text takes beside its bytes: the line index and the program.
constexpr double kMemoryPerTextByte = 1.15;
constexpr Pos kMemoryReserve = Pos{64} << 20;

// "内存不足，无法打开这个文件：它约需 1500 MB 内存，现在只有 900 MB 可用。当前文档未改动。"
std::string NoMemoryText(Pos needed, std::optional<Pos> available) {
    std::string text = "内存不足，无法打开这个文件：它约需 " + std::to_string(needed >> 20) + " MB 内存";
    if (available) text += "，现在只有 " + std::to_string(*available >> 20) + " MB 可用";
    return text + "。当前文档未改动。";
}

std::string StopName(char stop) { return stop == '\0' ? "0x00" : "0x1A"; }

// "文件在第 12 字节之后遇到 0x1A，编辑区只显示前 12 字节的内容，之后的 30 字节没有显示。"
std::string TextCutNotice(const TextCut& cut) {
    const std::string shown = std::to_string(cut.shown);
    return "文件在第 " + shown + " 字节之后遇到 " + StopName(cut.stop) + "，编辑区只显示前 " + shown +
           " 字节的内容，之后的 " + std::to_string(cut.notShown) + " 字节没有显示。";
}

// "文件在第 12 字节之后遇到 0x1A，之后的 30 字节将丢失，仍要保存吗？"
std::string TextCutQuestion(const TextCut& cut) {
    return "文件在第 " + std::to_string(cut.shown) + " 字节之后遇到 " + StopName(cut.stop) +
           "，之后的 " + std::to_string(cut.notShown) + " 字节将丢失，仍要保存吗？";
}

// GB18030's four-byte characters are valid in the code page but unknown to
// programs that read GBK, so writing them as ANSI is the user's decision.
std::string BeyondGbkQuestion(Pos count) {
    return "文本中有 " + std::to_string(count) +
           " 个字符不在 GBK 字符集中，将按 GB18030 写成四字节编码，只认 GBK "
           "的程序可能无法正确读取。仍然保存为 ANSI (GB18030) 吗？";
}

// Whether byte `at` starts a character, the characters stepped from `from`,
// which starts one. A byte below 0x80 always ends a character (alone or as a
// trail byte), so only the run of high bytes before `at` needs counting.
bool StartsCharacter(std::string_view bytes, std::size_t from, std::size_t at) {
    std::size_t run = at;
    while (run > from && static_cast<unsigned char>(bytes[run - 1]) >= 0x80) --run;
    return (at - run) % 2 == 0;
}

}  // namespace

AnsiText ReadTextFile(std::string_view bytes) {
    // Find each 0x00 and 0x1A with memchr and decide only there whether it
    // starts a character; the walk from the start is never done byte by byte.
    const char* data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t from = 0;   // a character start at or before every candidate
    std::size_t nextZero = 0;
    std::size_t nextSub = 0;
    auto find = [&](char c, std::size_t at) {
        const void* hit = at < size ? std::memchr(data + at, c, size - at) : nullptr;
        return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
    };
    nextZero = find('\0', 0);
    nextSub = find('\x1A', 0);
    for (;;) {
        const std::size_t at = std::min(nextZero, nextSub);
        if (at == size) return AnsiText(bytes);
        if (StartsCharacter(bytes, from, at)) return AnsiText(bytes.substr(0, at));
        // The byte is the trail of the lead byte before it.
        if (at == nextZero) return AnsiText(bytes.substr(0, at - 1));
        from = at + 1;
        nextSub = find('\x1A', at + 1);
    }
}

std::optional<TextCut> FindTextCut(std::string_view bytes, const AnsiText& text,
                                   FileEncoding encoding) {
    // Most files hold neither byte, and they are the ones to be fast with.
    if (bytes.find('\0') == std::string_view::npos && bytes.find('\x1A') == std::string_view::npos) {
        return std::nullopt;
    }
    // The text written back in the file's encoding is the part of the file
    // it came from.
    const std::size_t shown =
        encoding == FileEncoding::Ansi ? text.size() : EncodeFile(text, encoding).size();
    if (shown >= bytes.size()) return std::nullopt;
    TextCut cut;
    cut.shown = static_cast<Pos>(shown);
    cut.notShown = static_cast<Pos>(bytes.size() - shown);
    const auto first = static_cast<unsigned char>(bytes[shown]);
    const char next = shown + 1 < bytes.size() ? bytes[shown + 1] : '\0';
    switch (encoding) {
        case FileEncoding::Utf16Le:
            cut.stop = bytes[shown];
            break;
        case FileEncoding::Utf16Be:
            cut.stop = next;
            break;
        default:
            // A lead byte before a 0x00 is dropped with it.
            cut.stop = first >= 0x80 ? next : bytes[shown];
            break;
    }
    return cut;
}

void FileCommands::NoteTextCut(const std::optional<TextCut>& cut) {
    m_cut = cut;
    m_cutPath = m_currentPath;
    if (m_cut) m_prompts.ShowMessage(MessageKind::Notice, TextCutNotice(*m_cut));
}

bool FileCommands::AskSaveChanges() {
    if (!m_document.IsModified()) return false;
    switch (m_prompts.ShowMessage(MessageKind::Question, kAskSaveText)) {
        case Answer::Yes:
            return SaveDocument(std::nullopt) != SaveResult::Saved;
        case Answer::No:
            return false;
        default:
            return true;
    }
}

SaveResult FileCommands::SaveDocument(const std::optional<std::string>& target) {
    return Write(target, m_encoding);
}

SaveResult FileCommands::SaveInEncoding(FileEncoding encoding) {
    return Write(std::nullopt, encoding);
}

SaveResult FileCommands::Write(const std::optional<std::string>& target, FileEncoding encoding) {
    std::string path = target ? *target : m_currentPath;
    if (path.empty()) {
        const auto chosen = m_prompts.ChooseFile(ChooserKind::Save, kSaveTitle);
        if (!chosen) return SaveResult::Cancelled;
        path = *chosen;
    }
    // Saving over the file that was read would lose what it holds beyond
    // the text.
    const bool overCut = m_cut && m_files.SameFile(path, m_cutPath);
    if (overCut && m_prompts.ShowMessage(MessageKind::Confirm, TextCutQuestion(*m_cut)) != Answer::Yes) {
        return SaveResult::Cancelled;
    }
    WriteResult written;
    if (std::unique_ptr<FileWriter> writer = m_files.CreateWriter(path)) {
        // The text goes through the code page piece by piece, so a large
        // document is never held twice; the file changes only on Commit.
        struct Saving {
            std::unique_ptr<TextReader> reader;
            std::unique_ptr<FileWriter> writer;
            Pos beyond = 0;
            bool appended = true;
            std::mutex lock;
            std::condition_variable endedSignal;
            bool ended = false;
        };
        auto saving = std::make_shared<Saving>();
        saving->reader = m_document.ReadText();
        saving->writer = std::move(writer);
        const bool finished = m_runLong(kSaveCommand, [saving, encoding](Progress& progress) {
            {
                // The pieces are counted and written on a second thread
                // while the next one is read from the document.
                bool first = true;
                PieceStage writing([saving, encoding, &first](std::string& piece) {
                    if (encoding == FileEncoding::Ansi) {
                        saving->beyond += CountBeyondGbk(piece);
                        return saving->writer->Append(piece);
                    }
                    const bool appended = saving->writer->Append(EncodeFilePiece(piece, encoding, first));
                    first = false;
                    return appended;
                });
                AnsiText piece;
                bool any = false;
                bool appended = true;
                while (appended && !progress.StopRequested() && saving->reader->Next(piece)) {
                    any = true;
                    appended = writing.Append(std::move(piece));
                    piece = AnsiText();
                    progress.Report(saving->reader->Fraction());
                }
                appended = writing.Finish() && appended;
                // An empty text still has its encoding's byte-order mark.
                if (!any && appended && !progress.StopRequested()) {
                    appended = saving->writer->Append(EncodeFilePiece({}, encoding, true));
                }
                saving->appended = appended;
            }
            std::lock_guard<std::mutex> hold(saving->lock);
            saving->ended = true;
            saving->endedSignal.notify_all();
        });
        if (!finished) {
            // The work reads the document's own bytes: it must have let go
            // of them before the document may change again. It stops within
            // a piece.
            std::unique_lock<std::mutex> hold(saving->lock);
            saving->endedSignal.wait(hold, [&] { return saving->ended; });
            return SaveResult::Cancelled;
        }
        const bool appended = saving->appended;
        // No and Cancel both keep the file unwritten and stop what waits on it.
        if (saving->beyond > 0 &&
            m_prompts.ShowMessage(MessageKind::Question, BeyondGbkQuestion(saving->beyond)) != Answer::Yes) {
            return SaveResult::Cancelled;
        }
        writer = std::move(saving->writer);
        if (appended) written = writer->Commit();
    } else {
        const AnsiText text = m_document.GetText();
        if (encoding == FileEncoding::Ansi) {
            const Pos beyond = CountBeyondGbk(text);
            if (beyond > 0 &&
                m_prompts.ShowMessage(MessageKind::Question, BeyondGbkQuestion(beyond)) != Answer::Yes) {
                return SaveResult::Cancelled;
            }
        }
        written = m_files.WriteFile(path, EncodeFile(text, encoding));
    }
    if (!written) {
        std::string message = kSaveFailedText;
        if (!written.oldBytesKeptIn.empty()) message += kOldBytesKeptIn + written.oldBytesKeptIn;
        m_prompts.ShowMessage(MessageKind::Error, message);
        return SaveResult::Failed;
    }
    if (overCut) m_cut.reset();
    m_document.SetModified(false);
    m_currentPath = path;
    SetEncoding(encoding);
    m_events.AddRecentFile(path);
    return SaveResult::Saved;
}

void FileCommands::LoadFailed() {
    m_document.ResetText(AnsiText());
    m_currentPath.clear();
    SetEncoding(FileEncoding::Ansi);
    m_events.SetCaption(kUntitledCaption);
    m_prompts.ShowMessage(MessageKind::Error, kOpenFailedText);
}

void FileCommands::Loaded(const std::string& path, FileEncoding encoding,
                          const std::optional<TextCut>& cut) {
    SetEncoding(encoding);
    m_currentPath = path;
    m_events.SetCaption(std::string(kUntitledCaption) + " - " + path);
    NoteTextCut(cut);
}

FileCommands::StreamLoad FileCommands::LoadInPieces(const std::string& path,
                                                    std::unique_ptr<FileReader> reader) {
    const Pos size = reader->Size();
    ByteBuffer head;
    if (!reader->Read(kDetectionBytes, head)) return StreamLoad::Failed;
    const bool whole = static_cast<Pos>(head.size()) < kDetectionBytes;
    FileEncoding encoding = DetectHeadEncoding(head, whole);
    bool watchForUtf8 = encoding == FileEncoding::Ansi && !whole && IsPlainAscii(head);
    const Pos utf8Size = EstimateUtf8Size(head, encoding, std::max<Pos>(size, head.size()));
    head = ByteBuffer();
    reader.reset();
    // Checked before anything is taken: running out of memory half way
    // would end the program and the document with it.
    if (m_availableMemory) {
        const Pos needed = static_cast<Pos>(static_cast<double>(utf8Size) * kMemoryPerTextByte) +
                           kMemoryReserve;
        const std::optional<Pos> available = m_availableMemory();
        if (available && needed > *available) {
            m_prompts.ShowMessage(MessageKind::Error, NoMemoryText(needed, available));
            return StreamLoad::Kept;
        }
    }
    // A file found to be in another encoding is read again from its start:
    // UTF-8 that turns out not to be, or ASCII that turns into UTF-8.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::shared_ptr<FileReader> pieces = m_files.OpenReader(path);
        if (!pieces) return StreamLoad::Failed;
        std::shared_ptr<TextLoad> load = m_document.BeginLoad(utf8Size);
        if (!load) {
            m_prompts.ShowMessage(MessageKind::Error, NoMemoryText(utf8Size, std::nullopt));
            return StreamLoad::Kept;
        }
        auto result = std::make_shared<StreamedFile>();
        result->outcome = StreamedFile::Outcome::Stopped;
        const Pos pieceBytes = m_pieceBytes;
        const bool finished = m_runLong(
            kOpenCommand, [pieces, load, result, encoding, watchForUtf8, pieceBytes](Progress& progress) {
                *result = StreamTextFile(*pieces, encoding, watchForUtf8, pieceBytes, *load, progress);
            });
        // The pieces and the line index's earlier sizes were freed on the
        // loading threads, whose allocator pools keep them otherwise.
        if (m_returnFreeMemory) m_returnFreeMemory();
        if (!finished) return StreamLoad::Kept;
        switch (result->outcome) {
            case StreamedFile::Outcome::Loaded:
                m_cut.reset();
                m_document.EndLoad(load);
                m_events.ShowLoadedCounts(result->counts);
                Loaded(path, result->encoding, result->cut);
                return StreamLoad::Loaded;
            case StreamedFile::Outcome::OtherEncoding:
                encoding = result->encoding;
                watchForUtf8 = false;
                break;
            case StreamedFile::Outcome::NoRoom:
                m_prompts.ShowMessage(MessageKind::Error, NoMemoryText(utf8Size, std::nullopt));
                return StreamLoad::Kept;
            case StreamedFile::Outcome::Stopped:
                return StreamLoad::Kept;
            case StreamedFile::Outcome::Unreadable:
                return StreamLoad::Failed;
        }
    }
    return StreamLoad::Whole;
}

bool FileCommands::LoadTextFile(const std::string& path) {
    if (std::unique_ptr<FileReader> reader = m_files.OpenReader(path);
        reader && reader->Size() >= m_streamFrom) {
        switch (LoadInPieces(path, std::move(reader))) {
            case StreamLoad::Loaded:
                return true;
            case StreamLoad::Kept:
                return false;
            case StreamLoad::Failed:
                m_cut.reset();
                LoadFailed();
                return false;
            case StreamLoad::Whole:
                break;
        }
    }
    const std::optional<ByteBuffer> bytes = m_files.ReadFile(path);
    m_cut.reset();
    if (!bytes) {
        LoadFailed();
        return false;
    }
    DecodedFile decoded = DecodeFile(*bytes);
    const std::optional<TextCut> cut = FindTextCut(*bytes, decoded.text, decoded.encoding);
    m_document.ResetText(std::move(decoded.text));
    Loaded(path, decoded.encoding, cut);
    return true;
}

bool FileCommands::ReopenAs(FileEncoding encoding) {
    if (m_currentPath.empty() || AskSaveChanges()) return false;
    const std::optional<ByteBuffer> bytes = m_files.ReadFile(m_currentPath);
    if (!bytes) {
        m_prompts.ShowMessage(MessageKind::Error, kOpenFailedText);
        return false;
    }
    std::optional<DecodedFile> decoded = DecodeFileAs(*bytes, encoding);
    if (!decoded) {
        m_prompts.ShowMessage(MessageKind::Error, kReopenFailedText);
        return false;
    }
    const std::optional<TextCut> cut = FindTextCut(*bytes, decoded->text, decoded->encoding);
    m_document.ResetText(std::move(decoded->text));
    SetEncoding(decoded->encoding);
    NoteTextCut(cut);
    return true;
}

void FileCommands::SetEncoding(FileEncoding encoding) {
    m_encoding = encoding;
    m_events.ShowEncoding(encoding);
}

void FileCommands::New() {
    if (AskSaveChanges()) return;
    m_document.ResetText(AnsiText());
    SetEncoding(FileEncoding::Ansi);
    m_events.SetCaption(kUntitledCaption);
    m_currentPath.clear();
    m_cut.reset();
}

void FileCommands::Open() {
    if (AskSaveChanges()) return;
    const auto chosen = m_prompts.ChooseFile(ChooserKind::Open, kOpenTitle);
    if (!chosen) return;
    OpenPath(*chosen);
}

bool FileCommands::OpenPath(const std::string& path) {
    if (!LoadTextFile(path)) return false;
    m_events.AddRecentFile(path);
    return true;
}

void FileCommands::Save() { SaveDocument(std::nullopt); }

void FileCommands::SaveAs() {
    const auto chosen = m_prompts.ChooseFile(ChooserKind::Save, kSaveAsTitle);
    if (!chosen) return;
    SaveDocument(*chosen);
}

bool FileCommands::Exit() { return !AskSaveChanges(); }

bool FileCommands::CanClose() {
    if (m_document.IsEmpty()) return true;
    return !AskSaveChanges();
}

void FileCommands::DropFiles(const std::vector<std::string>& paths) {
    if (paths.empty() || AskSaveChanges()) return;
    LoadTextFile(paths.front());
}

}  // namespace scribbet
