#pragma once
// The file commands of the document: New, Open, Save, Save As, Exit, the
// close check, the save-changes prompt and dropped files.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/document.h"
#include "core/file_encoding.h"
#include "core/files.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/text_counts.h"

namespace scribbet {

// The loading rule of a file's bytes: a 0x00 or 0x1A at the start of a
// character ends the text; a lead byte takes the next byte with it whatever
// it is (a 0x1A included), except that a lead byte before a 0x00 is dropped
// and the text ends there. A lead byte that is the file's last byte is kept.
[[nodiscard]] AnsiText ReadTextFile(std::string_view bytes);

// Where the loading rule ended a file's text before the end of the file.
struct TextCut {
    Pos shown = 0;     // bytes of the file whose text is shown
    Pos notShown = 0;  // the bytes after them, to the end of the file
    char stop = '\0';  // what ended the text: 0x00 or 0x1A
};

// Where the text that the file's bytes were read as (in the encoding) ends
// before the bytes do; nothing when the text holds them all.
[[nodiscard]] std::optional<TextCut> FindTextCut(std::string_view bytes, const AnsiText& text,
                                                 FileEncoding encoding);

// What the file commands tell the window around them.
class FileCommandEvents {
public:
    virtual ~FileCommandEvents() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void AddRecentFile(const std::string& path) = 0;
    // The file's encoding was set: by a load, a save or New.
    virtual void ShowEncoding(FileEncoding /*encoding*/) {}
    // A file loaded in pieces was counted on the way: the figures of the
    // document's new text, told just before its encoding is shown.
    virtual void ShowLoadedCounts(const DocumentCounts& /*counts*/) {}
};

enum class SaveResult { Saved, Cancelled, Failed };

// Runs long work with its progress and waits for it: true when it ran to
// its end, false when the user cancelled. The interface's runner shows the
// progress window; the default runs the work at once.
using LongWorkRunner =
    std::function<bool(const std::string& command, std::function<void(Progress&)> work)>;
// The memory that can still be had, in bytes; nothing when it is not known.
using AvailableMemory = std::function<std::optional<Pos>()>;

class FileCommands {
public:
    FileCommands(Document& document, Files& files, Prompts& prompts, FileCommandEvents& events)
        : m_document(document), m_files(files), m_prompts(prompts), m_events(events) {}

    // The file the document was loaded from or last saved to; empty: untitled.
    [[nodiscard]] const std::string& CurrentPath() const { return m_currentPath; }
    // The encoding the current file was read in and is written back in;
    // a new document is Ansi.
    [[nodiscard]] FileEncoding Encoding() const { return m_encoding; }

    // Asks whether to save a modified document. True: the pending command
    // must stop (cancelled, or the save was cancelled or failed).
    [[nodiscard]] bool AskSaveChanges();
    // Writes the document to target, else to the current file, else to a
    // name the user chooses. A failure is reported and keeps the old file.
    SaveResult SaveDocument(const std::optional<std::string>& target);
    // Loads a file as the document; a file that cannot be read is reported
    // and leaves the document empty and untitled.
    bool LoadTextFile(const std::string& path);
    // Writes the document as SaveDocument does, but in the given encoding,
    // which then is the file's encoding.
    SaveResult SaveInEncoding(FileEncoding encoding);
    // Reads the current file again as the given encoding, after the
    // save-changes prompt. False, with the document unchanged, when there is
    // no current file, the user stopped, or the bytes are not in that form.
    bool ReopenAs(FileEncoding encoding);

    void New();
    void Open();
    // Opens a named file as Open does after its chooser: the recent files
    // gain it when it loads. For a file given on the command line.
    bool OpenPath(const std::string& path);
    void Save();
    void SaveAs();
    // True when the main window is to be destroyed.
    [[nodiscard]] bool Exit();
    // The close check of the main window: true lets it close.
    [[nodiscard]] bool CanClose();
    // Files dropped on the main window: the first is opened as Open does,
    // without touching the recent files.
    void DropFiles(const std::vector<std::string>& paths);

    // Large files are loaded and saved piece by piece through this runner.
    void SetLongWorkRunner(LongWorkRunner runner) { m_runLong = std::move(runner); }
    // A file is refused, the document kept, when its text needs more memory
    // than this tells is available.
    void SetAvailableMemory(AvailableMemory available) { m_availableMemory = std::move(available); }
    // Called once a load in pieces has ended, to give back what the load
    // freed but the allocator kept.
    void SetReturnFreeMemory(std::function<void()> giveBack) { m_returnFreeMemory = std::move(giveBack); }
    // Files of `fromBytes` and more are loaded in pieces of `pieceBytes`
    // (tests set small ones to cut characters at piece ends).
    void SetStreaming(Pos fromBytes, Pos pieceBytes) {
        m_streamFrom = fromBytes;
        m_pieceBytes = pieceBytes;
    }

private:
    enum class StreamLoad { Loaded, Kept, Failed, Whole };
    // Loads a large file piece by piece into a new text, which replaces the
    // document only once it is whole: a cancel, a refusal or a lack of
    // memory keeps the document. Whole: the file is to be read whole.
    StreamLoad LoadInPieces(const std::string& path, std::unique_ptr<FileReader> reader);
    // The failure of a load: the document empty and untitled, and said so.
    void LoadFailed();
    void Loaded(const std::string& path, FileEncoding encoding, const std::optional<TextCut>& cut);
    SaveResult Write(const std::optional<std::string>& target, FileEncoding encoding);
    void SetEncoding(FileEncoding encoding);
    // Keeps where the file just read holds more than its text, and tells
    // the user so.
    void NoteTextCut(const std::optional<TextCut>& cut);

    Document& m_document;
    Files& m_files;
    Prompts& m_prompts;
    FileCommandEvents& m_events;
    std::string m_currentPath;
    FileEncoding m_encoding = FileEncoding::Ansi;
    // The bytes that the last file read holds beyond its text, which a save
    // over that file would lose.
    std::optional<TextCut> m_cut;
    std::string m_cutPath;
    LongWorkRunner m_runLong = [](const std::string&, std::function<void(Progress&)> work) {
        work(NeverStop());
        return true;
    };
    AvailableMemory m_availableMemory;
    std::function<void()> m_returnFreeMemory;
    Pos m_streamFrom = Pos{16} << 20;
    // A quarter MB: the pieces in flight between the two loading threads
    // stay small beside the text, and each is still read in one call.
    Pos m_pieceBytes = Pos{256} << 10;
};

}  // namespace scribbet
