/*
 * Tests EditArea, a Scintilla-based editor whose document is multibyte GBK bytes (AnsiText) while
 * Scintilla works in UTF-8, together with the font dialog and the Qt clipboard wrapper. The shared
 * DocumentContract suite runs twice: once on a plain edit area, and once with piece sizes that
 * push every whole-text change through the large-text path. The EditAreaTest fixture shows a real
 * widget and drives it with key clicks, input-method commits, raw Scintilla messages, synthetic
 * drag-and-drop and context-menu events, and screen grabs. Expected offsets are in document bytes
 * and are checked against the UTF-8 positions Scintilla reports. The font dialog tests answer the
 * modal dialog from inside its own event loop through WindowScript, then compare the FontChoice it
 * returns.
 */
#include "platform/edit_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <string>

#include "core/document_contract.h"
#include "core/memory_document.h"
#include "platform/font_dialog.h"
#include "platform/qt_clipboard.h"
#include "real_input.h"

namespace scribbet {
namespace {

using Sci = QsciScintillaBase;

// 中 D6 D0, 文 CE C4
const AnsiText kZhong = "\xD6\xD0";
const AnsiText kWen = "\xCE\xC4";

// The clipboard is static so the pointer stored in the returned DocumentUnderTest outlives this
// call; every document made here shares it, so it is emptied first to keep text from an earlier
// contract test from leaking into the next one.
DocumentUnderTest MakeEditArea() {
    static QtClipboard clipboard;
    clipboard.SetText("");
    return DocumentUnderTest{std::make_unique<EditArea>(), &clipboard};
}

// Every text counts as large and is read in pieces of 3 bytes: whole-text
// changes go through a document of their own, kept for undo.
DocumentUnderTest MakeLargeEditArea() {
    DocumentUnderTest underTest = MakeEditArea();
    // The first argument is the size from which a text counts as large (0 makes every text large)
    // and the second is the piece size; the cast reaches EditArea's own setter through the stored
    // document.
    static_cast<EditArea&>(*underTest.document).SetPieceSizes(0, 3);
    return underTest;
}

// Each factory is one parameter, so every DocumentContract test runs against both the ordinary and
// the forced-large configuration.
INSTANTIATE_TEST_SUITE_P(EditArea, DocumentContract, ::testing::Values(MakeEditArea, MakeLargeEditArea));

// Scintilla's colours are 0xBBGGRR.
long ScintillaColor(std::uint32_t rgb) {
    // Swaps the outer bytes and keeps the middle one; for example 0x123456 becomes 0x563412 and
    // 0x0000FF becomes 0xFF0000.
    return static_cast<long>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

class EditAreaTest : public ::testing::Test {
protected:
    // The widget is shown and exposed before each test, so scroll bar visibility, painting and
    // viewport grabs reflect a real layout; a failed ASSERT here stops the test before any check
    // runs.
    void SetUp() override {
        m_edit.resize(480, 320);
        m_edit.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_edit));
    }

    // wParam and lParam default to zero, so getters such as SCI_GETLENGTH can be sent with the
    // message alone.
    long Call(unsigned int message, unsigned long wParam = 0, long lParam = 0) {
        return m_edit.SendScintilla(message, wParam, lParam);
    }

    std::string StyleFont(int style) {
        // Zero-filled so that the name Scintilla copies in is NUL-terminated and can be returned
        // as a std::string.
        char name[256] = {};
        m_edit.SendScintilla(Sci::SCI_STYLEGETFONT, static_cast<unsigned long>(style),
                             static_cast<void*>(name));
        return name;
    }

    // Whether a strike-through indicator covers UTF-8 position `position`.
    bool StruckOut(Pos position) {
        // SCI_INDICATORALLONFOR returns a bit mask of the indicators present at the position; all
        // 32 bits are checked for one drawn as INDIC_STRIKE, so the result does not depend on
        // which indicator number the edit area uses.
        const long on = Call(Sci::SCI_INDICATORALLONFOR, static_cast<unsigned long>(position));
        for (int indicator = 0; indicator < 32; ++indicator) {
            if ((on & (1L << indicator)) &&
                Call(Sci::SCI_INDICGETSTYLE, static_cast<unsigned long>(indicator)) ==
                    Sci::INDIC_STRIKE) {
                return true;
            }
        }
        return false;
    }

    // Plays keys as the user presses them: '\n' Enter, '\b' Backspace,
    // '\x7f' Delete, '<' Ctrl+Z, '#' Alt+Backspace, '>' Ctrl+Y; any other
    // character is typed.
    void Press(const std::string& keys) {
        // Each character becomes one key event, so '<', '#' and '>' can never be typed literally
        // through this helper; any other character goes through normal key handling.
        for (const char key : keys) {
            switch (key) {
                case '\n': QTest::keyClick(&m_edit, Qt::Key_Return); break;
                case '\b': QTest::keyClick(&m_edit, Qt::Key_Backspace); break;
                case '\x7f': QTest::keyClick(&m_edit, Qt::Key_Delete); break;
                case '<': QTest::keyClick(&m_edit, Qt::Key_Z, Qt::ControlModifier); break;
                case '#': QTest::keyClick(&m_edit, Qt::Key_Backspace, Qt::AltModifier); break;
                case '>': QTest::keyClick(&m_edit, Qt::Key_Y, Qt::ControlModifier); break;
                default: QTest::keyClicks(&m_edit, QString(QLatin1Char(key))); break;
            }
        }
    }

