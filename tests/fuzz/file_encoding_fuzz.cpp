// Reading untrusted files as UTF-8 or UTF-16: no bytes crash the decoder,
// the document never holds a zero byte, a file decoded by its form is
// written back byte for byte, and whatever a file is read as comes back the
// same after a save and a reload in that encoding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/file_commands.h"
#include "core/file_encoding.h"
#include "fuzz_check.h"

namespace scribbet::fuzz {
namespace {

constexpr FileEncoding kEncodings[] = {FileEncoding::Ansi, FileEncoding::Utf8, FileEncoding::Utf8Bom,
                                       FileEncoding::Utf16Le, FileEncoding::Utf16Be};

// Well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) return false;
        char32_t code = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            code = (code << 6) | (c & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// The file's characters hold a stop of the loading rule, which cuts the text.
bool HoldsStop(const std::string& utf8) {
    return utf8.find('\0') != std::string::npos || utf8.find('\x1A') != std::string::npos;
}

}  // namespace
}  // namespace scribbet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace scribbet;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const FileEncoding detected = DetectEncoding(bytes);
    const DecodedFile file = DecodeFile(bytes);
    FUZZ_CHECK(file.text.find('\0') == std::string::npos);
    if (file.encoding == FileEncoding::Ansi) {
        FUZZ_CHECK(file.text == ReadTextFile(bytes));
        if (file.text.size() == bytes.size()) FUZZ_CHECK(EncodeFile(file.text, file.encoding) == bytes);
    } else {
        FUZZ_CHECK(file.encoding == detected);
        const auto characters = FileToUtf8(bytes, file.encoding);
        FUZZ_CHECK(characters.has_value());
        if (!fuzz::HoldsStop(*characters)) FUZZ_CHECK(EncodeFile(file.text, file.encoding) == bytes);
    }

    for (const FileEncoding encoding : fuzz::kEncodings) {
        if (const auto characters = FileToUtf8(bytes, encoding)) FUZZ_CHECK(fuzz::IsUtf8(*characters));
        const auto read = DecodeFileAs(bytes, encoding);
        if (encoding == FileEncoding::Ansi) FUZZ_CHECK(read.has_value());
        if (!read) continue;
        FUZZ_CHECK(read->text.find('\0') == std::string::npos);
        // A UTF-8 mark where it stands decides the form the file is saved in.
        const ByteBuffer saved = EncodeFile(read->text, read->encoding);
        const auto reloaded = DecodeFileAs(saved, read->encoding);
        FUZZ_CHECK(reloaded.has_value() && reloaded->text == read->text);
    }
    FUZZ_CHECK(CountBeyondGbk(file.text) * 4 <= static_cast<Pos>(file.text.size()));
    (void)DetectLineEnds(file.text);
    return 0;
}
