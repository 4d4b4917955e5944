/*
 * Default forms of Document's piecewise operations, built on its whole-text calls. A load or
 * replacement gathers its UTF-8 pieces in one string; EndLoad or EndReplace encodes it once to
 * document bytes and hands it to ResetText or SetText. ReadText gives the whole text as a single
 * piece, and FindAndSelectText searches the whole text.
 */
#include "core/document.h"

#include "core/code_page.h"

namespace scribbet {
namespace {

// Gathers the pieces, to become the text in one ResetText.
class GatheredLoad final : public TextLoad {
public:
    // Always true: no size check is made here.
    bool Append(std::string_view utf8) override {
        m_utf8.append(utf8);
        return true;
    }
    std::string m_utf8;
};

}  // namespace

std::shared_ptr<TextLoad> Document::BeginLoad(Pos) { return std::make_shared<GatheredLoad>(); }

void Document::EndLoad(const std::shared_ptr<TextLoad>& load) {
    // A load of any other kind gives an empty text.
    const auto* gathered = dynamic_cast<const GatheredLoad*>(load.get());
    ResetText(gathered ? EncodeAnsi(gathered->m_utf8) : AnsiText());
}

void Document::EndReplace(const std::shared_ptr<TextLoad>& replacement) {
    if (replacement == nullptr) {
        // Setting the unchanged text records no undo step and keeps the modified flag, but still
        // sets the selection to 0/0 and returns the view to the first line, as a null replacement
        // requires.
        SetText(GetText());
        return;
    }
    const auto* gathered = dynamic_cast<const GatheredLoad*>(replacement.get());
    SetText(gathered ? EncodeAnsi(gathered->m_utf8) : AnsiText());
}

namespace {

// The whole text as one piece.
class WholeTextReader final : public TextReader {
public:
    explicit WholeTextReader(AnsiText text) : m_text(std::move(text)) {}
    bool Next(AnsiText& piece) override {
        if (m_done) return false;
        m_done = true;
        // Moved out, so the reader keeps no copy once its one piece is handed over.
        piece = std::move(m_text);
        return true;
    }
    double Fraction() const override { return m_done ? 1.0 : 0.0; }

private:
    AnsiText m_text;
    bool m_done = false;
};

}  // namespace

std::unique_ptr<TextReader> Document::ReadText() const {
    return std::make_unique<WholeTextReader>(GetText());
}

bool Document::FindAndSelectText(const AnsiText& sought, bool forward, bool ignoreCase) {
    const AnsiText text = GetText();
    const Selection selection = GetSelection();
    // FindText counts from 1: the byte after the selection is its end + 1.
    const Pos found = forward
                          ? FindText(text, sought, selection.start + selection.length + 1, ignoreCase)
                          : FindTextReverse(text, sought, selection.start + 1, ignoreCase);
    if (found == -1) return false;
    // FindText's result is 1-based: a match reported at 5 selects from byte 4, as long as the
    // sought bytes.
    SetSelection(found - 1, TextLength(sought));
    return true;
}

}  // namespace scribbet