    // A commit-only input-method event, with no preedit text, as sent when composition finishes;
    // this reaches the non-Latin input path that key clicks cannot.
    void TypeByInputMethod(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(&m_edit, &event);
    }

    EditArea m_edit;
};

// Selections are in document bytes; the expected text and selection describe the state after the
// keys are played on the given text and selection.
struct TypingCase {
    const char* name;
    AnsiText text;
    Selection selection;
    std::string keys;
    AnsiText expectedText;
    Selection expectedSelection;
};

TEST_F(EditAreaTest, KeysEditTheDocumentBytes) {
    // Traces: with "a" followed by the two bytes of one Chinese character and then "b", selection
    // {1, 2} covers exactly that character, so typing x leaves "axb" with the caret at byte 2.
    // With "a\rb\nc" and the caret at 3, Enter inserts CR LF before the lone LF, giving the caret
    // 5, and neither lone line end is rewritten.
    const TypingCase cases[] = {
        {"letters at the caret", "", {0, 0}, "ab", "ab", {2, 0}},
        {"Enter types CR LF", "ab", {1, 0}, "\n", "a\r\nb", {3, 0}},
        {"lone line ends stay beside a typed one", "a\rb\nc", {3, 0}, "\n", "a\rb\r\n\nc", {5, 0}},
        {"typing replaces the selection", "a" + kZhong + "b", {1, 2}, "x", "axb", {2, 0}},
        {"Backspace deletes a whole character", "a" + kZhong + "b", {3, 0}, "\b", "ab", {1, 0}},
        {"Delete deletes a whole character", "a" + kZhong + "b", {1, 0}, "\x7f", "ab", {1, 0}},
        {"Backspace deletes a whole CR LF", "a\r\nb", {3, 0}, "\b", "ab", {1, 0}},
    };
    for (const TypingCase& c : cases) {
        m_edit.ResetText(c.text);
        m_edit.SetSelection(c.selection.start, c.selection.length);
        Press(c.keys);
        EXPECT_EQ(m_edit.GetText(), c.expectedText) << c.name;
        EXPECT_EQ(m_edit.GetSelection(), c.expectedSelection) << c.name;
        EXPECT_TRUE(m_edit.IsModified()) << c.name;
        EXPECT_TRUE(m_edit.CanUndo()) << c.name;
    }
}

// The committed Unicode text lands as four GBK bytes after "a", so the caret ends at 1 + 4 = 5; a
// single Undo removes both characters, showing that the commit is one step.
TEST_F(EditAreaTest, ChineseFromTheInputMethodGoesInAsGbk) {
    m_edit.ResetText("ab");
    m_edit.SetSelection(1, 0);
    TypeByInputMethod(QStringLiteral("中文"));
    EXPECT_EQ(m_edit.GetText(), "a" + kZhong + kWen + "b");
    EXPECT_EQ(m_edit.GetSelection(), (Selection{5, 0}));
    EXPECT_TRUE(m_edit.IsModified());
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), "ab");
}

struct UndoCase {
    const char* name;
    std::string keys;
    AnsiText expected;
};

// The undo is one step that toggles: each Ctrl+Z swaps between the text before and after the last
// step, so a second press redoes. Enter stays inside the typing step, while Backspace starts a new
// one. Trace "abc<<d<": undo gives "", redo gives "abc", typing d gives "abcd", and undo returns
// to "abc".
TEST_F(EditAreaTest, UndoOfTypingHoldsOneStep) {
    const UndoCase cases[] = {
        {"Ctrl+Z undoes the typing", "abc<", ""},
        {"a second Ctrl+Z redoes it", "abc<<", "abc"},
        {"a third undoes it again", "abc<<<", ""},
        {"Alt+Backspace undoes as Ctrl+Z does", "abc#", ""},
        {"typed line breaks belong to the typing", "ab\ncd<", ""},
        {"typing after an undo is its own step", "abc<d<", ""},
        {"typing after a redo is its own step", "abc<<d<", "abc"},
        {"deleting is a step of its own", "abc\b<", "abc"},
        {"Ctrl+Y redoes nothing", "abc<>", ""},
    };
    for (const UndoCase& c : cases) {
        m_edit.ResetText("");
        Press(c.keys);
        EXPECT_EQ(m_edit.GetText(), c.expected) << c.name;
        // Even when the text is back to empty, the flag is set, because an undo counts as a
        // change.
        EXPECT_TRUE(m_edit.IsModified()) << c.name;
    }
}

// Clearing the flag after typing does not stop the undo step: Undo restores "x" and sets the flag
// again, and CanUndo stays true because the next Undo would redo.
TEST_F(EditAreaTest, UndoMarksTheDocumentAndKeepsWorkingAfterSetModified) {
    m_edit.ResetText("x");
    Press("y");
    m_edit.SetModified(false);
    EXPECT_FALSE(m_edit.IsModified());
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), "x");
    EXPECT_TRUE(m_edit.IsModified());
    EXPECT_TRUE(m_edit.CanUndo());  // the redo of the step is the next Undo
    m_edit.SetModified(false);
    m_edit.SetModified(true);
    EXPECT_TRUE(m_edit.IsModified());
}

