#pragma once
// Recipes: a list of tool steps kept in a UTF-8 text file, one step a line,
// each written exactly as scribbet-tool's arguments for that tool
// (`replace --find '，，' --with '，'`), with '#' starting a comment. A line
// is cut into words as a POSIX shell would cut it, then read by the same
// parser as the command line, so a step that works in the shell works in a
// recipe and the other way round.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tool_table.h"

namespace scribbet {

// The words of one line: blanks separate words; '...' keeps everything as it
// stands; "..." keeps everything but \" \\ \$ \` and a backslash before a
// line break; $'...' knows \n \r \t \\ \' \" \xHH; a backslash outside quotes
// keeps the next character; '#' at the start of a word ends the line.
// Nothing, and why in `error`, when a quote is left open.
[[nodiscard]] std::optional<std::vector<std::string>> SplitWords(std::string_view line,
                                                                 std::string* error = nullptr);

// A word written so that SplitWords gives it back unchanged: as it stands
// when it needs no quoting, in '...' when it holds no control character,
// else in $'...'.
[[nodiscard]] std::string QuoteWord(std::string_view word);

// One step: the tool call and where it came from.
struct RecipeStep {
    std::size_t line = 0;  // counted from 1
    std::string source;    // the line as written, without the line end
    ToolCall call;
};

struct Recipe {
    std::vector<RecipeStep> steps;
};

// A recipe, or the first fault of its text ("line N: ...").
struct ParsedRecipe {
    std::optional<Recipe> recipe;
    std::string error;
};

// `text` is the file's bytes: UTF-8, a byte-order mark allowed. Option values
// pass through toDocument as on the command line. A step may name no file
// and no output, and only tools that read the text take part.
[[nodiscard]] ParsedRecipe ParseRecipe(std::string_view text, const ArgumentToDocument& toDocument);

// What running a recipe over a text gave: the new text after all steps, or
// the step that refused (its index in steps, counted from 0) and why; then
// the text is to be left as it was.
struct RecipeRun {
    std::optional<AnsiText> text;
    std::size_t stepsRun = 0;
    std::size_t failedStep = 0;
    std::string error;
};

// The regex steps look at `progress`; asked to stop, the run ends at the step
// it had reached, as a refusal, so that the text is left as it was.
[[nodiscard]] RecipeRun RunRecipe(const Recipe& recipe, AnsiText text,
                                  Progress& progress = NeverStop());

// The field values a window shows, as the recording reads them.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // The UTF-8 text of the line field, or nothing when there is none.
    [[nodiscard]] virtual std::optional<std::string> Text(const std::string& name) const = 0;
    // Whether the check box or radio button is checked; nothing when there is none.
    [[nodiscard]] virtual std::optional<bool> Checked(const std::string& name) const = 0;
};

// The recipe line of the tool run with the fields as the reader shows them,
// or nothing when a field the tool needs is missing. Optional text options
// left empty are left out, as an empty field means their default.
[[nodiscard]] std::optional<std::string> RecordStep(const ToolSpec& tool,
                                                    const FieldReader& fields);

}  // namespace scribbet
