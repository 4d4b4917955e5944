/*
 * Reads and writes recipe lines. SplitWords cuts a line into words with shell-like quoting, and
 * QuoteWord writes a word so that SplitWords gives it back. ParseRecipe turns each nonblank line
 * into a ToolCall through ParseToolCommandLine and checks that the call can serve as a step.
 * RunRecipe passes the text through the calls in order, and RecordStep builds a step line from a
 * window's field values. ParseRecipe stops at the first faulty line, and RunRecipe stops at the
 * first step that gives no text or is asked to stop.
 */
#include "tools/recipe.h"

#include <utility>

#include "core/file_encoding.h"

namespace scribbet {
namespace {

// The UTF-8 byte-order mark, which ParseRecipe drops from the start of the text.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Only these four bytes separate words; any other control byte becomes part of a word.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The value of one hex digit in either case, or -1 for any other character; callers test for >= 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads $'...' from just after the opening quote; i ends after the closing one.
bool ReadAnsiCQuoted(std::string_view line, std::size_t& i, std::string& word) {
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '\'') return true;
        // A plain character, or a backslash that is the line's last byte, is kept as it stands.
        if (c != '\\' || i >= line.size()) {
            word += c;
            continue;
        }
        const char escaped = line[i++];
        switch (escaped) {
            case 'n': word += '\n'; break;
            case 'r': word += '\r'; break;
            case 't': word += '\t'; break;
            case 'a': word += '\a'; break;
            case 'b': word += '\b'; break;
            case 'f': word += '\f'; break;
            case 'v': word += '\v'; break;
            case 'e': word += '\x1B'; break;
            case 'x': {
                int value = 0;
                int digits = 0;
                // \x takes at most two hex digits, so $'\x41B' gives byte 0x41 followed by 'B'.
                while (digits < 2 && i < line.size() && HexValue(line[i]) >= 0) {
                    value = value * 16 + HexValue(line[i++]);
                    ++digits;
                }
                // A \x with no digit after it is kept as the two characters backslash and x.
                if (digits == 0) {
                    word += "\\x";
                } else {
                    word += static_cast<char>(value);
                }
                break;
            }
            case '\\': case '\'': case '"': case '?': word += escaped; break;
            default:
                // An unknown escape such as \q keeps both the backslash and the character.
                word += '\\';
                word += escaped;
        }
    }
    // The line ended before a closing quote.
    return false;
}

// Whether a word can stand unquoted: characters no shell treats specially.
bool NeedsNoQuotes(std::string_view word) {
    // An empty word needs quotes to stay a word at all. A leading # would start a comment in
    // SplitWords, and a leading ~ is quoted as well.
    if (word.empty() || word[0] == '#' || word[0] == '~') return false;
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        // Other characters are quoted, as shells and readers expect them to be.
        if (u >= 0x80) return false;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) continue;
        if (std::string_view("-_.,:/=+@%^").find(c) != std::string_view::npos) continue;
        return false;
    }
    return true;
}

std::string LineError(std::size_t line, const std::string& message) {
    return "line " + std::to_string(line) + ": " + message;
}

}  // namespace

std::optional<std::vector<std::string>> SplitWords(std::string_view line, std::string* error) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    auto fail = [&](const char* why) -> std::optional<std::vector<std::string>> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsBlank(c)) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        // A # inside a word, as in a#b, is an ordinary character; only at a word's start does it
        // end the line.
        if (c == '#' && !inWord) break;
        // This is set before any quote is read, so a quoted empty pair such as '' still gives an
        // empty word.
        inWord = true;
        if (c == '\'') {
            const std::size_t close = line.find('\'', i + 1);
            if (close == std::string_view::npos) return fail("a ' is not closed");
            // Single quotes take every byte up to the next quote literally, backslashes included.
            word.append(line.substr(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '\'') {
            i += 2;
            if (!ReadAnsiCQuoted(line, i, word)) return fail("a $' is not closed");
        } else if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size() &&
                    std::string_view("\"\\$`\n").find(line[i]) != std::string_view::npos) {
                    // An escaped line break is dropped, which joins the text on either side.
                    if (line[i] != '\n') word += line[i];
                    ++i;
                    continue;
                }
                word += d;
            }
            if (!closed) return fail("a \" is not closed");
        } else if (c == '\\') {
            // A backslash as the line's last byte adds nothing; i then passes the end, which stops
            // the loop.
            if (i + 1 < line.size()) word += line[i + 1];
            i += 2;
        } else {
            word += c;
            ++i;
        }
    }
    // The last word has no blank after it to push it.
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::string QuoteWord(std::string_view word) {
    if (NeedsNoQuotes(word)) return std::string(word);
    // A word holding any byte below 0x20, or 0x7F, is written with $'...' escapes; otherwise
    // single quotes suffice.
    bool control = false;
    for (const char c : word) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') control = true;
    }
    std::string quoted;
    if (!control) {
        quoted = "'";
        for (const char c : word) {
            if (c == '\'') {
                // A quote closes the single-quoted span, adds an escaped quote and reopens, so
                // it's becomes 'it'\''s'.
                quoted += "'\\''";
            } else {
                quoted += c;
            }
        }
        return quoted + "'";
    }
    static const char kHex[] = "0123456789ABCDEF";
    quoted = "$'";
    for (const char c : word) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '\n': quoted += "\\n"; break;
            case '\r': quoted += "\\r"; break;
            case '\t': quoted += "\\t"; break;
            case '\\': quoted += "\\\\"; break;
            case '\'': quoted += "\\'"; break;
            default:
                if (u < 0x20 || u == 0x7F) {
                    // Always two digits, because ReadAnsiCQuoted reads up to two. Byte 0x01 before
                    // an 'A' is written \x01A; written as \x1A it would read back as one byte.
                    quoted += "\\x";
                    quoted += kHex[u >> 4];
                    quoted += kHex[u & 0xF];
                } else {
                    // Bytes of 0x80 and above pass unchanged, and ReadAnsiCQuoted keeps them as
                    // they stand.
                    quoted += c;
                }
        }
    }
    return quoted + "'";
}