TEST_F(EditAreaTest, WordWrapKeepsTextSelectionFlagAndUndo) {
    AnsiText line;
    // Each repetition is 5 bytes (two for the character, "ab", and a space), so each of the two
    // lines is 1000 bytes, enough to wrap at 480 pixels.
    for (int i = 0; i < 200; ++i) line += kZhong + "ab ";
    const AnsiText text = line + "\r\n" + line;
    m_edit.ResetText(text);
    m_edit.SetSelection(6, 4);
    m_edit.ReplaceSelection(kWen);
    const AnsiText edited = m_edit.GetText();
    const Selection selection{3, 5};
    m_edit.SetSelection(selection.start, selection.length);
    // Wrap is switched on and off twice. processEvents lets the layout settle before scroll bar
    // visibility is read, and the horizontal bar is expected only while wrap is off; the text,
    // selection, flag and undo must survive every switch.
    for (const bool on : {true, false, true, false}) {
        m_edit.SetWordWrap(on);
        QApplication::processEvents();
        EXPECT_EQ(m_edit.WordWrap(), on);
        EXPECT_EQ(Call(Sci::SCI_GETWRAPMODE), on ? Sci::SC_WRAP_WORD : Sci::SC_WRAP_NONE);
        EXPECT_EQ(m_edit.horizontalScrollBar()->isVisible(), !on) << on;
        EXPECT_EQ(m_edit.GetText(), edited) << on;
        EXPECT_EQ(m_edit.GetSelection(), selection) << on;
        EXPECT_TRUE(m_edit.IsModified()) << on;
        EXPECT_TRUE(m_edit.CanUndo()) << on;
    }
    // With the flag cleared, a wrap change must not set it again, and the earlier replacement
    // stays the step that Undo reverts.
    m_edit.SetModified(false);
    m_edit.SetWordWrap(true);
    EXPECT_FALSE(m_edit.IsModified());
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), text);
}

// Defaults: blue text on yellow at 9 points, with no margins, no wrap and CR LF line ends, which
// agrees with Enter typing CR LF. The family may be any of three names, depending on which face
// the machine resolves. Colours are given as 0xRRGGBB and compared through ScintillaColor, for
// both style 0 and STYLE_DEFAULT.
TEST_F(EditAreaTest, StartsBlueOnYellowInAChineseFontWithoutMargins) {
    const FontChoice font = m_edit.TextFont();
    EXPECT_EQ(font, EditArea::DefaultFont());
    EXPECT_EQ(font.pointSize, 9);
    EXPECT_EQ(font.color, 0x0000FFu);
    EXPECT_FALSE(font.bold || font.italic || font.underline || font.strikeout);
    EXPECT_TRUE(font.family == "宋体" || font.family == "SimSun" ||
                font.family == "WenQuanYi Micro Hei")
        << font.family;
    for (const int style : {0, static_cast<int>(Sci::STYLE_DEFAULT)}) {
        EXPECT_EQ(Call(Sci::SCI_STYLEGETFORE, style), ScintillaColor(0x0000FF)) << style;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETBACK, style), ScintillaColor(0xFFFF00)) << style;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETSIZE, style), 9) << style;
    }
    for (unsigned long margin = 0; margin < 5; ++margin) {
        EXPECT_EQ(Call(Sci::SCI_GETMARGINWIDTHN, margin), 0) << margin;
    }
    EXPECT_FALSE(m_edit.WordWrap());
    EXPECT_EQ(Call(Sci::SCI_GETWRAPMODE), Sci::SC_WRAP_NONE);
    EXPECT_EQ(Call(Sci::SCI_GETEOLMODE), Sci::SC_EOL_CRLF);
    EXPECT_TRUE(m_edit.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(m_edit.verticalScrollBar()->isVisible());

    // What is painted: the paper below the text is yellow, and a line of
    // Chinese puts blue pixels on it.
    m_edit.ResetText(kZhong + kWen + kZhong + kWen);
    // The pixel 5 pixels in from the bottom-right corner lies below the single line of text, so it
    // shows the bare paper colour.
    const QImage picture = m_edit.viewport()->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() - 5, picture.height() - 5), QColor(255, 255, 0));
    int blue = 0;
    // Strongly blue pixels are counted in the first 80 pixels across the height of the first line;
    // more than 20 shows that the glyphs were painted in the text colour.
    const int lineHeight = static_cast<int>(Call(Sci::SCI_TEXTHEIGHT, 0));
    for (int y = 0; y < lineHeight; ++y) {
        for (int x = 0; x < 80; ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            if (pixel.blue() > 200 && pixel.red() < 100 && pixel.green() < 100) ++blue;
        }
    }
    EXPECT_GT(blue, 20);
}

