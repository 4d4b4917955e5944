// Where the time and the memory of a large document go, against QScintilla
// alone, each in a process of its own so that its peak is its own.
//
//   bench_large_file floor FILE     QScintilla alone: a styles-less document,
//                                   SCI_ALLOCATE to the UTF-8 size, the file
//                                   read in 1 MB pieces, each converted from
//                                   the code page and SCI_APPENDTEXTed, with
//                                   change notifications and undo off.
//   bench_large_file steps FILE [SAVED]
//                                   the editor's own commands on the file:
//                                   open (FileCommands::OpenPath), the
//                                   whole-text tools as their commands run
//                                   them (到大写, a replace, one that needs the
//                                   whole text) and their Undo, save, find
//                                   of a missing word, typing at the end.
//   bench_large_file longline MB    typing at the end of one line of MB MB.
//
// Each step prints its time, the peak resident memory during the step
// (VmHWM, reset before it) and the resident memory after it (VmRSS), in MB.
// bench/run_large_file.sh runs them side by side and prints the ratios.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "bench_text.h"
#include "core/code_page.h"
#include "core/file_commands.h"
#include "platform/edit_area.h"
#include "platform/local_files.h"
#include "platform/long_work.h"
#include "platform/text_tool_run.h"
#include "reshape/case_width.h"
#include "reshape/line_breaks.h"
#include "reshape/spaces.h"
#include "search/find.h"
#include "search/replace.h"

using namespace scribbet;

namespace {

// A kB figure of /proc/self/status.
double StatusMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + std::strlen(field), nullptr) / 1024.0;
    }
    return 0;
}

// The peak resident memory counts again from what is resident now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

// Returns the peak, in MB.
double Step(const char* name, const std::function<void()>& work) {
    ResetPeak();
    const double seconds = Seconds(work);
    const double peak = StatusMegabytes("VmHWM:");
    std::printf("%-28s %8.3f s  peak %7.0f MB  after %7.0f MB\n", name, seconds, peak,
                StatusMegabytes("VmRSS:"));
    std::fflush(stdout);
    return peak;
}

void Paint(QsciScintilla& widget) {
    widget.viewport()->repaint();
    QApplication::processEvents();
}

class SilentPrompts final : public Prompts {
public:
    Answer ShowMessage(MessageKind, const std::string& text) override {
        last = text;
        return Answer::Yes;
    }
    std::optional<std::string> ChooseFile(ChooserKind, const std::string&) override { return {}; }
    std::optional<FontChoice> ChooseFont(const std::optional<FontChoice>&) override { return {}; }
    std::vector<std::string> ChooseFiles(const std::string&, const std::string&) override { return {}; }
    std::optional<std::string> ChooseFolder(const std::string&) override { return {}; }
    std::string last;
};

// The machine's files, with the time of the writer's Commit (the flush to
// the disk and the rename) taken apart from the rest of a save.
class TimedFiles final : public Files {
public:
    std::optional<ByteBuffer> ReadFile(const std::string& path) override { return m_files.ReadFile(path); }
    WriteResult WriteFile(const std::string& path, std::string_view bytes) override {
        return m_files.WriteFile(path, bytes);
    }
    bool SameFile(const std::string& a, const std::string& b) override { return m_files.SameFile(a, b); }
    bool Exists(const std::string& path) override { return m_files.Exists(path); }
    std::unique_ptr<FileReader> OpenReader(const std::string& path) override { return m_files.OpenReader(path); }
    std::unique_ptr<FileWriter> CreateWriter(const std::string& path) override {
        std::unique_ptr<FileWriter> writer = m_files.CreateWriter(path);
        if (!writer) return writer;
        return std::make_unique<TimedWriter>(std::move(writer), commitSeconds);
    }
    double commitSeconds = 0;

private:
    class TimedWriter final : public FileWriter {
    public:
        TimedWriter(std::unique_ptr<FileWriter> writer, double& seconds) : m_writer(std::move(writer)), m_seconds(seconds) {}
        bool Append(std::string_view bytes) override { return m_writer->Append(bytes); }
        WriteResult Commit() override {
            const auto start = std::chrono::steady_clock::now();
            const WriteResult result = m_writer->Commit();
            m_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            return result;
        }

    private:
        std::unique_ptr<FileWriter> m_writer;
        double& m_seconds;
    };
    LocalFiles m_files;
};

class NoEvents final : public FileCommandEvents {
public:
    void SetCaption(const std::string&) override {}
    void AddRecentFile(const std::string&) override {}
};

// Where a piece of code-page bytes may end so that no character is cut:
// after a byte below 0x80 (which always ends a character) that is no digit
// (a digit may be the second byte of a four-byte code).
std::size_t PieceEnd(const std::string& bytes) {
    for (std::size_t at = bytes.size(); at > 0; --at) {
        const auto byte = static_cast<unsigned char>(bytes[at - 1]);
        if (byte < 0x80 && (byte < '0' || byte > '9')) return at;
    }
    return bytes.size();
}

