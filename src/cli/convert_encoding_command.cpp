/*
 * Turns the arguments after "convert-encoding" into a ConvertEncodingCall or a one-line error,
 * supplies the help and tool-list text, and turns a ConversionOutcome into the report text. The
 * caller passes the parsed call to ConvertFiles and hands its outcome to ReportConversion.
 * ReportConversion writes one line per converted or unchanged path and sends failures to `errors`,
 * each worded by FaultReason.
 */
#include "cli/convert_encoding_command.h"

namespace scribbet {
namespace {

// Gives the words placed before ": PATH". NotLossless breaks out to the shared text after the
// switch, and so does any value the switch does not list.
const char* FaultReason(FileFault fault) {
    switch (fault) {
        case FileFault::Unreadable:
            return "cannot read";
        case FileFault::Unwritable:
            return "cannot write";
        case FileFault::BackupFailed:
            return "cannot write the backup of";
        case FileFault::NotLossless:
            break;
    }
    return "not converted (not in that encoding, or bytes that would not survive the conversion)";
}

}  // namespace

ParsedConvertEncoding ParseConvertEncoding(const std::vector<std::string>& args) {
    ConvertEncodingCall call;
    bool targetGiven = false;
    bool onlyPaths = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Once "--" is seen, every argument is a path, even "--help". Before that, an empty
        // argument or one without a leading '-' is also a path.
        if (onlyPaths || arg.empty() || arg[0] != '-') {
            call.paths.push_back(arg);
        } else if (arg == "--") {
            onlyPaths = true;
        } else if (arg == "--help" || arg == "-h") {
            call.help = true;
        } else if (arg == "--backup") {
            call.backup = true;
        } else if (arg == "--from") {
            // The value is taken as the next argument by ++i. A flag in last place returns an
            // error rather than reading past the end.
            if (i + 1 == args.size()) return {std::nullopt, "--from needs ansi, utf-8 or utf-16"};
            const std::string& from = args[++i];
            if (from == "ansi") {
                call.source = FileEncoding::Ansi;
            } else if (from == "utf-8") {
                call.source = FileEncoding::Utf8;
            } else if (from == "utf-16") {
                // "utf-16" always reads as little-endian. No big-endian choice exists here.
                call.source = FileEncoding::Utf16Le;
            } else {
                return {std::nullopt, "--from takes ansi, utf-8 or utf-16, not '" + from + "'"};
            }
        } else if (arg == "--to") {
            if (i + 1 == args.size()) return {std::nullopt, "--to needs ansi, utf-8 or utf-8-bom"};
            const std::string& to = args[++i];
            if (to == "ansi") {
                call.target = EncodingTarget::Ansi;
            } else if (to == "utf-8") {
                call.target = EncodingTarget::Utf8;
            } else if (to == "utf-8-bom") {
                call.target = EncodingTarget::Utf8Bom;
            } else {
                return {std::nullopt, "--to takes ansi, utf-8 or utf-8-bom, not '" + to + "'"};
            }
            // Only --to sets this flag, so the default Ansi target in ConvertEncodingCall is never
            // used unasked.
            targetGiven = true;
        } else {
            return {std::nullopt, "convert-encoding has no option " + arg};
        }
    }
    // Help skips the --to and FILE checks, so "--help" alone succeeds. A bad option or value seen
    // earlier in the loop has already returned its error.
    if (call.help) return {call, ""};
    if (!targetGiven) return {std::nullopt, "convert-encoding needs --to ansi|utf-8|utf-8-bom"};
    if (call.paths.empty()) return {std::nullopt, "convert-encoding needs at least one FILE"};
    return {call, ""};
}

std::string ConvertEncodingSummary() {
    return "  convert-encoding  convert files between ANSI (GBK/GB18030) and UTF-8 in place "
           "(convert-encoding --help)\n";
}

std::string ConvertEncodingHelp() {
    return "Usage: scribbet-tool convert-encoding --to ansi|utf-8|utf-8-bom [--from ENCODING]\n"
           "                                      [--backup] FILE...\n"
           "Converts each FILE in place between ANSI and UTF-8, with or without byte-order\n"
           "mark, keeping the file (its links, owner and permissions). ANSI is GBK;\n"
           "characters GBK cannot hold are written as GB18030 four-byte codes, which\n"
           "programs that only know GBK cannot read. A file's encoding is detected as the\n"
           "editor detects it (a byte-order mark, or UTF-8 whose characters read as text;\n"
           "else GBK), and each converted file is reported with the encoding it was read as.\n"
           "A file already in the target encoding is left alone; one whose bytes would\n"
           "not survive the conversion (invalid sequences, a zero byte) is skipped.\n"
           "  --from ansi|utf-8|utf-16  read every FILE as this encoding instead\n"
           "  --backup         keep the old bytes of each converted file in FILE.bak (a new\n"
           "                   file: a link at that name is replaced, never followed)\n"
           "The status is 1 when any file was skipped or failed, 2 for a bad command line.\n";
}

ConversionReport ReportConversion(const ConversionOutcome& outcome) {
    ConversionReport report;
    for (std::size_t i = 0; i < outcome.converted.size(); ++i) {
        // convertedFrom may be shorter than converted, and a path without an entry is reported as
        // ANSI. With 3 converted and 2 entries, the third reads "converted from ANSI".
        const FileEncoding from =
            i < outcome.convertedFrom.size() ? outcome.convertedFrom[i] : FileEncoding::Ansi;
        // ANSI is spelled out here. Every other encoding uses EncodingName.
        report.lines.append("converted from ")
            .append(from == FileEncoding::Ansi ? "ANSI" : EncodingName(from))
            .append(": ")
            .append(outcome.converted[i])
            .append("\n");
    }
    for (const std::string& path : outcome.unchanged) report.lines.append("unchanged: ").append(path).append("\n");
    for (const FileFailure& failure : outcome.failed) {
        report.errors.append(FaultReason(failure.fault)).append(": ").append(failure.path);
        // Adds where the old bytes are kept, but only when the failure names that file.
        if (!failure.oldBytesKeptIn.empty()) {
            report.errors.append(" (its old bytes are kept in ").append(failure.oldBytesKeptIn).append(")");
        }
        report.errors.append("\n");
    }
    return report;
}

}  // namespace scribbet
