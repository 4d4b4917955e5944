#include "platform/edit_area.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QColor>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <iterator>

#include "core/byte_search.h"
#include "core/code_page.h"
#include "core/file_encoding.h"
#include "core/piece_edit.h"
#include "platform/qt_clipboard.h"

// Scintilla's interface of a document being filled, which QScintilla does
// not install: declared here as Scintilla declares it, in the global
// namespace and under its own name, so that it is the very type the library's
// documents implement (a type of another name would be a different class to
// the language and to the sanitizers). A loader belongs to no view, so it may
// be filled on any thread.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

namespace scribbet {

namespace {

const QColor kPaper(255, 255, 0);
constexpr std::uint32_t kTextColor = 0x0000FF;
constexpr int kTextPointSize = 9;
// 宋体 goes by its Chinese and its English name; the last face draws Chinese
// on machines without it.
const char* const kDefaultFamilies[] = {"宋体", "SimSun", "WenQuanYi Micro Hei"};
const char* const kFallbackFamily = kDefaultFamilies[2];
// Scintilla has no struck-out style, so an indicator strikes the text.
constexpr int kStrikeIndicator = QsciScintillaBase::INDIC_CONTAINER;
// The changes Scintilla reports: those of the text, told before they are
// made. Told after them, QScintilla would count the characters from the
// start of the text to the change for its accessibility events, on every
// key, which at the end of a large text takes the better part of a second.
constexpr unsigned long kToldChanges =
    QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE;
// The edit commands of the context menu, as the system's edit control names them.
constexpr char kUndoCaption[] = "撤消(&U)";
constexpr char kCutCaption[] = "剪切(&T)";
constexpr char kCopyCaption[] = "复制(&C)";
constexpr char kPasteCaption[] = "粘贴(&P)";
constexpr char kDeleteCaption[] = "删除(&D)";
constexpr char kSelectAllCaption[] = "全选(&A)";
// The pieces a large text is copied in: large enough that each costs
// little beside its bytes, small enough that its own memory does not count.
constexpr Pos kCopyPieceBytes = Pos{1} << 20;
// Position conversions walk the text in pieces of this size, so that only the
// piece holding the sought position is searched closely.
constexpr Pos kChunk = 1 << 16;

// Scintilla's documents hold no style byte for each text byte: the editor
// colours nothing, and the styles would double the memory of a large text.
constexpr long kDocumentOptions = QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
// From this size on a document indexes its lines with 64-bit positions.
constexpr Pos kLargeDocumentBytes = Pos{1900} << 20;

[[nodiscard]] bool IsUtf8Continuation(long byte) { return (byte & 0xC0) == 0x80; }

// A text being loaded into a Scintilla document of its own.
class ScintillaLoad final : public TextLoad {
public:
    explicit ScintillaLoad(ILoader* loader) : m_loader(loader) {}
    ~ScintillaLoad() override {
        if (m_loader != nullptr) m_loader->Release();
    }
    bool Append(std::string_view utf8) override {
        // Scintilla takes at most 2 GB at a time.
        constexpr std::size_t kMost = std::size_t{1} << 30;
        while (!utf8.empty()) {
            const std::size_t size = std::min(utf8.size(), kMost);
            if (m_loader == nullptr || m_loader->AddData(utf8.data(), static_cast<std::ptrdiff_t>(size)) != 0) {
                return false;
            }
            utf8.remove_prefix(size);
        }
        return true;
    }
    // The filled document, with one reference that is the caller's.
    void* TakeDocument() {
        if (m_loader == nullptr) return nullptr;
        void* document = m_loader->ConvertToDocument();
        m_loader = nullptr;
        return document;
    }

private:
    ILoader* m_loader;
};

// Reads a text in place, as UTF-8 pieces that end at character starts,
// each converted to the code page.
class Utf8TextReader final : public TextReader {
public:
    Utf8TextReader(std::string_view utf8, Pos pieceBytes)
        : m_utf8(utf8), m_pieceBytes(static_cast<std::size_t>(std::max<Pos>(pieceBytes, 1))) {}
    bool Next(AnsiText& piece) override {
        if (m_at >= m_utf8.size()) return false;
        std::size_t end = std::min(m_utf8.size(), m_at + m_pieceBytes);
        while (end < m_utf8.size() && end > m_at && IsUtf8Continuation(static_cast<unsigned char>(m_utf8[end]))) {
            --end;
        }
        // A piece smaller than the character it starts with holds that character.
        if (end == m_at) {
            ++end;
            while (end < m_utf8.size() && IsUtf8Continuation(static_cast<unsigned char>(m_utf8[end]))) ++end;
        }
        piece = EncodeAnsi(m_utf8.substr(m_at, end - m_at));
        m_at = end;
        return true;
    }
    double Fraction() const override {
        return m_utf8.empty() ? 1.0 : static_cast<double>(m_at) / static_cast<double>(m_utf8.size());
    }

private:
    std::string_view m_utf8;
    std::size_t m_pieceBytes;
    std::size_t m_at = 0;
};

// A load that also tells whether its text differs from `current`.
class ComparingLoad final : public TextLoad {
public:
    ComparingLoad(TextLoad& load, std::string_view current) : m_load(load), m_current(current) {}
    bool Append(std::string_view utf8) override {
        if (!m_differs) {
            m_differs = m_current.substr(0, utf8.size()) != utf8;
            m_current.remove_prefix(std::min(utf8.size(), m_current.size()));
        }
        return m_load.Append(utf8);
    }
    [[nodiscard]] bool Differs() const { return m_differs || !m_current.empty(); }

private:
    TextLoad& m_load;
    std::string_view m_current;
    bool m_differs = false;
};

[[nodiscard]] char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Whether searching the UTF-8 of a text finds what FindText finds in its
// code-page bytes: the sought bytes must come back from UTF-8 unchanged,
// hold no byte pair that decodes to no character, and, when case is
// ignored, no double-byte character whose trail byte is an ASCII letter
// (FindText folds such trail bytes too).
[[nodiscard]] bool SearchableInUtf8(const AnsiText& sought, const std::string& utf8, bool ignoreCase) {
    if (HasUndecodable(utf8) || EncodeAnsi(utf8) != sought) return false;
    if (!ignoreCase) return true;
    for (std::size_t at = 0; at < sought.size();) {
        if (static_cast<unsigned char>(sought[at]) < 0x80) {
            ++at;
            continue;
        }
        if (at + 1 < sought.size()) {
            const char trail = FoldAscii(sought[at + 1]);
            if (trail >= 'a' && trail <= 'z') return false;
        }
        at += 2;
    }
    return true;
}

[[nodiscard]] QColor ToQColor(std::uint32_t rgb) {
    return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>(rgb & 0xFF));
}

// The face that draws `family`: a face missing here falls back to one that
// has Chinese glyphs rather than to whatever the font matcher picks.
[[nodiscard]] QString ScreenFamily(const std::string& family) {
    const QString wanted = QString::fromStdString(family);
    if (QFontDatabase::hasFamily(wanted)) return wanted;
    const QString fallback = QString::fromLatin1(kFallbackFamily);
    return QFontDatabase::hasFamily(fallback) ? fallback : wanted;
}

// The edit area to assistive technology: an editable text widget. Not
// QScintilla's own text interface, which counts the characters from the
// start of the text to the caret after every change and every caret move,
// in a large text a pause on each key.
QAccessibleInterface* EditAreaAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String(EditArea::staticMetaObject.className()) || !object->isWidgetType()) {
        return nullptr;
    }
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

}  // namespace

