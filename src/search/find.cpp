/*
 * An empty text returns at once; otherwise the document searches, folding case when matchCase is
 * off, and a miss shows an error naming the text decoded for display.
 */
#include "search/find.h"

#include "core/code_page.h"

namespace scribbet {

void FindAndSelect(Document& document, Prompts& prompts, const FindSettings& settings,
                   FindDirection direction) {
    if (settings.text.empty()) return;
    if (!document.FindAndSelectText(settings.text, direction == FindDirection::Forward,
                                    !settings.matchCase)) {
        prompts.ShowMessage(MessageKind::Error,
                            "未找到指定文本“" + DecodeAnsi(settings.text) + "”");
    }
}

}  // namespace scribbet
