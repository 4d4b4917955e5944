#pragma once
// A reader and a load of the document interfaces for tools run in pieces.
#include <algorithm>
#include <string>
#include <string_view>

#include "core/document.h"

namespace scribbet {

// A text read in pieces of about `size` bytes, each ending at a character
// start (a byte of 0x80 or more starts a pair).
class PieceReader final : public TextReader {
public:
    PieceReader(std::string text, std::size_t size) : m_text(std::move(text)), m_size(size) {}
    bool Next(AnsiText& piece) override {
        if (m_at >= m_text.size()) return false;
        std::size_t end = m_at;
        while (end < m_text.size() && end - m_at < m_size) {
            end += static_cast<unsigned char>(m_text[end]) >= 0x80 ? 2 : 1;
        }
        end = std::min(end, m_text.size());
        piece = m_text.substr(m_at, end - m_at);
        m_at = end;
        return true;
    }
    double Fraction() const override { return 0; }

private:
    std::string m_text;
    std::size_t m_size;
    std::size_t m_at = 0;
};

// Gathers the UTF-8 appended, counting the appends.
class GatheringLoad final : public TextLoad {
public:
    bool Append(std::string_view utf8) override {
        text.append(utf8);
        ++appends;
        return true;
    }
    std::string text;
    int appends = 0;
};

}  // namespace scribbet