ParsedRecipe ParseRecipe(std::string_view text, const ArgumentToDocument& toDocument) {
    ParsedRecipe parsed;
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        text.remove_prefix(kByteOrderMark.size());
    }
    // Values are converted from UTF-8; other bytes would turn into other
    // characters without a word of warning.
    if (!text.empty() && !FileToUtf8(text, FileEncoding::Utf8)) {
        parsed.error = "the recipe is not UTF-8 text";
        return parsed;
    }
    Recipe recipe;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        ++lineNumber;
        // Lines end at LF, and a CR before it is dropped below, so CRLF files read the same. A
        // text ending in LF adds no empty last line, since start then equals its size.
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string why;
        const auto words = SplitWords(line, &why);
        if (!words) {
            parsed.error = LineError(lineNumber, why);
            return parsed;
        }
        // Blank and comment-only lines are skipped but still counted, so error line numbers match
        // the file.
        if (words->empty()) continue;
        ParsedCommandLine command = ParseToolCommandLine(*words, toDocument);
        // Refused when the parser gave no call, asked for the tool list, or asked for help. The
        // parser's own message is used when it gave one.
        if (!command.call || command.listTools || command.call->help) {
            parsed.error = LineError(
                lineNumber, command.error.empty() ? "a step runs a tool, it asks for no help"
                                                  : command.error);
            return parsed;
        }
        ToolCall& call = *command.call;
        // Each step's text is passed to the next, so a tool that reads no input has nothing to
        // work on.
        if (!call.tool->readsInput) {
            parsed.error = LineError(lineNumber, std::string(call.tool->name) +
                                                     " reads no text, so it cannot be a step");
            return parsed;
        }
        // A step may not read a file, write anywhere but standard output, or keep a backup,
        // because RunRecipe supplies and takes the text itself.
        if (call.input || call.target != OutputTarget::Standard || call.backup) {
            parsed.error = LineError(lineNumber, "a step names no file and no output");
            return parsed;
        }
        // The line is kept without its CR, for showing the step as written.
        recipe.steps.push_back({lineNumber, std::string(line), std::move(call)});
    }
    parsed.recipe = std::move(recipe);
    return parsed;
}

RecipeRun RunRecipe(const Recipe& recipe, AnsiText text, Progress& progress) {
    RecipeRun run;
    for (std::size_t i = 0; i < recipe.steps.size(); ++i) {
        // A copy, so the progress pointer can be set without changing the recipe.
        ToolCall call = recipe.steps[i].call;
        call.progress = &progress;
        ToolResult result = RunToolCall(call, std::move(text));
        // A step that returned text but was asked to stop still counts as failed, so no text is
        // taken; stepsRun counts only the steps completed before it.
        if (!result.text || progress.StopRequested()) {
            run.failedStep = i;
            run.error = std::move(result.error);
            return run;
        }
        text = std::move(*result.text);
        ++run.stepsRun;
    }
    run.text = std::move(text);
    return run;
}

std::optional<std::string> RecordStep(const ToolSpec& tool, const FieldReader& fields) {
    std::string line = tool.name;
    // Options are written in the tool's own order, and any field the reader lacks makes the whole
    // step nothing.
    for (const ToolOption& option : tool.options) {
        const FieldBinding& field = option.field;
        const std::string flag = std::string(" --") + option.name;
        switch (field.reading) {
            case FieldReading::None:
                // An option bound to no field cannot be recorded, and only a required one makes
                // that fatal.
                if (option.required) return std::nullopt;
                break;
            case FieldReading::AsTyped: {
                const auto text = fields.Text(field.names.front());
                if (!text) return std::nullopt;
                // An empty optional text is left out, so the step uses the tool's default.
                if (text->empty() && !option.required) break;
                line += flag + ' ' + QuoteWord(*text);
                break;
            }
            case FieldReading::CheckedIsFlag:
            case FieldReading::UncheckedIsFlag: {
                const auto checked = fields.Checked(field.names.front());
                if (!checked) return std::nullopt;
                // CheckedIsFlag writes the flag when the box is checked, and UncheckedIsFlag
                // writes it when the box is clear.
                if (*checked == (field.reading == FieldReading::CheckedIsFlag)) line += flag;
                break;
            }
            case FieldReading::CheckedChoice: {
                std::optional<std::string> chosen;
                // The i-th field name pairs with the i-th choice, up to the shorter list. The last
                // checked one wins, and none checked gives nothing.
                for (std::size_t i = 0; i < field.names.size() && i < option.choices.size(); ++i) {
                    const auto checked = fields.Checked(field.names[i]);
                    if (!checked) return std::nullopt;
                    if (*checked) chosen = option.choices[i];
                }
                if (!chosen) return std::nullopt;
                line += flag + ' ' + QuoteWord(*chosen);
                break;
            }
        }
    }
    return line;
}

}  // namespace scribbet
