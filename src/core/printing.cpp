/*
 * Lays a text out for printing: CutPrintLines splits the bytes into lines at CR, LF and CR LF,
 * PaginateText stacks those lines down pages by the given metrics, and PrintSequence turns the
 * page count and the dialog's choice into the page indexes to send, copies and order included. The
 * functions share no state.
 */
#include "core/printing.h"

#include <algorithm>

namespace scribbet {

std::vector<PrintLine> CutPrintLines(std::string_view text) {
    std::vector<PrintLine> lines;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* start = begin;
    const char* p = begin;
    while (p < end) {
        const char c = *p;
        if (c != '\r' && c != '\n') {
            ++p;
            continue;
        }
        lines.push_back({start - begin, p - start});
        // A CR directly followed by LF is stepped over as one break, so "a\r\nb" gives the lines
        // {0,1} and {3,1}.
        p += (c == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
        start = p;
    }
    // Also runs after a final break, adding the empty last line; an empty text gives the one line
    // {0,0}.
    lines.push_back({start - begin, end - start});
    return lines;
}

std::vector<PrintPage> PaginateText(std::string_view text, const PrintMetrics& metrics) {
    std::vector<PrintPage> pages(1);
    int y = 0;
    for (const PrintLine& line : CutPrintLines(text)) {
        const int height = line.length == 0 ? metrics.emptyLineHeight : metrics.lineHeight;
        // The y > 0 test keeps the first line on its page even when it is taller than the page.
        if (y > 0 && y + height > metrics.pageHeight) {
            pages.emplace_back();
            y = 0;
        }
        pages.back().push_back({line, y});
        // The gap is added after every line and so counts in the next line's fit test.
        y += height + metrics.gap;
    }
    return pages;
}

std::vector<int> PrintSequence(int pageCount, const PrintChoice& choice) {
    std::vector<int> chosen;
    for (int page = 1; page <= pageCount; ++page) {
        const bool inRange =
            choice.ranges.empty() ||
            std::any_of(choice.ranges.begin(), choice.ranges.end(),
                        [page](const std::pair<int, int>& r) { return page >= r.first && page <= r.second; });
        if (inRange) chosen.push_back(page - 1);
    }
    if (choice.lastPageFirst) std::reverse(chosen.begin(), chosen.end());
    // A copy count below 1 still sends one copy.
    const int copies = std::max(choice.copies, 1);
    std::vector<int> sequence;
    sequence.reserve(chosen.size() * static_cast<std::size_t>(copies));
    // Pages {0,1} in two copies go out as 0,1,0,1 when collated and as 0,0,1,1 when not.
    if (choice.collate) {
        for (int copy = 0; copy < copies; ++copy) sequence.insert(sequence.end(), chosen.begin(), chosen.end());
    } else {
        for (const int page : chosen) sequence.insert(sequence.end(), static_cast<std::size_t>(copies), page);
    }
    return sequence;
}

}  // namespace scribbet