int Floor(const std::string& path) {
    constexpr std::size_t kPiece = 1 << 20;
    // The UTF-8 size, as a loader that knows it would allocate (not timed).
    std::size_t utf8Size = 0;
    {
        std::ifstream file(path, std::ios::binary);
        std::string piece(kPiece, '\0');
        std::string carry;
        while (file) {
            file.read(piece.data(), kPiece);
            carry.append(piece.data(), static_cast<std::size_t>(file.gcount()));
            const std::size_t end = file ? PieceEnd(carry) : carry.size();
            utf8Size += DecodeAnsi(std::string_view(carry).substr(0, end)).size();
            carry.erase(0, end);
        }
    }
    QsciScintilla widget;
    widget.setUtf8(true);
    widget.resize(800, 600);
    widget.show();
    QApplication::processEvents();
    Step("floor: open", [&] {
        const long document = widget.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, 0UL,
                                                   QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
        widget.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, document);
        widget.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, document);
        widget.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        widget.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
        widget.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
        widget.SendScintilla(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(utf8Size));
        std::ifstream file(path, std::ios::binary);
        std::string piece(kPiece, '\0');
        std::string carry;
        while (file) {
            file.read(piece.data(), kPiece);
            carry.append(piece.data(), static_cast<std::size_t>(file.gcount()));
            const std::size_t end = file ? PieceEnd(carry) : carry.size();
            const std::string utf8 = DecodeAnsi(std::string_view(carry).substr(0, end));
            widget.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                                 static_cast<unsigned long>(utf8.size()), utf8.data());
            carry.erase(0, end);
        }
        widget.SendScintilla(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
        Paint(widget);
    });
    std::printf("floor: UTF-8 bytes %zu\n", utf8Size);
    return 0;
}

// Settings to try: BENCH_SCI="message=value,..." sent before typing.
void ApplyTrialSettings(EditArea& edit) {
    const char* trial = std::getenv("BENCH_SCI");
    if (trial == nullptr) return;
    std::string rest = trial;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string item = rest.substr(0, comma);
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        const std::size_t equals = item.find('=');
        const unsigned message = static_cast<unsigned>(std::stoul(item.substr(0, equals)));
        const long value = std::stol(item.substr(equals + 1));
        edit.SendScintilla(message, static_cast<unsigned long>(value));
        std::printf("trial: message %u = %ld\n", message, value);
    }
}

void TypeAtEnd(EditArea& edit, const char* name) {
    ApplyTrialSettings(edit);
    edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    Paint(edit);
    Step(name, [&] {
        constexpr int kKeys = 5;
        for (int key = 0; key < kKeys; ++key) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            QApplication::sendEvent(&edit, &press);
            Paint(edit);
        }
    });
    std::printf("%-28s (the time above is for 5 keys)\n", "");
}