EditArea::EditArea(QWidget* parent) : QsciScintilla(parent) {
    // Factories installed later are asked first: this one after QScintilla's.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(EditAreaAccessible);
        return true;
    }();
    (void)accessibleInstalled;
    const long document = Call(SCI_CREATEDOCUMENT, 0, kDocumentOptions);
    Call(SCI_SETDOCPOINTER, 0, document);
    Call(SCI_RELEASEDOCUMENT, 0, document);
    setUtf8(true);
    // Enter types CR LF. Nothing rewrites line ends: QScintilla's paste and
    // drop would, so both are done in this class.
    Call(SCI_SETEOLMODE, SC_EOL_CRLF);
    Call(SCI_SETMODEVENTMASK, kToldChanges);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this, &EditArea::OnModified);

    // A plain editor: no line numbers, symbols or folding.
    for (int margin = 0; margin < 5; ++margin) Call(SCI_SETMARGINWIDTHN, margin, 0);
    Call(SCI_SETSCROLLWIDTH, 1);
    Call(SCI_SETSCROLLWIDTHTRACKING, 1);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    KeepOnlyPlainEditKeys();

    Call(SCI_INDICSETSTYLE, kStrikeIndicator, INDIC_STRIKE);
    m_font = DefaultFont();
    ApplyFont();
}

