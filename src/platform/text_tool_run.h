#pragma once
// A tool's change of the whole text, run off the interface thread in the one
// progress window and written once. A small text is copied, changed whole
// and written with SetText, as every tool does; a large one is read in
// pieces from the document itself, changed piece by piece and written
// straight into the new text, so that neither a copy of the text nor the
// whole result is held beside the document.
#include <memory>
#include <string>

#include "core/document.h"
#include "core/piece_edit.h"

class QWidget;

namespace scribbet {

enum class TextToolRun {
    Done,       // the text is changed, or there was nothing to change
    Cancelled,  // the user cancelled: the document is as it was
    Refused,    // the tool refused the result: the document is as it was
    NoRoom,     // the new text did not fit: the document is as it was
};

// Runs `tool` over the document's text in the progress window named
// `command` (UTF-8) of `parent`.
TextToolRun RunTextTool(QWidget* parent, const std::string& command, Document& document,
                        std::shared_ptr<PieceTool> tool);

// The size of the parts a large text is changed in; tests set small ones
// to cut characters and line ends at part ends. Returns the old value.
std::size_t SetTextToolPartBytes(std::size_t bytes);

}  // namespace scribbet