// Fields in the order family, size, bold, italic, underline, strikeout, colour. The third family
// is a Chinese face name, so it exercises non-ASCII names.
TEST_F(EditAreaTest, TextFontSetsFaceSizeStylesAndColour) {
    const FontChoice fonts[] = {
        {"WenQuanYi Micro Hei", 14, true, true, true, true, 0x123456},
        {"DejaVu Sans", 11, false, true, false, false, 0xFF0000},
        {"文泉驿微米黑", 10, true, false, true, false, 0x00FF00},
    };
    m_edit.ResetText("ab" + kZhong);
    for (const FontChoice& font : fonts) {
        m_edit.SetTextFont(font);
        EXPECT_EQ(m_edit.TextFont(), font) << font.family;
        // Strike-out is not a style attribute in Scintilla, so it is checked through indicators.
        // In the UTF-8 text of "ab" plus one Chinese character, position 0 is 'a' and position 3
        // lies inside the character, so both ends of the text are checked; the background stays
        // yellow and a font change never sets the modified flag.
        EXPECT_EQ(Call(Sci::SCI_STYLEGETSIZE, 0), font.pointSize) << font.family;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETBOLD, 0) != 0, font.bold) << font.family;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETITALIC, 0) != 0, font.italic) << font.family;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETUNDERLINE, 0) != 0, font.underline) << font.family;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETFORE, 0), ScintillaColor(font.color)) << font.family;
        EXPECT_EQ(Call(Sci::SCI_STYLEGETBACK, 0), ScintillaColor(0xFFFF00)) << font.family;
        EXPECT_EQ(StruckOut(0), font.strikeout) << font.family;
        EXPECT_EQ(StruckOut(3), font.strikeout) << font.family;
        EXPECT_FALSE(m_edit.IsModified()) << font.family;
    }
    // Faces of this machine are used as they are named.
    m_edit.SetTextFont(fonts[0]);
    EXPECT_EQ(StyleFont(0), "WenQuanYi Micro Hei");
}

// Strike-out must cover text inserted at the very start, appended at the end, and brought in by
// SetText. After x, "ab" and the appended character (3 UTF-8 bytes), UTF-8 positions 0 to 5 are
// all text; after SetText, the character takes positions 0 to 2 and 'z' is at 4.
TEST_F(EditAreaTest, StruckOutTextStaysStruckOutWhereverTextIsAdded) {
    FontChoice font = m_edit.TextFont();
    font.strikeout = true;
    m_edit.SetTextFont(font);
    m_edit.ResetText("ab");
    EXPECT_TRUE(StruckOut(0));
    m_edit.SetSelection(0, 0);
    Press("x");  // at the very start, where no struck text precedes it
    m_edit.AppendText(kZhong);
    for (Pos position = 0; position < 6; ++position) {
        EXPECT_TRUE(StruckOut(position)) << position;
    }
    m_edit.SetText(kWen + "yz");
    EXPECT_TRUE(StruckOut(0));
    EXPECT_TRUE(StruckOut(4));
    font.strikeout = false;
    m_edit.SetTextFont(font);
    EXPECT_FALSE(StruckOut(0));
    EXPECT_FALSE(StruckOut(4));
}

// a | 中 D6 D0 | 81 7F, a pair that is no character | 𠀀 95 32 82 36, a
// four-byte code | b | 80, a lone lead byte at the end. In UTF-8 these
// take 1, 3, 4, 4, 1 and 4 bytes.
const AnsiText kMixed = "a\xD6\xD0\x81\x7F\x95\x32\x82\x36" "b\x80";

// start and length are the bytes requested; expected is what GetSelection reports after the
// selection is snapped to characters; utf8Start and utf8End are where Scintilla put it.
struct ConversionCase {
    Pos start;
    Pos length;
    Selection expected;
    Pos utf8Start;
    Pos utf8End;
};

TEST_F(EditAreaTest, SelectionsConvertBetweenBytesAndCharacters) {
    m_edit.ResetText(kMixed);
    // 1 + 3 + 4 + 4 + 1 + 4 = 17 UTF-8 bytes for 11 document bytes.
    ASSERT_EQ(Call(Sci::SCI_GETLENGTH), 17);
    // Rules shown by the cases: a start inside a character moves back to the character's start,
    // and so does an end; both are clamped to the byte length, 11. Trace {4, 5}: the start 4 lies
    // in the pair at 3 and 4, so it becomes 3; the end 9 lies in the four-byte code at 5 to 8, so
    // it becomes 5; the result is {3, 2}. Trace {9, 5}: the end 14 is clamped to 11, giving {9,
    // 2}.
    const ConversionCase cases[] = {
        {0, 11, {0, 11}, 0, 17},  // everything
        {1, 2, {1, 2}, 1, 4},     // 中
        {2, 0, {1, 0}, 1, 1},     // inside 中
        {3, 2, {3, 2}, 4, 8},     // the undecodable pair
        {4, 5, {3, 2}, 4, 8},     // from inside the pair to inside the four-byte code
        {5, 4, {5, 4}, 8, 12},    // the four-byte code
        {6, 1, {5, 0}, 8, 8},     // inside it
        {9, 5, {9, 2}, 12, 17},   // b and the lone lead byte, cut at the end
        {10, 1, {10, 1}, 13, 17}, // the lone lead byte
        {12, 3, {11, 0}, 17, 17}, // past the end
    };
    for (const ConversionCase& c : cases) {
        m_edit.SetSelection(c.start, c.length);
        EXPECT_EQ(m_edit.GetSelection(), c.expected) << c.start << "+" << c.length;
        EXPECT_EQ(Call(Sci::SCI_GETSELECTIONSTART), c.utf8Start) << c.start << "+" << c.length;
        EXPECT_EQ(Call(Sci::SCI_GETSELECTIONEND), c.utf8End) << c.start << "+" << c.length;
    }
    // The four-byte code is one character, U+20000, in the selected QString, and selecting leaves
    // the undecodable bytes of the document unchanged.
    m_edit.SetSelection(5, 4);
    EXPECT_EQ(m_edit.selectedText(), QString::fromUcs4(U"\U00020000"));
    EXPECT_EQ(m_edit.GetText(), kMixed);

    // A selection the user makes is reported in bytes.
    Call(Sci::SCI_SETSEL, 4, 13);
    EXPECT_EQ(m_edit.GetSelection(), (Selection{3, 7}));
}