int Steps(const std::string& path, const std::string& saveTo) {
    EditArea edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    TimedFiles files;
    SilentPrompts prompts;
    NoEvents events;
    FileCommands commands(edit, files, prompts, events);
    const double base = StatusMegabytes("VmRSS:");
    Step("open (OpenPath), painted", [&] {
        commands.OpenPath(path);
        Paint(edit);
    });
    Step("idle", [&] { QApplication::processEvents(); });
    TypeAtEnd(edit, "type at the end, painted");
    // What a tool holds beside the program with its one document: counted
    // in copies of the document (Scintilla's UTF-8 and its line index, as
    // resident after the load) and in multiples of the file.
    const double document = StatusMegabytes("VmRSS:") - base;
    const double fileMegabytes = static_cast<double>(std::ifstream(path, std::ios::binary | std::ios::ate).tellg()) / (1 << 20);
    const auto ToolStep = [&](const char* name, const std::function<void()>& work) {
        const double before = StatusMegabytes("VmRSS:");
        const double peak = Step(name, work);
        std::printf("%-28s held before %4.2f documents, at the peak %4.2f documents = %4.2f x the file\n", "",
                    (before - base) / document, (peak - base) / document, peak / fileMegabytes);
    };
    // The tools as their commands run them, in the progress window.
    ToolStep("tool: 到大写 (in pieces)", [&] {
        (void)RunTextTool(&edit, "到大写", edit, std::make_shared<CaseWidthTool>(CaseWidth::Upper));
        Paint(edit);
    });
    Step("undo of the tool", [&] {
        edit.Undo();
        Paint(edit);
    });
    // A tool right after another's undo: the undone text is still kept.
    ToolStep("tool: replace 的, after an undo", [&] {
        (void)RunTextTool(&edit, "基本替换", edit,
                          std::make_shared<BasicReplaceTool>(EncodeAnsi("的"), EncodeAnsi("地"), true));
        Paint(edit);
    });
    edit.Undo();
    // A character typed and undone: the tool's undo step is gone.
    const auto dropToolUndo = [&] {
        edit.ReplaceSelection("x");
        edit.Undo();
    };
    dropToolUndo();
    // 的 by 地: as long, so that a gigabyte stays within the result limit.
    ToolStep("tool: replace 的 (in pieces)", [&] {
        (void)RunTextTool(&edit, "基本替换", edit,
                          std::make_shared<BasicReplaceTool>(EncodeAnsi("的"), EncodeAnsi("地"), true));
        Paint(edit);
    });
    edit.Undo();
    dropToolUndo();
    // The line and paragraph tools as their commands run them now: in parts.
    const std::pair<const char*, std::function<std::shared_ptr<PieceTool>()>> lineTools[] = {
        {"tool: 删除空格 全部 (in pieces)", [] { return std::make_shared<DeleteSpacesTool>(SpacePart::Everywhere); }},
        {"tool: 删除空格 段首尾 (pieces)", [] { return std::make_shared<DeleteSpacesTool>(SpacePart::BothEnds); }},
        {"tool: 段前空格 4 (in pieces)", [] { return std::make_shared<IndentTool>(4); }},
        {"tool: 连续换行符 1->2 (pieces)", [] { return std::make_shared<LineBreakCountTool>(1, 2); }},
    };
    for (const auto& [name, make] : lineTools) {
        ToolStep(name, [&, make = make] {
            (void)RunTextTool(&edit, name, edit, make());
            Paint(edit);
        });
        edit.Undo();
        dropToolUndo();
    }
    // The reference: a tool that needs the whole text, as 删除空格 ran it
    // before: a copy, its result, written in pieces.
    ToolStep("tool: 删除空格 whole (ref.)", [&] {
        auto deleted = RunLong(&edit, "删除空格", [text = edit.GetText()](Progress&) {
            return DeleteSpaces(text, SpacePart::Everywhere);
        });
        if (deleted) edit.SetText(*deleted);
        Paint(edit);
    });
    edit.Undo();
    dropToolUndo();
    ToolStep("tool: 段前空格 4 whole (ref.)", [&] {
        auto indented = RunLong(&edit, "段前空格", [text = edit.GetText()](Progress&) {
            return IndentParagraphs(text, 4);
        });
        if (indented && *indented) edit.SetText(**indented);
        Paint(edit);
    });
    edit.Undo();
    Step("save", [&] { commands.SaveDocument(saveTo); });
    std::printf("%-28s %8.3f s of it the flush to the disk and the rename\n", "", files.commitSeconds);
    std::remove(saveTo.c_str());
    // From the start forwards and from the end backwards: the whole text,
    // with case kept and with ASCII case ignored.
    for (const bool matchCase : {true, false}) {
        const FindSettings missing{EncodeAnsi("不在文中的词"), matchCase};
        edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        Step(matchCase ? "find missing fwd, case" : "find missing fwd, no case",
             [&] { FindAndSelect(edit, prompts, missing, FindDirection::Forward); });
        edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        Step(matchCase ? "find missing back, case" : "find missing back, no case",
             [&] { FindAndSelect(edit, prompts, missing, FindDirection::Backward); });
    }
    // An ASCII word, whose first byte is a letter either way.
    for (const bool matchCase : {true, false}) {
        const FindSettings missing{"Scribbex", matchCase};
        edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTSTART);
        Step(matchCase ? "find ASCII fwd, case" : "find ASCII fwd, no case",
             [&] { FindAndSelect(edit, prompts, missing, FindDirection::Forward); });
        edit.SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        Step(matchCase ? "find ASCII back, case" : "find ASCII back, no case",
             [&] { FindAndSelect(edit, prompts, missing, FindDirection::Backward); });
    }
    std::printf("%-28s %s\n", "", prompts.last.c_str());
    TypeAtEnd(edit, "type at the end, painted");
    // The reference: the same tool as small texts run it, the whole text
    // copied, changed and set through Scintilla's undo history.
    edit.SetPieceSizes(Pos{1} << 40, Pos{1} << 20);
    ToolStep("tool: 到大写 whole (reference)", [&] {
        (void)RunTextTool(&edit, "到大写", edit, std::make_shared<CaseWidthTool>(CaseWidth::Upper));
        Paint(edit);
    });
    return 0;
}

int LongLine(std::size_t megabytes) {
    std::string line = bench::MakeGbkText(megabytes * 1000000, 200, 400);
    line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }),
               line.end());
    EditArea edit;
    edit.resize(800, 600);
    edit.show();
    QApplication::processEvents();
    Step("load one long line", [&] {
        edit.ResetText(line);
        Paint(edit);
    });
    TypeAtEnd(edit, "type at its end, painted");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "floor" && argc > 2) return Floor(argv[2]);
    if (mode == "steps" && argc > 2) return Steps(argv[2], argc > 3 ? argv[3] : std::string(argv[2]) + ".saved");
    if (mode == "longline") return LongLine(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10);
    std::fprintf(stderr, "usage: bench_large_file floor FILE | steps FILE [SAVED] | longline [MB]\n");
    return 2;
}