EditArea::~EditArea() { DropKeptDocument(); }

void EditArea::KeepOnlyPlainEditKeys() {
    // A plain edit control moves the caret, selects, deletes, types, breaks
    // and indents lines and scrolls; every other key is the menu's or does
    // nothing. QScintilla claims a key before the menu sees it whenever its
    // command table names it, and Scintilla acts on its own key map, so both
    // are cut down to these commands.
    static constexpr QsciCommand::Command kKept[] = {
        QsciCommand::LineDown,       QsciCommand::LineDownExtend,
        QsciCommand::LineUp,         QsciCommand::LineUpExtend,
        QsciCommand::CharLeft,       QsciCommand::CharLeftExtend,
        QsciCommand::CharRight,      QsciCommand::CharRightExtend,
        QsciCommand::WordLeft,       QsciCommand::WordLeftExtend,
        QsciCommand::WordRight,      QsciCommand::WordRightExtend,
        QsciCommand::Home,           QsciCommand::HomeExtend,
        QsciCommand::VCHome,         QsciCommand::VCHomeExtend,
        QsciCommand::LineEnd,        QsciCommand::LineEndExtend,
        QsciCommand::DocumentStart,  QsciCommand::DocumentStartExtend,
        QsciCommand::DocumentEnd,    QsciCommand::DocumentEndExtend,
        QsciCommand::PageUp,         QsciCommand::PageUpExtend,
        QsciCommand::PageDown,       QsciCommand::PageDownExtend,
        QsciCommand::LineScrollDown, QsciCommand::LineScrollUp,
        QsciCommand::Delete,         QsciCommand::DeleteBack,
        QsciCommand::DeleteWordLeft, QsciCommand::DeleteWordRight,
        QsciCommand::Newline,        QsciCommand::Tab,
    };
    struct Binding {
        QsciCommand* command;
        int key;
        int alternateKey;
    };
    std::vector<Binding> kept;
    for (QsciCommand* command : standardCommands()->commands()) {
        if (std::find(std::begin(kKept), std::end(kKept), command->command()) != std::end(kKept)) {
            kept.push_back({command, command->key(), command->alternateKey()});
        }
        command->setKey(0);
        command->setAlternateKey(0);
    }
    // Scintilla's own map holds keys the command table does not list.
    Call(SCI_CLEARALLCMDKEYS);
    for (const Binding& binding : kept) {
        binding.command->setKey(binding.key);
        binding.command->setAlternateKey(binding.alternateKey);
    }
}

bool EditArea::IsEditKey(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    // AltGr comes as Ctrl+Alt and types a character.
    const bool altGr = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    if (!(modifiers & (Qt::ControlModifier | Qt::AltModifier)) || altGr) return true;
    return standardCommands()->boundTo(event.key() | static_cast<int>(modifiers)) != nullptr;
}

FontChoice EditArea::DefaultFont() {
    FontChoice font;
    font.family = kDefaultFamilies[0];
    font.pointSize = kTextPointSize;
    font.color = kTextColor;
    for (const char* family : kDefaultFamilies) {
        if (QFontDatabase::hasFamily(QString::fromUtf8(family))) {
            font.family = family;
            break;
        }
    }
    return font;
}

Pos EditArea::Utf8Length() const { return Call(SCI_GETLENGTH); }

std::string_view EditArea::Range(Pos start, Pos length) const {
    if (length <= 0) return {};
    const auto* text = reinterpret_cast<const char*>(Call(
        SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), static_cast<long>(length)));
    return {text, static_cast<std::size_t>(length)};
}

Pos EditArea::AnsiOffset(Pos utf8) const { return Utf8ToAnsiOffset(Range(0, utf8), utf8); }

