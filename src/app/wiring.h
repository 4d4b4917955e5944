#pragma once
// Each group of tools binds its menu commands to its windows and actions.
// `services` lives as long as the window, so commands may keep it.
#include <memory>

#include "core/main_window.h"
#include "generate/random.h"

namespace scribbet {

// Replace, replace around line breaks and tabs, regular expressions and byte ranges.
void WireSearchTools(MainWindow& window, const Services& services);
// Case and width, line breaks, split text, indentation and spaces.
void WireReshapeTools(MainWindow& window, const Services& services);
// Numbered lines and paragraph affixes, paragraph selection and part, time tools.
void WireParagraphTools(MainWindow& window, const Services& services);
// Sorting, de-duplicating, reversing and shuffling paragraphs, and the count of characters.
void WireParagraphOrderTools(MainWindow& window, std::shared_ptr<RandomSource> random);
// Template text, accounts and passwords, random text, and the random source they share.
void WireGenerators(MainWindow& window, const Services& services,
                    std::shared_ptr<RandomSource> random);
// The batch window with merge and split, header and footer.
void WireBatchTools(MainWindow& window, const Services& services);
// Fetching a web page's source, running the text as a script, printing.
void WireWebTools(MainWindow& window, const Services& services);

}  // namespace scribbet
