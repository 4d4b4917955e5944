#pragma once
// A recipe run over many files in place: each file read as the editor opens
// it (its encoding kept), the steps applied, written back as the editor
// saves it, atomically, with an optional FILE.bak of the old bytes. The
// files are shared out among threads; a stop request lets every file already
// begun finish, so each file is either fully processed or untouched.
#include <cstddef>
#include <string>
#include <vector>

#include "core/progress.h"
#include "platform/local_files.h"
#include "tools/recipe.h"

namespace scribbet {

enum class RecipeFault {
    Unreadable,    // the file could not be read
    Refused,       // a step refused; `step` and `error` say which and why
    WouldLoseBytes,// the editor's text of it stops at a 0x00 or 0x1A before its end
    BackupFailed,  // FILE.bak could not be written, so the file was left alone
    Unwritable,    // the new bytes could not be written; the old file is intact
};

struct RecipeFileFailure {
    std::string path;
    RecipeFault fault = RecipeFault::Unreadable;
    std::size_t step = 0;  // for Refused: the index of the step, from 0
    std::string error;     // for Refused: the tool's reason
};

struct RecipeBatchOutcome {
    std::vector<std::string> changed;    // written back, in the order listed
    std::vector<std::string> unchanged;  // the recipe left them as they were: not written
    std::vector<RecipeFileFailure> failed;
    std::vector<std::string> skipped;    // not begun before the stop: untouched
};

// Each path is done once, however often it is listed. threads 0: one per core. `files` must allow reading and writing from
// several threads at once (LocalFiles does).
[[nodiscard]] RecipeBatchOutcome RunRecipeOnFiles(Files& files, const Recipe& recipe,
                                                  const std::vector<std::string>& paths,
                                                  bool backup, Progress& progress,
                                                  unsigned threads = 0);

}  // namespace scribbet