EditArea::Mark EditArea::FindAnsiOffset(Pos ansiOffset, Mark from) const {
    const Pos size = Utf8Length();
    Mark at = from;
    while (at.utf8 < size) {
        // Each piece ends at a character start, so it holds whole characters.
        Pos end = std::min(size, at.utf8 + kChunk);
        while (end < size && end > at.utf8 + 1 && IsUtf8Continuation(Call(SCI_GETCHARAT, end))) {
            --end;
        }
        const std::string_view piece = Range(at.utf8, end - at.utf8);
        const Pos pieceAnsi = Utf8ToAnsiOffset(piece, TextLength(piece));
        if (at.ansi + pieceAnsi > ansiOffset) {
            // The sought character is in this piece: find the last UTF-8
            // byte whose character starts at or before the offset.
            const Pos wanted = ansiOffset - at.ansi;
            Pos low = 0;
            Pos high = TextLength(piece);
            while (high - low > 1) {
                const Pos middle = low + (high - low) / 2;
                if (Utf8ToAnsiOffset(piece, middle) <= wanted) {
                    low = middle;
                } else {
                    high = middle;
                }
            }
            while (low > 0 && IsUtf8Continuation(static_cast<unsigned char>(piece[low]))) --low;
            return {at.utf8 + low, at.ansi + Utf8ToAnsiOffset(piece, low)};
        }
        at = {end, at.ansi + pieceAnsi};
    }
    return at;
}

AnsiText EditArea::GetText() const {
    const auto* data = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
    const std::string_view text(data, static_cast<std::size_t>(Utf8Length()));
    if (!IsLarge(static_cast<Pos>(text.size()))) return EncodeAnsi(text);
    // EncodeAnsi fills room for the UTF-8 size before it converts, which for
    // Chinese text is half as much again as the copy needs, all of it
    // resident. Here the room is only reserved and the copy written into it
    // a piece at a time, so only the copy's own bytes are touched.
    AnsiText whole;
    whole.reserve(text.size());
    Utf8TextReader reader(text, kCopyPieceBytes);
    AnsiText piece;
    while (reader.Next(piece)) whole += piece;
    return whole;
}

void EditArea::ReplaceAll(const std::string& utf8) {
    // QScintilla copies every change it is told of, once into a QString for
    // accessibility and once for its bindings, which for a whole text costs
    // about as much as Scintilla's own work. So this change goes untold and
    // its effects are applied here. SCI_SETTEXT is one undo group.
    Call(SCI_SETMODEVENTMASK, 0);
    SendScintilla(SCI_SETTEXT, utf8.c_str());
    TellChanges();
    m_modified = true;
    if (m_font.strikeout) MarkStrikeout(0, Utf8Length());
}

void EditArea::ShowStart() {
    Call(SCI_SETEMPTYSELECTION, 0);
    Call(SCI_SETFIRSTVISIBLELINE, 0);
    Call(SCI_SETXOFFSET, 0);
}

void EditArea::BeginEdit() {
    DropKeptDocument();
    Call(SCI_EMPTYUNDOBUFFER);
    m_lastWasUndo = false;
}

void EditArea::ShowDocument(void* document) {
    SendScintilla(SCI_SETDOCPOINTER, 0, document);
    SendScintilla(SCI_RELEASEDOCUMENT, 0, document);
    // A document keeps its own code page, the line ends Enter types and
    // undo collection: a new one takes none of them from the view.
    setUtf8(true);
    Call(SCI_SETEOLMODE, SC_EOL_CRLF);
    Call(SCI_SETUNDOCOLLECTION, 1);
}

void EditArea::SwapDocument(void* document) {
    void* shown = SendScintillaPtrResult(SCI_GETDOCPOINTER);
    SendScintilla(SCI_ADDREFDOCUMENT, 0, shown);
    ShowDocument(document);
    m_kept = shown;
    m_modified = true;
    // The kept text may have been struck out or not under another font.
    Call(SCI_SETINDICATORCURRENT, kStrikeIndicator);
    Call(m_font.strikeout ? SCI_INDICATORFILLRANGE : SCI_INDICATORCLEARRANGE, 0, Utf8Length());
    // Scintilla tells no change of content for a document shown in place of
    // another; whoever shows what the text holds is told here.
    emit SCN_UPDATEUI(SC_UPDATE_CONTENT | SC_UPDATE_SELECTION);
}

void EditArea::DropKeptDocument() {
    if (m_kept == nullptr) return;
    SendScintilla(SCI_RELEASEDOCUMENT, 0, m_kept);
    m_kept = nullptr;
}