TEST_F(EditAreaTest, SelectionsAgreeWithTheMemoryDocumentOverALongText) {
    // Long enough to span several pieces of the conversion walk, with lines
    // of Chinese and ASCII so that offsets land on lead and trail bytes.
    AnsiText text;
    // Line n holds n mod 23 units, each either "x" or the 4 bytes of two Chinese characters, so
    // line lengths and byte alignments vary along the 300000 bytes.
    for (int line = 0; text.size() < 300000; ++line) {
        for (int i = 0; i < line % 23; ++i) text += (i % 3 == 0) ? AnsiText("x") : kZhong + kWen;
        text += "\r\n";
    }
    MemoryClipboard clipboard;
    MemoryDocument reference(clipboard);
    reference.ResetText(text);
    m_edit.ResetText(text);
    const Pos size = TextLength(text);
    // MemoryDocument serves as the reference for snapping. Starts advance by the odd stride 4099,
    // so they fall on lead bytes, trail bytes and line ends, and they run 10 bytes past the end to
    // cover clamping. Lengths 0, 1 and 70001 cover an empty selection, a single byte, and a span
    // crossing many pieces.
    for (Pos start = 0; start < size + 10; start += 4099) {
        for (const Pos length : {Pos{0}, Pos{1}, Pos{70001}}) {
            reference.SetSelection(start, length);
            m_edit.SetSelection(start, length);
            EXPECT_EQ(m_edit.GetSelection(), reference.GetSelection()) << start << "+" << length;
        }
    }
}

