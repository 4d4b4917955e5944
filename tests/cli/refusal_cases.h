#pragma once
// Command lines that a tool must refuse, changing nothing: numbers beyond
// the 32-bit range, which would otherwise wrap into other numbers, and
// replacements whose result would pass the 1 GiB limit. The program tests
// run them through scribbet-tool, the window tests type the same values
// into the tool's window; both must refuse with their message.
//
// Option values are UTF-8, as typed.
#include <ostream>
#include <string>
#include <vector>

namespace scribbet {

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // the tool first, then its options
    std::string input;              // the document (a generator reads none)
    const char* toolMessage;        // part of the line scribbet-tool writes
    const char* windowMessage;      // part of the message the window shows
};

inline std::ostream& operator<<(std::ostream& os, const RefusalCase& c) { return os << c.name; }

inline const std::vector<RefusalCase>& RefusalCases() {
    static const std::vector<RefusalCase> kCases = [] {
        const char* const kBeyond = "数值超出范围：4294967297";
        const char* const kTooLong = "too long";
        const char* const kReplacedTooLong = "替换后的文本过长，未作更改。";
        const std::string ten = "ABCDEFGHIJ";
        const std::string as(300000, 'a');
        const std::string lineBreaks = [] {
            std::string text;
            for (int i = 0; i < 500000; ++i) text += "\r\n";
            return text;
        }();
        return std::vector<RefusalCase>{
            // Wrapped, these deleted bytes 1-5 or one byte, or kept "BCD".
            {"DeleteFromBeyondTheRange", {"delete-range", "--start", "4294967297", "--length", "5"},
             ten, kBeyond, kBeyond},
            {"DeleteLengthBeyondTheRange",
             {"delete-range", "--start", "1", "--length", "4294967297"}, ten, kBeyond, kBeyond},
            {"ExtractFromBeyondTheRange",
             {"extract-range", "--start", "4294967298", "--length", "3"}, ten,
             "数值超出范围：4294967298", "数值超出范围：4294967298"},
            {"LengthBelowTheRange", {"extract-range", "--start", "1", "--length", "-2147483649"},
             ten, "数值超出范围：-2147483649", "数值超出范围：-2147483649"},
            // Wrapped, these indented by 2 and made 2 lines.
            {"IndentBeyondTheRange", {"indent", "--spaces", "4294967298"}, "a\r\nb",
             "数值超出范围：4294967298", "数值超出范围：4294967298"},
            {"IndentInFullWidthDigits", {"indent", "--spaces", "４２９４９６７２９８"}, "a\r\nb",
             "数值超出范围：４２９４９６７２９８", "数值超出范围：４２９４９６７２９８"},
            {"NumberedLinesBeyondTheRange",
             {"numbered-lines", "--left", "a", "--right", "b", "--lines", "4294967298"}, "kept",
             "数值超出范围：4294967298", "数值超出范围：4294967298"},
            {"NumberedLinesStartBeyondTheRange",
             {"numbered-lines", "--left", "a", "--right", "b", "--start", "4294967297", "--lines",
              "2"},
             "kept", kBeyond, kBeyond},
            {"LineBreakCountBeyondTheRange", {"line-break-count", "--from", "4294967297", "--to", "1"},
             "a\r\n\r\nb", kBeyond, kBeyond},
            {"PrefixStartBeyondTheRange",
             {"prefix", "--left", "(", "--right", ")", "--start", "4294967297"}, "a\r\nb", kBeyond,
             kBeyond},
            {"ParagraphNumberBeyondTheRange",
             {"select-paragraphs", "--numbers", "2,4294967297", "--mode", "keep"}, "a\r\nb\r\nc",
             kBeyond, kBeyond},
            // 300,000 times 10,000 bytes: 3 GB.
            {"ReplaceGrowsPastTheLimit", {"replace", "--find", "a", "--with", std::string(10000, 'x')},
             as, kTooLong, kReplacedTooLong},
            {"RegexReplaceGrowsPastTheLimit",
             {"regex-replace", "--pattern", "a", "--with", std::string(10000, 'x')}, as, kTooLong,
             kReplacedTooLong},
            // The same, counted through a group reference.
            {"RegexReplaceByCharactersGrowsPastTheLimit",
             {"regex-replace", "--chars", "--pattern", "(a)", "--with", "$1" + std::string(10000, 'x')},
             as, kTooLong, kReplacedTooLong},
            {"RegexReplaceByCharactersNamesAMissingGroup",
             {"regex-replace", "--chars", "--pattern", "(a)", "--with", "$2"}, "a",
             "“$2”没有对应的组", "“$2”没有对应的组"},
            // 500,000 line breaks each become 4,002 bytes: 2 GB.
            {"LineBreakReplaceGrowsPastTheLimit",
             {"replace-line-break", "--find-before", "", "--find-after", "", "--with-before",
              std::string(2000, 'b'), "--with-after", std::string(2000, 'b')},
             lineBreaks, kTooLong, kReplacedTooLong},
        };
    }();
    return kCases;
}

}  // namespace scribbet