std::shared_ptr<TextLoad> EditArea::BeginReplace() {
    const Pos size = Utf8Length();
    if (!IsLarge(size)) return nullptr;
    // Room for the text as it is and a little growth; more is made if needed.
    return BeginLoad(size + size / 16);
}

void EditArea::EndReplace(const std::shared_ptr<TextLoad>& replacement) {
    auto* scintillaLoad = dynamic_cast<ScintillaLoad*>(replacement.get());
    void* document = scintillaLoad ? scintillaLoad->TakeDocument() : nullptr;
    if (document != nullptr) {
        BeginEdit();
        SwapDocument(document);
    } else if (replacement != nullptr) {
        Document::EndReplace(replacement);
        return;
    }
    ShowStart();
}

void EditArea::SetText(const AnsiText& text) {
    const Pos size = Utf8Length();
    if (IsLarge(size) || IsLarge(static_cast<Pos>(text.size()))) {
        // No whole UTF-8 copy and no undo copies: the text goes in pieces
        // into a document of its own, compared with the shown one on the way.
        // About the UTF-8 size: a double-byte character takes three bytes.
        // The room is made at once, so too much of it would cost memory.
        const auto high = static_cast<Pos>(std::count_if(
            text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
        if (const std::shared_ptr<TextLoad> load = BeginLoad(static_cast<Pos>(text.size()) + high / 2)) {
            const auto* current = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
            ComparingLoad comparing(*load, std::string_view(current, static_cast<std::size_t>(size)));
            if (AppendAnsiInPieces(text, comparing, static_cast<std::size_t>(m_readPiece))) {
                EndReplace(comparing.Differs() ? load : nullptr);
                return;
            }
        }
    }
    const std::string utf8 = DecodeAnsi(text);
    const auto* current = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
    if (std::string_view(current, static_cast<std::size_t>(Utf8Length())) != utf8) {
        BeginEdit();
        ReplaceAll(utf8);
    }
    ShowStart();
}

void EditArea::ResetText(const AnsiText& text) {
    // A loaded text is no step to undo: collecting it would only copy it.
    const std::string utf8 = DecodeAnsi(text);
    Call(SCI_SETUNDOCOLLECTION, 0);
    Call(SCI_EMPTYUNDOBUFFER);
    ReplaceAll(utf8);
    Call(SCI_SETUNDOCOLLECTION, 1);
    AfterFreshText();
}

void EditArea::AfterFreshText() {
    // The scroll width follows the longest line shown, starting afresh.
    Call(SCI_SETSCROLLWIDTH, 1);
    DropKeptDocument();
    m_modified = false;
    m_lastWasUndo = false;
    ShowStart();
}

std::shared_ptr<TextLoad> EditArea::BeginLoad(Pos utf8Size) {
    long options = kDocumentOptions;
    if (utf8Size >= kLargeDocumentBytes) options |= SC_DOCUMENTOPTION_TEXT_LARGE;
    // The room for the whole text is made at once: growing it piece by piece
    // would copy it again and again, and hold two copies while it does.
    auto* loader = reinterpret_cast<ILoader*>(
        Call(SCI_CREATELOADER, static_cast<unsigned long>(std::max<Pos>(utf8Size, 0)), options));
    if (loader == nullptr) return nullptr;
    return std::make_shared<ScintillaLoad>(loader);
}

void EditArea::EndLoad(const std::shared_ptr<TextLoad>& load) {
    auto* scintillaLoad = dynamic_cast<ScintillaLoad*>(load.get());
    void* document = scintillaLoad ? scintillaLoad->TakeDocument() : nullptr;
    if (document == nullptr) {
        Document::EndLoad(load);
        return;
    }
    // The old document goes with its text and undo history. A new document
    // takes the view's settings but not the document's own: the code page,
    // the line ends Enter types, undo collection.
    ShowDocument(document);
    Call(SCI_EMPTYUNDOBUFFER);
    if (m_font.strikeout) MarkStrikeout(0, Utf8Length());
    AfterFreshText();
}

std::unique_ptr<TextReader> EditArea::ReadText() const {
    const auto* text = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
    return std::make_unique<Utf8TextReader>(
        std::string_view(text, static_cast<std::size_t>(Utf8Length())), m_readPiece);
}

bool EditArea::FindAndSelectText(const AnsiText& sought, bool forward, bool ignoreCase) {
    const std::string utf8 = DecodeAnsi(sought);
    if (sought.empty() || !SearchableInUtf8(sought, utf8, ignoreCase)) {
        return Document::FindAndSelectText(sought, forward, ignoreCase);
    }
    // Whole characters of valid UTF-8 match only at character starts.
    const auto* data = reinterpret_cast<const char*>(Call(SCI_GETCHARACTERPOINTER));
    const std::string_view text(data, static_cast<std::size_t>(Utf8Length()));
    const std::size_t hit =
        forward ? FindBytesForward(text, utf8, static_cast<std::size_t>(Call(SCI_GETSELECTIONEND)), ignoreCase)
                : FindBytesBackward(text, utf8, static_cast<std::size_t>(Call(SCI_GETSELECTIONSTART)),
                                    ignoreCase);
    const Pos found = hit == std::string_view::npos ? -1 : static_cast<Pos>(hit);
    if (found < 0) return false;
    // The anchor at the start and the caret after the match, scrolled into view.
    Call(SCI_SETSEL, static_cast<unsigned long>(found), static_cast<long>(found + utf8.size()));
    return true;
}

void EditArea::AppendText(const AnsiText& text) {
    Call(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(Utf8Length()));
    if (!text.empty()) {
        const std::string utf8 = DecodeAnsi(text);
        BeginEdit();
        Call(SCI_BEGINUNDOACTION);
        SendScintilla(SCI_ADDTEXT, static_cast<uintptr_t>(utf8.size()), utf8.data());
        Call(SCI_ENDUNDOACTION);
    }
    Call(SCI_SCROLLCARET);
}

Selection EditArea::GetSelection() const {
    const Pos start = Call(SCI_GETSELECTIONSTART);
    const Pos end = Call(SCI_GETSELECTIONEND);
    const Pos ansiStart = AnsiOffset(start);
    return Selection{ansiStart, Utf8ToAnsiOffset(Range(start, end - start), end - start)};
}

void EditArea::SetSelection(Pos start, Pos length) {
    const Mark first = FindAnsiOffset(std::max<Pos>(start, 0), Mark{});
    const Mark last = FindAnsiOffset(first.ansi + std::max<Pos>(length, 0), first);
    // The anchor at the start and the caret after the range, scrolled into view.
    Call(SCI_SETSEL, static_cast<unsigned long>(first.utf8), static_cast<long>(last.utf8));
}

void EditArea::ReplaceSelection(const AnsiText& text) {
    if (text.empty() && Call(SCI_GETSELECTIONEMPTY)) return;
    const std::string utf8 = DecodeAnsi(text);
    BeginEdit();
    // Grouped so that it never merges with the typing before it.
    Call(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, utf8.c_str());
    Call(SCI_ENDUNDOACTION);
}

void EditArea::Undo() {
    if (m_kept != nullptr) {
        // The text before (or after) a large replacement comes back whole.
        void* kept = m_kept;
        m_kept = nullptr;
        SwapDocument(kept);
        m_lastWasUndo = !m_lastWasUndo;
        // Where Scintilla's own undo of a whole-text step leaves the caret:
        // after the text it brought back, in view.
        Call(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(Utf8Length()));
        Call(SCI_SCROLLCARET);
        return;
    }
    if (!CanUndo()) return;
    // Scintilla keeps a longer history; its redo of the step just undone is
    // what the second Undo means.
    if (m_lastWasUndo) {
        Call(SCI_REDO);
        // An empty group ends the redone step, so that typing after it does
        // not merge into it.
        Call(SCI_BEGINUNDOACTION);
        Call(SCI_ENDUNDOACTION);
    } else {
        Call(SCI_UNDO);
    }
    m_lastWasUndo = !m_lastWasUndo;
    m_modified = true;
}

bool EditArea::CanUndo() const {
    if (m_kept != nullptr) return true;
    return Call(m_lastWasUndo ? SCI_CANREDO : SCI_CANUNDO) != 0;
}

void EditArea::Cut() {
    if (Call(SCI_GETSELECTIONEMPTY)) return;
    BeginEdit();
    Call(SCI_BEGINUNDOACTION);
    cut();
    Call(SCI_ENDUNDOACTION);
}

void EditArea::Copy() {
    if (Call(SCI_GETSELECTIONEMPTY)) return;
    copy();
}

void EditArea::Paste() {
    // Scintilla's own paste would turn every line end into CR LF.
    const AnsiText text = QtClipboard().GetText();
    if (!text.empty()) ReplaceSelection(text);
}

void EditArea::SelectAll() { Call(SCI_SELECTALL); }

void EditArea::SetWordWrap(bool on) {
    m_wordWrap = on;
    Call(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE);
    Call(SCI_SETHSCROLLBAR, on ? 0 : 1);
    setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

void EditArea::SetTextFont(const FontChoice& font) {
    m_font = font;
    ApplyFont();
}

void EditArea::ApplyFont() {
    // Scintilla takes the face as UTF-8, which keeps Chinese face names.
    const QByteArray family = ScreenFamily(m_font.family).toUtf8();
    const QColor color = ToQColor(m_font.color);
    // Style 0 draws all text (there is no lexer); the default style draws
    // the area after the text.
    for (const unsigned long style : {0UL, static_cast<unsigned long>(STYLE_DEFAULT)}) {
        SendScintilla(SCI_STYLESETFONT, style, family.constData());
        Call(SCI_STYLESETSIZE, style, m_font.pointSize);
        Call(SCI_STYLESETBOLD, style, m_font.bold);
        Call(SCI_STYLESETITALIC, style, m_font.italic);
        Call(SCI_STYLESETUNDERLINE, style, m_font.underline);
        SendScintilla(SCI_STYLESETFORE, style, color);
        SendScintilla(SCI_STYLESETBACK, style, kPaper);
    }
    TellChanges();
    SendScintilla(SCI_INDICSETFORE, kStrikeIndicator, color);
    Call(SCI_SETINDICATORCURRENT, kStrikeIndicator);
    Call(m_font.strikeout ? SCI_INDICATORFILLRANGE : SCI_INDICATORCLEARRANGE, 0, Utf8Length());
}

void EditArea::MarkStrikeout(Pos utf8Start, Pos utf8Length) {
    Call(SCI_SETINDICATORCURRENT, kStrikeIndicator);
    Call(SCI_INDICATORFILLRANGE, static_cast<unsigned long>(utf8Start), utf8Length);
}

void EditArea::TellChanges() {
    // Struck-out text needs to know where text was inserted, which only the
    // change told after it says; the cost is QScintilla's character count
    // on each insertion, only while the text is struck out.
    Call(SCI_SETMODEVENTMASK, kToldChanges | (m_font.strikeout ? SC_MOD_INSERTTEXT : 0));
}

void EditArea::OnModified(int position, int type, const char*, int length, int, int, int, int,
                          int, int) {
    // New text takes the strikeout of the text around it, also at the start.
    if (type & SC_MOD_INSERTTEXT) {
        if (m_font.strikeout) MarkStrikeout(position, length);
        return;
    }
    if ((type & (SC_MOD_BEFOREINSERT | SC_MOD_BEFOREDELETE)) == 0) return;
    m_modified = true;
    if (type & SC_PERFORMED_USER) {
        // Typing starts a new step: the text of a large replacement kept
        // for undo is gone with the step it belonged to.
        DropKeptDocument();
        m_lastWasUndo = false;
    }
}

void EditArea::undo() { Undo(); }

void EditArea::paste() { Paste(); }

namespace {
// Alt with a key (but not AltGr, which comes as Ctrl+Alt) belongs to the
// menu bar's access keys; it types nothing.
bool IsMenuKey(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier) &&
           event.key() != Qt::Key_Backspace && !event.text().isEmpty();
}
}  // namespace

bool EditArea::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && IsMenuKey(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
    }
    return QsciScintilla::event(event);
}

void EditArea::keyPressEvent(QKeyEvent* event) {
    if (IsMenuKey(*event)) {
        event->ignore();
        return;
    }
    const bool altBackspace =
        event->key() == Qt::Key_Backspace && event->modifiers() == Qt::AltModifier;
    if (event->matches(QKeySequence::Undo) || altBackspace) {
        Undo();
    } else if (event->matches(QKeySequence::Paste)) {
        Paste();
    } else if (event->matches(QKeySequence::Cut)) {
        // Shift+Delete and Ctrl+Insert too, as in the system's edit control;
        // in the main window the menu takes Ctrl+X and Ctrl+C first.
        Cut();
    } else if (event->matches(QKeySequence::Copy)) {
        Copy();
    } else if (IsEditKey(*event)) {
        QsciScintilla::keyPressEvent(event);
        return;
    } else {
        // Neither the menu's nor an edit key: Scintilla would type the
        // letter of a Ctrl key that no command names.
        event->ignore();
        return;
    }
    event->accept();
}

void EditArea::mousePressEvent(QMouseEvent* event) {
    // Scintilla's middle-button paste of the selection would rewrite line
    // ends, and the editor has none.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QsciScintilla::mousePressEvent(event);
}

void EditArea::contextMenuEvent(QContextMenuEvent* event) {
    // The edit commands of the document in place of Scintilla's menu, whose
    // undo and redo walk a longer history and whose paste rewrites line ends.
    const bool selected = Call(SCI_GETSELECTIONEMPTY) == 0;
    const struct {
        const char* caption;  // nullptr: a separator
        std::function<void()> run;
        bool enabled;
    } entries[] = {
        {kUndoCaption, [this] { Undo(); }, CanUndo()},
        {nullptr, nullptr, false},
        {kCutCaption, [this] { Cut(); }, selected},
        {kCopyCaption, [this] { Copy(); }, selected},
        {kPasteCaption, [this] { Paste(); }, !QtClipboard().GetText().empty()},
        {kDeleteCaption, [this] { ReplaceSelection(AnsiText()); }, selected},
        {nullptr, nullptr, false},
        {kSelectAllCaption, [this] { SelectAll(); }, Utf8Length() > 0},
    };
    QMenu menu(this);
    for (const auto& entry : entries) {
        if (entry.caption == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(entry.caption), entry.run);
        action->setEnabled(entry.enabled);
    }
    menu.exec(event->globalPos());
    event->accept();
}

QStringList EditArea::DroppedFiles(const QDropEvent* event) {
    QStringList paths;
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << QDir::toNativeSeparators(url.toLocalFile());
    }
    return paths;
}