TEST(EditAreaFocus, SelectionStaysVisibleWhenTheFocusIsElsewhere) {
    QWidget window;
    // The layout and both widgets are parented to the stack window, so they are deleted with it.
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new EditArea;
    auto* other = new QLineEdit;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.resize(400, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->ResetText(kZhong + kWen + kZhong + kWen);
    edit->SetSelection(0, 4);
    // Counts the pixels of the first line painted in the selection colour.
    const auto selectedPixels = [edit] {
        const QImage picture = edit->viewport()->grab().toImage();
        const QColor highlight = edit->palette().color(QPalette::Highlight);
        const int lineHeight = static_cast<int>(edit->SendScintilla(Sci::SCI_TEXTHEIGHT, 0UL));
        int count = 0;
        for (int y = 0; y < lineHeight; ++y) {
            for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == highlight;
        }
        return count;
    };
    edit->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(edit->hasFocus());
    const int focused = selectedPixels();
    EXPECT_GT(focused, 50);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(edit->hasFocus());
    // At least 90 % of the focused count must remain after the focus moves (200 pixels would
    // require more than 180), which allows for the caret alone disappearing.
    EXPECT_GT(selectedPixels(), focused * 9 / 10);  // only the caret is gone
}

struct ViewCase {
    const char* name;
    std::function<void(EditArea&)> change;
};

TEST_F(EditAreaTest, WholeTextChangesReturnToTheFirstLine) {
    AnsiText text;
    // 500 lines of 300 characters, so putting the caret at the end and setting an x offset of 200
    // scrolls the view both down and right.
    for (int i = 0; i < 500; ++i) text += AnsiText(300, 'w') + "\r\n";
    const ViewCase cases[] = {
        {"ResetText", [&](EditArea& e) { e.ResetText(text + "x"); }},
        {"SetText", [&](EditArea& e) { e.SetText(text + "y"); }},
        {"SetText of the same text", [&](EditArea& e) { e.SetText(text); }},
    };
    // Each whole-text change, including SetText with an identical text, must scroll back to the
    // first line and column 0 and put an empty selection at 0.
    for (const ViewCase& c : cases) {
        m_edit.ResetText(text);
        m_edit.SetSelection(TextLength(text), 0);
        Call(Sci::SCI_SETXOFFSET, 200);
        ASSERT_GT(Call(Sci::SCI_GETFIRSTVISIBLELINE), 0) << c.name;
        c.change(m_edit);
        EXPECT_EQ(Call(Sci::SCI_GETFIRSTVISIBLELINE), 0) << c.name;
        EXPECT_EQ(Call(Sci::SCI_GETXOFFSET), 0) << c.name;
        EXPECT_EQ(m_edit.GetSelection(), (Selection{0, 0})) << c.name;
    }
}

// A large text's whole-text change swaps documents instead of going through
// Scintilla's undo history: the text, flag, caret and view after the change,
// after Undo, after the second Undo and after typing are those of a small text.
TEST_F(EditAreaTest, LargeWholeTextChangeAndItsUndoLeaveWhatASmallOneLeaves) {
    AnsiText before;
    AnsiText after;
    // before is 400 lines of 200 'w' followed by one Chinese character; after is 400 short lines;
    // both are large enough for a scrolled view to matter.
    for (int i = 0; i < 400; ++i) {
        before += AnsiText(200, 'w') + kZhong + "\r\n";
        after += kWen + "\r\n";
    }
    struct Seen {
        AnsiText text;
        bool modified;
        long anchor, caret, firstLine, xOffset;
        bool canUndo;
        bool operator==(const Seen& o) const {
            return text == o.text && modified == o.modified && anchor == o.anchor && caret == o.caret &&
                   firstLine == o.firstLine && xOffset == o.xOffset && canUndo == o.canUndo;
        }
    };
    const auto seen = [&] {
        return Seen{m_edit.GetText(),
                    m_edit.IsModified(),
                    Call(Sci::SCI_GETANCHOR),
                    Call(Sci::SCI_GETCURRENTPOS),
                    Call(Sci::SCI_GETFIRSTVISIBLELINE),
                    Call(Sci::SCI_GETXOFFSET),
                    m_edit.CanUndo()};
    };
    // largeFrom is the size from which a text counts as large: Pos{1} << 40 keeps this text small
    // and 0 makes it large, with a piece size of 7. The sequence is change, undo, redo, undo, then
    // typing "zz" at UTF-8 10 followed by two undos, recording everything Seen after each step.
    const auto play = [&](Pos largeFrom) {
        m_edit.SetPieceSizes(largeFrom, 7);
        std::vector<Seen> steps;
        m_edit.ResetText(before);
        m_edit.SetSelection(5000, 3);
        Call(Sci::SCI_SETXOFFSET, 100);
        m_edit.SetText(after);
        steps.push_back(seen());
        Press("<");
        steps.push_back(seen());
        Press("<");
        steps.push_back(seen());
        Press("<");
        steps.push_back(seen());
        // Typing after the change is the one step now.
        Call(Sci::SCI_GOTOPOS, 10);
        Press("zz");
        steps.push_back(seen());
        Press("<");
        steps.push_back(seen());
        Press("<");
        steps.push_back(seen());
        return steps;
    };
    const std::vector<Seen> small = play(Pos{1} << 40);
    const std::vector<Seen> large = play(0);
    ASSERT_EQ(small.size(), large.size());
    // The small run shows that the first step yields after and the first undo restores before, so
    // matching it step by step proves the large path behaves the same.
    EXPECT_EQ(small[0].text, after);
    EXPECT_EQ(small[1].text, before);
    for (std::size_t step = 0; step < small.size(); ++step) {
        const Seen& s = small[step];
        const Seen& l = large[step];
        EXPECT_TRUE(s.text == l.text) << "step " << step;
        EXPECT_EQ(s.modified, l.modified) << "step " << step;
        EXPECT_EQ(s.anchor, l.anchor) << "step " << step;
        EXPECT_EQ(s.caret, l.caret) << "step " << step;
        EXPECT_EQ(s.firstLine, l.firstLine) << "step " << step;
        EXPECT_EQ(s.xOffset, l.xOffset) << "step " << step;
        EXPECT_EQ(s.canUndo, l.canUndo) << "step " << step;
    }
}

TEST_F(EditAreaTest, AppendTextScrollsTheCaretIntoView) {
    AnsiText text;
    for (int i = 0; i < 500; ++i) text += "line\r\n";
    m_edit.ResetText(text);
    m_edit.AppendText("end");
    const long caretLine = Call(Sci::SCI_LINEFROMPOSITION, Call(Sci::SCI_GETCURRENTPOS));
    const long first = Call(Sci::SCI_GETFIRSTVISIBLELINE);
    EXPECT_EQ(caretLine, 500);
    EXPECT_GE(caretLine, first);
    EXPECT_LT(caretLine, first + Call(Sci::SCI_LINESONSCREEN));
}

TEST_F(EditAreaTest, PastedTextKeepsItsLineEnds) {
    // The four routes a paste can take, which all must insert the clipboard bytes unchanged.
    const ViewCase ways[] = {
        {"Paste", [](EditArea& e) { e.Paste(); }},
        {"QScintilla's paste", [](EditArea& e) { e.paste(); }},
        {"Ctrl+V", [](EditArea& e) { QTest::keyClick(&e, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](EditArea& e) { QTest::keyClick(&e, Qt::Key_Insert, Qt::ShiftModifier); }},
    };
    QtClipboard clipboard;
    for (const ViewCase& way : ways) {
        // Lone CR, lone LF and CR LF must all survive; after "a" the 7 bytes of line breaks and
        // digits plus 2 for the character leave the caret at 1 + 7 + 2 = 10, and one Undo removes
        // the whole paste.
        clipboard.SetText("1\r2\n3\r\n" + kZhong);
        m_edit.ResetText("ab");
        m_edit.SetSelection(1, 0);
        way.change(m_edit);
        EXPECT_EQ(m_edit.GetText(), "a1\r2\n3\r\n" + kZhong + "b") << way.name;
        EXPECT_EQ(m_edit.GetSelection(), (Selection{10, 0})) << way.name;
        m_edit.Undo();
        EXPECT_EQ(m_edit.GetText(), "ab") << way.name;
    }
}

// SetText converts the bytes to Unicode for the system clipboard and GetText converts back; kMixed
// survives the round trip even with its undecodable pair and lone lead byte. Text set directly on
// the system clipboard comes back as GBK, and an empty clipboard reads as "".
TEST_F(EditAreaTest, ClipboardHoldsTheDocumentBytes) {
    QtClipboard clipboard;
    clipboard.SetText(kMixed);
    EXPECT_EQ(QGuiApplication::clipboard()->text().left(2), QStringLiteral("a中"));
    EXPECT_EQ(clipboard.GetText(), kMixed);
    QGuiApplication::clipboard()->setText(QStringLiteral("中文\n"));
    EXPECT_EQ(clipboard.GetText(), kZhong + kWen + "\n");
    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(clipboard.GetText(), "");
}

// Of the three URLs only the two local files are reported, in order and as paths with the
// non-ASCII name and space kept; the http URL is skipped. The plain text in the same payload is
// not inserted, and the document stays unmodified.
TEST_F(EditAreaTest, DroppedFilesAreReportedNotInserted) {
    m_edit.ResetText("keep");
    QSignalSpy dropped(&m_edit, &EditArea::filesDropped);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/第一.txt")),
                  QUrl(QStringLiteral("https://example.com/x.txt")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/b c.txt"))});
    data.setText(QStringLiteral("file:///tmp/b c.txt"));
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &drop);
    ASSERT_EQ(dropped.count(), 1);
    EXPECT_EQ(dropped.at(0).at(0).toStringList(),
              (QStringList{QStringLiteral("/tmp/第一.txt"), QStringLiteral("/tmp/b c.txt")}));
    EXPECT_EQ(m_edit.GetText(), "keep");
    EXPECT_FALSE(m_edit.IsModified());
}

// A drop with text only is inserted with its lone CR and LF kept and left selected: 2 + 1 + 2 + 1
// = 6 bytes from 0. filesDropped is not emitted, and one Undo removes the insertion.
TEST_F(EditAreaTest, DroppedTextIsInsertedWithItsLineEnds) {
    m_edit.ResetText("");
    QSignalSpy dropped(&m_edit, &EditArea::filesDropped);
    QMimeData data;
    data.setText(QStringLiteral("中\r文\n"));
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_edit.viewport(), &drop);
    EXPECT_EQ(dropped.count(), 0);
    EXPECT_EQ(m_edit.GetText(), kZhong + "\r" + kWen + "\n");
    EXPECT_EQ(m_edit.GetSelection(), (Selection{0, 6}));
    EXPECT_TRUE(m_edit.IsModified());
    m_edit.Undo();
    EXPECT_EQ(m_edit.GetText(), "");
}

TEST_F(EditAreaTest, ContextMenuRunsTheDocumentsEditCommands) {
    m_edit.ResetText("ab");
    // Typing "c" creates an undo step for the menu's undo item to revert.
    Press("c");
    QStringList captions;
    // The popup runs its own event loop, so the WindowScript callback inspects it from inside that
    // loop: it records each non-separator caption and clicks the item whose caption matches the
    // first entry expected.
    WindowScript script(WindowScript::Popup, {[&captions](QWidget& popup) {
        QAction* undo = nullptr;
        for (QAction* action : popup.actions()) {
            if (action->isSeparator()) continue;
            captions << action->text();
            if (action->text() == QStringLiteral("撤消(&U)")) undo = action;
        }
        ASSERT_NE(undo, nullptr);
        ClickMenuItem(popup, undo);
    }});
    // What the window system sends for a click of the right button.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            m_edit.viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_edit.viewport(), &event);
    // Exactly one popup was answered and none was left open.
    EXPECT_EQ(script.Answered(), 1u);
    EXPECT_FALSE(script.Stuck());
    EXPECT_EQ(captions, (QStringList{QStringLiteral("撤消(&U)"), QStringLiteral("剪切(&T)"),
                                     QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"),
                                     QStringLiteral("删除(&D)"), QStringLiteral("全选(&A)")}));
    EXPECT_EQ(m_edit.GetText(), "ab");  // the one-step undo, not Scintilla's
}

template <typename T>
T* Field(QWidget* dialog, const char* name) {
    // Finds the child by object name; a missing one fails the test but returns null, so the caller
    // still has to survive the null.
    T* field = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(field, nullptr) << name;
    return field;
}

QPushButton* ButtonWithText(QWidget* dialog, const char* text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Matches the button's whole visible text, which is decoded from UTF-8 so the Chinese
        // captions compare correctly.
        if (button->text() == QString::fromUtf8(text)) return button;
    }
    ADD_FAILURE() << text;
    return nullptr;
}