void EditArea::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedFiles(event).isEmpty()) {
        QsciScintilla::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void EditArea::dragMoveEvent(QDragMoveEvent* event) {
    if (DroppedFiles(event).isEmpty()) {
        QsciScintilla::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void EditArea::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event);
    if (!paths.isEmpty()) {
        event->acceptProposedAction();
        emit filesDropped(paths);
        return;
    }
    const QMimeData* data = event->mimeData();
    if (data == nullptr || !data->hasText() || data->text().isEmpty()) {
        event->ignore();
        return;
    }
    // Scintilla's own drop would turn every line end into CR LF, so the text
    // goes in here, where Scintilla showed the drop caret: moved when it is
    // dragged within the edit area without Ctrl, else copied.
    const bool fromHere = event->source() == this || event->source() == viewport();
    const bool moving = fromHere && !(event->modifiers() & Qt::ControlModifier);
    if (moving) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    const QByteArray dropped = data->text().toUtf8();
    const std::string utf8 = DecodeAnsi(EncodeAnsi(std::string_view(
        dropped.constData(), static_cast<std::size_t>(dropped.size()))));
    const QPoint at = event->position().toPoint();
    DropText(utf8, Call(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(at.x()), at.y()),
             moving);
    QDragLeaveEvent leave;
    QsciScintilla::dragLeaveEvent(&leave);  // hides the drop caret
}

void EditArea::DropText(const std::string& utf8, Pos target, bool moving) {
    const Pos start = Call(SCI_GETSELECTIONSTART);
    const Pos end = Call(SCI_GETSELECTIONEND);
    if (moving && target >= start && target <= end) return;  // dropped onto itself
    BeginEdit();
    Call(SCI_BEGINUNDOACTION);
    Pos insertAt = target;
    if (moving) {
        Call(SCI_DELETERANGE, static_cast<unsigned long>(start), end - start);
        if (insertAt > end) insertAt -= end - start;
    }
    SendScintilla(SCI_INSERTTEXT, static_cast<uintptr_t>(insertAt), utf8.c_str());
    Call(SCI_SETSEL, static_cast<unsigned long>(insertAt), insertAt + TextLength(utf8));
    Call(SCI_ENDUNDOACTION);
}

}  // namespace scribbet