// Clicks the dialog's button; a dialog still open after it fails the test
// and is closed, so that a broken button cannot hang the run.
void Click(QWidget* dialog, const char* text) {
    if (QPushButton* button = ButtonWithText(dialog, text)) MouseClick(*button);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog stayed open after " << text;
        static_cast<QDialog*>(dialog)->reject();
    }
}

// Runs the font dialog with `answer` given the dialog once it shows.
std::optional<FontChoice> RunAnswered(const std::optional<FontChoice>& preset,
                                      std::function<void(QWidget*)> answer) {
    // RunFontDialog blocks in the dialog's modal loop, and the script calls `answer` once the
    // dialog shows; Answered and Stuck then confirm the answer ran exactly once and the dialog
    // closed. The dialog's result, empty when it was cancelled, is returned unchanged.
    WindowScript script(WindowScript::Modal, {[&answer](QWidget& dialog) { answer(&dialog); }});
    std::optional<FontChoice> chosen = RunFontDialog(nullptr, preset);
    EXPECT_EQ(script.Answered(), 1u);
    EXPECT_FALSE(script.Stuck());
    return chosen;
}

// Picks another family in the family box with the arrow keys.
QString NextFamily(QComboBox* family) {
    // Moves down unless the current entry is the last, in which case it moves up, so any list of
    // two or more families yields a different family.
    QTest::keyClick(family, family->currentIndex() + 1 < family->count() ? Qt::Key_Down : Qt::Key_Up);
    return family->currentText();
}

// The colour the colour button's swatch shows.
QColor Swatch(QWidget* dialog) {
    // The colour is read from the centre pixel of an 8 by 8 rendering of the colour button's icon.
    const QIcon icon = Field<QPushButton>(dialog, "color")->icon();
    const QImage image = icon.pixmap(8, 8).toImage();
    return image.pixelColor(4, 4);
}

// Fields: family, 12 points, bold, not italic, underlined, not struck out, colour 0x336699.
const FontChoice kPreset{"WenQuanYi Micro Hei", 12, true, false, true, false, 0x336699};

TEST(FontDialog, ShowsThePresetAndReturnsItOnOk) {
    const auto chosen = RunAnswered(kPreset, [](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("字体"));
        EXPECT_EQ(Field<QComboBox>(dialog, "fontFamily")->currentText(),
                  QStringLiteral("WenQuanYi Micro Hei"));
        EXPECT_EQ(Field<QComboBox>(dialog, "fontSize")->currentText(), QStringLiteral("12"));
        EXPECT_TRUE(Field<QCheckBox>(dialog, "bold")->isChecked());
        EXPECT_FALSE(Field<QCheckBox>(dialog, "italic")->isChecked());
        EXPECT_TRUE(Field<QCheckBox>(dialog, "underline")->isChecked());
        EXPECT_FALSE(Field<QCheckBox>(dialog, "strikeout")->isChecked());
        EXPECT_EQ(Swatch(dialog), QColor(0x33, 0x66, 0x99));
        Click(dialog, "确定");
    });
    EXPECT_EQ(chosen, kPreset);
}

// Every field is changed: the family by one entry, the size retyped to 20, all four boxes flipped,
// and the colour set through the colour chooser.
TEST(FontDialog, ReturnsTheChangedFields) {
    QString otherFamily;
    const std::optional<FontChoice> chosen = RunAnswered(kPreset, [&otherFamily](QWidget* dialog) {
        QComboBox* family = Field<QComboBox>(dialog, "fontFamily");
        const QString before = family->currentText();
        otherFamily = NextFamily(family);
        EXPECT_NE(otherFamily, before);
        QComboBox* size = Field<QComboBox>(dialog, "fontSize");
        Retype(size->lineEdit(), QStringLiteral("20"));
        SetBox(*Field<QCheckBox>(dialog, "bold"), false);
        SetBox(*Field<QCheckBox>(dialog, "italic"), true);
        SetBox(*Field<QCheckBox>(dialog, "underline"), false);
        SetBox(*Field<QCheckBox>(dialog, "strikeout"), true);
        // The colour chooser's own loop: its HTML field typed, then Enter.
        WindowScript colors(WindowScript::Modal, {[](QWidget& chooser) {
            ASSERT_NE(qobject_cast<QColorDialog*>(&chooser), nullptr);
            QLineEdit* html = nullptr;
            for (QLineEdit* field : chooser.findChildren<QLineEdit*>()) {
                if (field->text().startsWith(QLatin1Char('#'))) html = field;
            }
            ASSERT_NE(html, nullptr);
            Retype(html, QStringLiteral("#102030"));
            QTest::keyClick(html, Qt::Key_Return);
        }});
        MouseClick(*Field<QPushButton>(dialog, "color"));
        EXPECT_EQ(colors.Answered(), 1u);
        EXPECT_FALSE(colors.Stuck());
        EXPECT_EQ(Swatch(dialog), QColor(0x10, 0x20, 0x30));
        Click(dialog, "确定");
    });
    ASSERT_FALSE(otherFamily.isEmpty());
    // The colour typed as #102030 comes back as 0x102030, and the family is whatever NextFamily
    // picked.
    const FontChoice expected{otherFamily.toStdString(), 20, false, true, false, true, 0x102030};
    EXPECT_EQ(chosen, expected);
}

TEST(FontDialog, CancelReturnsNothing) {
    // The bold box is changed before cancelling to show that a cancel discards edits rather than
    // returning them.
    const auto chosen = RunAnswered(kPreset, [](QWidget* dialog) {
        SetBox(*Field<QCheckBox>(dialog, "bold"), false);
        Click(dialog, "取消");
    });
    EXPECT_EQ(chosen, std::nullopt);
}

TEST(FontDialog, FirstUsePresetsNothingAndBlack) {
    // Without a preset, the family and size start empty and the swatch starts black. The OK button
    // stays disabled until both a family and a size are given, and the result then carries black,
    // 0x000000, with no styles.
    const auto chosen = RunAnswered(std::nullopt, [](QWidget* dialog) {
        QComboBox* family = Field<QComboBox>(dialog, "fontFamily");
        QComboBox* size = Field<QComboBox>(dialog, "fontSize");
        EXPECT_EQ(family->currentText(), QString());
        EXPECT_EQ(size->currentText(), QString());
        EXPECT_EQ(Swatch(dialog), QColor(Qt::black));
        QPushButton* ok = ButtonWithText(dialog, "确定");
        EXPECT_FALSE(ok->isEnabled());  // there is no font to return yet
        Retype(family->lineEdit(), QStringLiteral("WenQuanYi Micro Hei"));
        EXPECT_FALSE(ok->isEnabled());  // a family alone is not a font yet
        Retype(size->lineEdit(), QStringLiteral("9"));
        EXPECT_TRUE(ok->isEnabled());
        Click(dialog, "确定");
    });
    const FontChoice expected{"WenQuanYi Micro Hei", 9, false, false, false, false, 0x000000};
    EXPECT_EQ(chosen, expected);
}

}  // namespace
}  // namespace scribbet
