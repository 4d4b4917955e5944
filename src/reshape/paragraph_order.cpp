#include "reshape/paragraph_order.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include <unicode/ucol.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>

#include "core/code_page.h"
#include "generate/random.h"

namespace scribbet {
namespace {

constexpr std::string_view kLineBreak = "\r\n";

inline unsigned char Byte(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

// The offset of the next CR LF at a character start from `from` (itself a
// character start), or npos. A trail byte may be CR, so the walk steps by
// characters; a lone lead byte at the end ends it, as in SplitText.
std::size_t NextLineBreak(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    std::size_t i = from;
    while (i < n) {
        const unsigned char c = Byte(text, i);
        if (c >= 0x80) {
            i += 2;
        } else if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            return i;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Calls visit(paragraph) for every element of SplitText(text, CR LF).
template <typename Visit>
void ForEachParagraph(std::string_view text, Visit&& visit) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = NextLineBreak(text, begin);
        if (end == std::string_view::npos) {
            visit(text.substr(begin));
            return;
        }
        visit(text.substr(begin, end - begin));
        begin = end + kLineBreak.size();
    }
}

std::vector<std::string_view> Paragraphs(std::string_view text) {
    std::vector<std::string_view> paragraphs;
    // Every paragraph but the last ends in LF, so this bounds their number.
    paragraphs.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
    ForEachParagraph(text, [&](std::string_view p) { paragraphs.push_back(p); });
    return paragraphs;
}

// The paragraphs in the order given, each followed by CR LF, in one allocation.
ParagraphResult Joined(const std::vector<std::string_view>& paragraphs,
                       const std::vector<std::uint32_t>& order, Pos removed) {
    std::size_t bytes = 0;
    for (std::uint32_t i : order) bytes += paragraphs[i].size() + kLineBreak.size();
    ParagraphResult result;
    result.text.resize(bytes);
    char* out = result.text.data();
    for (std::uint32_t i : order) {
        const std::string_view p = paragraphs[i];
        if (!p.empty()) std::memcpy(out, p.data(), p.size());
        out += p.size();
        *out++ = '\r';
        *out++ = '\n';
    }
    result.paragraphs = static_cast<Pos>(order.size());
    result.removed = removed;
    return result;
}

ParagraphResult Joined(const std::vector<std::string_view>& paragraphs, Pos removed) {
    std::vector<std::uint32_t> order(paragraphs.size());
    std::iota(order.begin(), order.end(), 0u);
    return Joined(paragraphs, order, removed);
}

bool IsSpaceAt(std::string_view p, std::size_t i) {
    const unsigned char c = Byte(p, i);
    return c == 0x20 || (c == 0xA1 && i + 1 < p.size() && Byte(p, i + 1) == 0xA1);
}

// `p` without its leading and trailing spaces (20 and A1 A1). The end is
// found by a forward walk, since a trail byte A1 can follow any lead byte; a
// lone lead byte at the end is a character here and stays.
std::string_view Trimmed(std::string_view p) {
    std::size_t begin = 0;
    while (begin < p.size() && IsSpaceAt(p, begin)) begin += Byte(p, begin) >= 0x80 ? 2 : 1;
    std::size_t end = begin;  // just past the last character that is no space
    for (std::size_t i = begin; i < p.size();) {
        const std::size_t step = Byte(p, i) >= 0x80 ? 2 : 1;
        if (!IsSpaceAt(p, i)) end = std::min(i + step, p.size());
        i += step;
    }
    return p.substr(begin, end - begin);
}

bool Folds(const ParagraphCompare& compare) {
    return compare.ignoreCase || compare.ignoreWidth || compare.trim;
}

// Appends the form of `p` that `compare` compares: trimmed, and with the
// case and width folded character by character. Other characters, and bytes
// that are no character, are copied as they stand.
void AppendFolded(std::string_view p, const ParagraphCompare& compare, std::string& out) {
    if (compare.trim) p = Trimmed(p);
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char c = Byte(p, i);
        if (c < 0x80 || i + 1 >= n) {
            if (compare.ignoreCase && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        unsigned char t = Byte(p, i + 1);
        i += 2;
        if (compare.ignoreWidth && ((c == 0xA3 && t >= 0xA1 && t <= 0xFE) || (c == 0xA1 && t == 0xA1))) {
            unsigned char ascii = c == 0xA1 ? 0x20 : static_cast<unsigned char>(t - 0x80);
            if (compare.ignoreCase && ascii >= 'A' && ascii <= 'Z') ascii += 32;
            out.push_back(static_cast<char>(ascii));
            continue;
        }
        if (compare.ignoreCase) {
            // GBK's full-width Latin, Greek and Cyrillic capitals.
            if (c == 0xA3 && t >= 0xC1 && t <= 0xDA) t += 0x20;
            else if (c == 0xA6 && t >= 0xA1 && t <= 0xB8) t += 0x20;
            else if (c == 0xA7 && t >= 0xA1 && t <= 0xC1) t += 0x30;
        }
        out.push_back(static_cast<char>(c));
        out.push_back(static_cast<char>(t));
    }
}

// The compared forms of all paragraphs: views into the text when nothing is
// folded, otherwise into `storage`, which holds them one after the other.
std::vector<std::string_view> ComparedForms(const std::vector<std::string_view>& paragraphs,
                                            const ParagraphCompare& compare,
                                            std::string& storage) {
    if (!Folds(compare)) return paragraphs;
    std::vector<std::size_t> ends;
    ends.reserve(paragraphs.size());
    std::size_t bytes = 0;
    for (std::string_view p : paragraphs) bytes += p.size();
    storage.reserve(bytes);
    for (std::string_view p : paragraphs) {
        AppendFolded(p, compare, storage);
        ends.push_back(storage.size());
    }
    std::vector<std::string_view> forms;
    forms.reserve(paragraphs.size());
    std::size_t begin = 0;
    for (std::size_t end : ends) {
        forms.push_back(std::string_view(storage).substr(begin, end - begin));
        begin = end;
    }
    return forms;
}

// Sort keys, one byte string per paragraph, compared with memcmp.
class KeyArena {
public:
    explicit KeyArena(std::size_t count) { m_ends.reserve(count); }

    // Room for `size` more bytes at the end.
    unsigned char* Reserve(std::size_t size) {
        if (m_used + size > m_capacity) {
            const std::size_t capacity = std::max(m_capacity * 2, m_used + size + 4096);
            auto grown = std::make_unique<unsigned char[]>(capacity);
            if (m_used) std::memcpy(grown.get(), m_bytes.get(), m_used);
            m_bytes = std::move(grown);
            m_capacity = capacity;
        }
        return m_bytes.get() + m_used;
    }
    void Commit(std::size_t size) {
        m_used += size;
        m_ends.push_back(m_used);
    }
    void Add(const void* bytes, std::size_t size) {
        if (size) std::memcpy(Reserve(size), bytes, size);
        Commit(size);
    }

    [[nodiscard]] std::size_t Count() const { return m_ends.size(); }
    [[nodiscard]] std::string_view Key(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : m_ends[i - 1];
        return {reinterpret_cast<const char*>(m_bytes.get()) + begin, m_ends[i] - begin};
    }

private:
    std::unique_ptr<unsigned char[]> m_bytes;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
    std::vector<std::size_t> m_ends;
};

// Each form decoded to UTF-8 (undecodable bytes as the private code points
// of DecodeAnsi, so they order by their bytes). The forms are decoded as one
// text and cut at its CR LFs: a CR LF never hides inside a UTF-8 sequence,
// and a form never ends in a lead byte that the CR LF after it could pair
// with except the last, which gets none.
// `whole`, when given, is the text whose paragraphs the forms are, unfolded
// and all of them: then it is decoded as it stands, without a joined copy.
// `alreadyDecoded`: storage holds DecodeAnsi(*whole).
std::vector<std::string_view> DecodedForms(const std::vector<std::string_view>& forms,
                                           std::string& storage,
                                           std::optional<std::string_view> whole = std::nullopt,
                                           bool alreadyDecoded = false) {
    if (whole) {
        // Up to the end of the last paragraph: a final CR LF makes no form.
        const std::string_view text = *whole;
        const std::size_t end =
            forms.empty() ? 0 : static_cast<std::size_t>(forms.back().data() + forms.back().size() - text.data());
        if (!alreadyDecoded) {
            storage = DecodeAnsi(text.substr(0, end));
        } else if (end < text.size()) {
            // The rest is that CR LF, at a character's start: decoded as itself.
            storage.resize(storage.size() - (text.size() - end));
        }
    } else {
        std::string joined;
        std::size_t bytes = 0;
        for (std::string_view f : forms) bytes += f.size() + kLineBreak.size();
        joined.reserve(bytes);
        for (std::size_t i = 0; i < forms.size(); ++i) {
            if (i) joined.append(kLineBreak);
            joined.append(forms[i]);
        }
        storage = DecodeAnsi(joined);
    }
    std::vector<std::string_view> decoded;
    decoded.reserve(forms.size());
    const std::string_view all(storage);
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = all.find(kLineBreak, begin);
        if (end == std::string_view::npos) {
            decoded.push_back(all.substr(begin));
            break;
        }
        decoded.push_back(all.substr(begin, end - begin));
        begin = end + kLineBreak.size();
    }
    if (forms.empty()) decoded.clear();
    if (decoded.size() == forms.size()) return decoded;
    // Should a form ever end in a lone lead byte that the CR LF after it
    // paired with, decode them one by one.
    decoded.clear();
    std::vector<std::size_t> ends;
    storage.clear();
    for (std::string_view f : forms) {
        storage += DecodeAnsi(f);
        ends.push_back(storage.size());
    }
    begin = 0;
    for (std::size_t end : ends) {
        decoded.push_back(std::string_view(storage).substr(begin, end - begin));
        begin = end;
    }
    return decoded;
}

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// ICU collation keys; false when ICU cannot open the collator.
bool AddCollationKeys(const std::vector<std::string_view>& forms,
                      std::optional<std::string_view> whole, const char* locale, KeyArena& keys) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, CollatorCloser> collator(ucol_open(locale, &status));
    // Without its Chinese data ICU falls back to the root order, which is no
    // pinyin order at all.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING) return false;
    // The Chinese tailoring puts Han before every other script; a Chinese
    // user's lists (file names, contacts) put Latin words first, so Latin
    // goes before Han, the rest after them.
    const int32_t order[] = {USCRIPT_LATIN, USCRIPT_HAN};
    status = U_ZERO_ERROR;
    ucol_setReorderCodes(collator.get(), order, 2, &status);
    std::string decodedStorage;
    const std::vector<std::string_view> decoded = DecodedForms(forms, decodedStorage, whole);
    std::vector<UChar> utf16;
    for (std::string_view d : decoded) {
        // UTF-16 never needs more units than UTF-8 needs bytes.
        if (utf16.size() < d.size() + 1) utf16.resize(d.size() + 1);
        int32_t length = 0;
        status = U_ZERO_ERROR;
        u_strFromUTF8(utf16.data(), static_cast<int32_t>(utf16.size()), &length, d.data(),
                      static_cast<int32_t>(d.size()), &status);
        if (U_FAILURE(status)) length = 0;
        int32_t room = static_cast<int32_t>(length) * 4 + 16;
        int32_t size = ucol_getSortKey(collator.get(), utf16.data(), length,
                                       keys.Reserve(static_cast<std::size_t>(room)), room);
        if (size > room) {
            room = size;
            size = ucol_getSortKey(collator.get(), utf16.data(), length,
                                   keys.Reserve(static_cast<std::size_t>(room)), room);
        }
        keys.Commit(static_cast<std::size_t>(size));
    }
    return true;
}


void PutBigEndian(std::uint64_t value, unsigned char* out) {
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<unsigned char>(value & 0xFF);
        value >>= 8;
    }
}

// The character at i read as ASCII: full-width digits, signs, point and
// spaces count as their ASCII forms. 0 for anything else of two bytes.
char AsciiAt(std::string_view p, std::size_t i, std::size_t& step) {
    const unsigned char c = Byte(p, i);
    if (c < 0x80) {
        step = 1;
        return static_cast<char>(c);
    }
    step = 2;
    if (i + 1 >= p.size()) return 0;
    const unsigned char t = Byte(p, i + 1);
    if (c == 0xA1 && t == 0xA1) return ' ';
    if (c == 0xA3 && t >= 0xA1 && t <= 0xFE) return static_cast<char>(t - 0x80);
    return 0;
}

// A key that memcmp orders as the numbers: the number at the paragraph's
// start (after spaces and tabs; a sign, digits, an optional fraction, in
// ASCII or full-width), of any length. Paragraphs without one come last.
void AddNumberKey(std::string_view p, KeyArena& keys) {
    enum : unsigned char { kNegative = 1, kPositive = 2, kNone = 3 };
    std::size_t i = 0, step = 1;
    char c = 0;
    while (i < p.size() && ((c = AsciiAt(p, i, step)) == ' ' || c == '\t')) i += step;
    bool negative = false;
    if (i < p.size() && ((c = AsciiAt(p, i, step)) == '-' || c == '+')) {
        negative = c == '-';
        i += step;
    }
    std::string whole, fraction;
    bool digits = false;
    while (i < p.size() && (c = AsciiAt(p, i, step)) >= '0' && c <= '9') {
        digits = true;
        if (!whole.empty() || c != '0') whole.push_back(c);
        i += step;
    }
    if (digits && i < p.size() && AsciiAt(p, i, step) == '.') {
        std::size_t j = i + step;
        while (j < p.size() && (c = AsciiAt(p, j, step)) >= '0' && c <= '9') {
            fraction.push_back(c);
            j += step;
        }
    }
    if (!digits) {
        const unsigned char none = kNone;
        keys.Add(&none, 1);
        return;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty() && fraction.empty()) negative = false;  // -0 is 0
    const std::size_t size = 1 + 8 + whole.size() + fraction.size() + 1;
    unsigned char* out = keys.Reserve(size);
    unsigned char* o = out;
    *o++ = negative ? kNegative : kPositive;
    // More digits before the point, the larger the magnitude.
    PutBigEndian(whole.size(), o);
    const auto put = [&](char digit) { *o++ = static_cast<unsigned char>(negative ? 0xFF - digit : digit); };
    if (negative) {
        for (int k = 0; k < 8; ++k) o[k] = static_cast<unsigned char>(0xFF - o[k]);
    }
    o += 8;
    for (char d : whole) put(d);
    for (char d : fraction) put(d);
    // A negative key ends above every inverted digit, so that -1.5 sorts
    // after -1.55; a positive one simply ends.
    if (negative) *o++ = 0xFF;
    keys.Commit(static_cast<std::size_t>(o - out));
}

std::size_t CharacterCount(std::string_view p) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < p.size(); ++count) {
        const unsigned char c = Byte(p, i);
        if (c < 0x80) {
            ++i;
        } else if (i + 3 < p.size() && Byte(p, i + 1) >= 0x30 && Byte(p, i + 1) <= 0x39) {
            i += 4;  // a GB18030 four-byte character
        } else {
            i += 2;
        }
    }
    return count;
}

// Eight key bytes from `at`, big-endian, zeros past the end.
std::uint64_t EightBytes(std::string_view key, std::size_t at) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
    std::uint64_t value = 0;
    if (at + 8 <= key.size()) {
        for (std::size_t i = 0; i < 8; ++i) value = (value << 8) | bytes[at + i];
        return value;
    }
    for (std::size_t i = 0; i < 8; ++i) value = (value << 8) | (at + i < key.size() ? bytes[at + i] : 0u);
    return value;
}

// The paragraph indices in the order of their keys (byte strings in memcmp
// order, a key before every longer key it begins), stable in both
// directions. Each index carries sixteen bytes of its key, so nearly every
// comparison is of numbers held beside each other; only indices whose keys
// share those bytes read their keys again, sixteen bytes further on, once
// each instead of once per comparison. The indices are first dealt out by
// their first two key bytes, then each pile is sorted on its own, the piles
// shared between two threads. A short list is sorted in one piece on this
// thread: the piles' counts alone are half a megabyte to clear and walk,
// which cost a text of a few lines more than its whole sort, and a tool run
// over many small files pays that for each.
class KeySorter {
public:
    KeySorter(const std::vector<std::string_view>& keys, bool descending)
        : m_keys(keys), m_flip(descending ? ~std::uint64_t{0} : 0), m_descending(descending) {}

    std::vector<std::uint32_t> Sorted() const {
        const std::size_t n = m_keys.size();
        const std::vector<Item> sorted = n < kFewestPiled ? SortedInOne() : SortedInPiles();
        std::vector<std::uint32_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = sorted[i].index;
        return order;
    }

private:
    // Below this many keys the piles cost more than they save; below the
    // second number, a second thread does.
    static constexpr std::size_t kFewestPiled = 1 << 15;
    static constexpr std::size_t kFewestShared = 1 << 16;

    struct Item {
        std::uint64_t high;  // key bytes depth to depth + 7, then + 8 to + 15, as EightBytes,
        std::uint64_t low;   // turned over when descending
        // Of the key; a longer one counts as 2^32 - 1, which changes nothing
        // while the keys' shared beginnings are shorter than 4 GB.
        std::uint32_t size;
        std::uint32_t index;
    };

    // The same order as the piles give: a pile is the first sixteen bits of
    // `high`, which the comparison looks at first.
    std::vector<Item> SortedInOne() const {
        std::vector<Item> items(m_keys.size());
        for (std::size_t i = 0; i < items.size(); ++i) items[i] = Read(static_cast<std::uint32_t>(i), 0);
        if (items.size() > 1) SortRange(items.data(), items.data() + items.size());
        return items;
    }

    std::vector<Item> SortedInPiles() const {
        const std::size_t n = m_keys.size();
        // Dealt out by their first sixteen bits (turned over when descending,
        // so that the larger come first), keeping their order within a pile.
        constexpr std::size_t kPiles = 1 << 16;
        std::vector<std::size_t> starts(kPiles + 1, 0);
        const auto pileOf = [this](std::string_view key) {
            const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
            const std::size_t first = key.empty() ? 0 : bytes[0];
            const std::size_t second = key.size() < 2 ? 0 : bytes[1];
            return ((first << 8) | second) ^ (m_flip & 0xFFFF);
        };
        for (std::string_view key : m_keys) ++starts[pileOf(key) + 1];
        for (std::size_t p = 0; p < kPiles; ++p) starts[p + 1] += starts[p];
        std::vector<Item> dealt(n);
        {
            std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
            for (std::size_t i = 0; i < n; ++i) {
                dealt[next[pileOf(m_keys[i])]++] = Read(static_cast<std::uint32_t>(i), 0);
            }
        }
        const auto sortPiles = [&](std::size_t firstPile, std::size_t endPile) {
            for (std::size_t p = firstPile; p < endPile; ++p) {
                if (starts[p + 1] - starts[p] > 1) SortRange(&dealt[starts[p]], &dealt[0] + starts[p + 1]);
            }
        };
        // The second thread takes the piles past the middle item.
        std::size_t middle = std::upper_bound(starts.begin(), starts.end(), n / 2) - starts.begin() - 1;
        if (n < kFewestShared) middle = kPiles;
        std::exception_ptr secondError;  // out of memory there is thrown here
        std::thread second;
        if (middle < kPiles) {
            second = std::thread([&] {
                try {
                    sortPiles(middle, kPiles);
                } catch (...) {
                    secondError = std::current_exception();
                }
            });
        }
        try {
            sortPiles(0, middle);
        } catch (...) {
            if (second.joinable()) second.join();
            throw;
        }
        if (second.joinable()) second.join();
        if (secondError) std::rethrow_exception(secondError);
        return dealt;
    }

    Item Read(std::uint32_t index, std::size_t depth) const {
        const std::string_view key = m_keys[index];
        const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(key.size(), UINT32_MAX));
        return {EightBytes(key, depth) ^ m_flip, EightBytes(key, depth + 8) ^ m_flip, size, index};
    }

    // Sorts items whose keys share their first `depth` bytes, and so on
    // for those that share the next sixteen: a list of ranges, not
    // recursion, since equal long keys would go as deep as they are long.
    void SortRange(Item* first, Item* last) const {
        struct Range {
            Item* first;
            Item* last;
            std::size_t depth;
        };
        std::vector<Range> ranges{{first, last, 0}};
        while (!ranges.empty()) {
            const Range r = ranges.back();
            ranges.pop_back();
            if (r.depth > 0) {
                for (Item* it = r.first; it != r.last; ++it) *it = Read(it->index, r.depth);
            }
            // Equal sixteen bytes (zeros past a key's end among them): a key
            // that ends within them begins every longer one, so the lengths
            // decide up to depth + 16; keys that go on are equal so far.
            const std::size_t cap = r.depth + 17;
            std::sort(r.first, r.last, [this, cap](const Item& a, const Item& b) {
                if (a.high != b.high) return a.high < b.high;
                if (a.low != b.low) return a.low < b.low;
                const std::size_t sa = std::min<std::size_t>(a.size, cap);
                const std::size_t sb = std::min<std::size_t>(b.size, cap);
                if (sa != sb) return m_descending ? sa > sb : sa < sb;
                return a.index < b.index;
            });
            for (Item* i = r.first; i != r.last;) {
                Item* j = i + 1;
                while (j != r.last && j->high == i->high && j->low == i->low) ++j;
                // Those that go on stand together, at the end or (descending) the start.
                Item* from = i;
                Item* to = j;
                if (m_descending) {
                    while (to != from && std::prev(to)->size < cap) --to;
                } else {
                    while (from != to && from->size < cap) ++from;
                }
                if (to - from > 1) ranges.push_back({from, to, r.depth + 16});
                i = j;
            }
        }
    }

    const std::vector<std::string_view>& m_keys;
    const std::uint64_t m_flip;
    const bool m_descending;
};

// The indices of the paragraphs whose compared form comes first.
std::vector<std::uint32_t> FirstOfEach(const std::vector<std::string_view>& forms) {
    std::unordered_set<std::string_view> seen;
    seen.reserve(forms.size());
    std::vector<std::uint32_t> kept;
    kept.reserve(forms.size());
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (seen.insert(forms[i]).second) kept.push_back(static_cast<std::uint32_t>(i));
    }
    return kept;
}

// Keeps the paragraphs for which keep(paragraph, kept) is true, in their
// order, each followed by CR LF; `kept` is the output so far. The kept
// paragraphs are moved to the front of `text` as they are met: the write
// position never passes the read position, so the text is its own output.
template <typename Keep>
ParagraphResult KeepParagraphs(AnsiText text, Keep&& keep) {
    ParagraphResult result;
    const std::size_t size = text.size();
    std::size_t read = 0, written = 0;
    bool lastEndsLine = true;
    while (read < size) {
        std::size_t end = NextLineBreak(text, read);
        const bool ended = end != std::string::npos;
        if (!ended) end = size;
        const std::string_view paragraph = std::string_view(text).substr(read, end - read);
        if (!keep(paragraph, std::string_view(text).substr(0, written))) {
            ++result.removed;
        } else {
            std::memmove(&text[written], paragraph.data(), paragraph.size());
            written += paragraph.size();
            if (ended) {
                text[written] = '\r';
                text[written + 1] = '\n';
            } else {
                lastEndsLine = false;
            }
            written += kLineBreak.size();
            ++result.paragraphs;
        }
        read = ended ? end + kLineBreak.size() : size;
    }
    // The last paragraph had no line break of its own; it gets one as in
    // every paragraph tool, the two bytes past the old end.
    if (!lastEndsLine) {
        text.resize(written - kLineBreak.size());
        text.append(kLineBreak);
    } else {
        text.resize(written);
    }
    result.text = std::move(text);
    return result;
}

}  // namespace

ParagraphResult SortParagraphs(std::string_view text, const SortOptions& options) {
    // The code points of the text's own paragraphs are those of the whole
    // text: a large one is decoded on a second thread while this one finds
    // the paragraphs. Starting a thread costs as much as decoding some tens
    // of kilobytes, and a tool run over many small files would pay it for
    // each: a smaller text is decoded with its keys below.
    constexpr std::size_t kFewestDecodedAside = std::size_t{1} << 18;
    std::string decodedStorage;
    std::exception_ptr decodeError;  // out of memory there is thrown here
    std::thread decoder;
    if (options.key == SortKey::CodePoint && !Folds(options.compare) && !options.unique &&
        text.size() >= kFewestDecodedAside) {
        decoder = std::thread([&decodedStorage, &decodeError, text] {
            try {
                decodedStorage = DecodeAnsi(text);
            } catch (...) {
                decodeError = std::current_exception();
            }
        });
    }
    struct Joiner {
        std::thread& thread;
        ~Joiner() {
            if (thread.joinable()) thread.join();
        }
    } joiner{decoder};

    const std::vector<std::string_view> all = Paragraphs(text);
    std::string foldedStorage;
    std::vector<std::string_view> folded;
    if (Folds(options.compare)) folded = ComparedForms(all, options.compare, foldedStorage);
    const std::vector<std::string_view>& allForms = Folds(options.compare) ? folded : all;

    std::vector<std::string_view> uniqueParagraphs, uniqueForms;
    if (options.unique) {
        for (std::uint32_t i : FirstOfEach(allForms)) {
            uniqueParagraphs.push_back(all[i]);
            uniqueForms.push_back(allForms[i]);
        }
    }
    const std::vector<std::string_view>& paragraphs = options.unique ? uniqueParagraphs : all;
    const std::vector<std::string_view>& forms = options.unique ? uniqueForms : allForms;

    // Unfolded and all there, the forms are the text's own paragraphs.
    std::optional<std::string_view> whole;
    if (!Folds(options.compare) && paragraphs.size() == all.size()) whole = text;
    KeyArena keys(forms.size());
    std::vector<std::string_view> keyViews;  // the code points' keys: the decoded forms themselves
    switch (options.key) {
        case SortKey::Pinyin:
        case SortKey::Strokes:
            if (!AddCollationKeys(forms, whole,
                                  options.key == SortKey::Pinyin ? "zh" : "zh@collation=stroke",
                                  keys)) {
                ParagraphResult refused;
                refused.noCollation = true;
                return refused;
            }
            break;
        case SortKey::CodePoint:
            if (decoder.joinable()) decoder.join();
            if (decodeError) std::rethrow_exception(decodeError);
            keyViews = DecodedForms(forms, decodedStorage, whole, !decodedStorage.empty());
            break;
        case SortKey::Number:
            for (std::string_view f : forms) AddNumberKey(f, keys);
            break;
        case SortKey::Length:
            for (std::string_view f : forms) {
                unsigned char key[8];
                PutBigEndian(CharacterCount(f), key);
                keys.Add(key, sizeof key);
            }
            break;
    }

    if (keyViews.empty()) {
        keyViews.reserve(keys.Count());
        for (std::size_t i = 0; i < keys.Count(); ++i) keyViews.push_back(keys.Key(i));
    }
    std::vector<std::uint32_t> order = KeySorter(keyViews, options.descending).Sorted();
    if (options.key == SortKey::Number && options.descending) {
        // Paragraphs without a number stay last in both directions.
        std::stable_partition(order.begin(), order.end(),
                              [&keyViews](std::uint32_t i) { return keyViews[i].size() != 1; });
    }
    return Joined(paragraphs, order, static_cast<Pos>(all.size() - paragraphs.size()));
}

ParagraphResult UniqueParagraphs(AnsiText text, UniqueScope scope,
                                 const ParagraphCompare& compare) {
    const bool folds = Folds(compare);
    std::string form, other;  // compared forms when folding
    const auto formOf = [&](std::string_view p, std::string& into) -> std::string_view {
        if (!folds) return p;
        into.clear();
        AppendFolded(p, compare, into);
        return into;
    };

    // The kept paragraphs are what later ones are compared with: they stand
    // in the kept part of the text, each followed by CR LF.
    std::vector<std::size_t> starts;  // of the kept paragraphs in the output
    std::vector<std::uint64_t> table;  // open addressing: kept index + 1, high bits of the hash
    std::uint64_t mask = 0;
    if (scope == UniqueScope::Everywhere) {
        const std::size_t bound = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        std::size_t size = 16;
        while (size < bound + bound / 2) size *= 2;
        table.assign(size, 0);
        mask = size - 1;
        starts.reserve(bound);
    }
    const auto keptAt = [&](std::size_t k, std::string_view kept) {
        const std::size_t end = (k + 1 < starts.size() ? starts[k + 1] : kept.size()) - kLineBreak.size();
        return kept.substr(starts[k], end - starts[k]);
    };

    std::size_t previousStart = std::string::npos;  // Adjacent: the paragraph kept last
    return KeepParagraphs(std::move(text), [&](std::string_view paragraph, std::string_view kept) {
        const std::string_view f = formOf(paragraph, form);
        if (scope == UniqueScope::Adjacent) {
            if (previousStart != std::string::npos) {
                const std::string_view before =
                    kept.substr(previousStart, kept.size() - kLineBreak.size() - previousStart);
                if (formOf(before, other) == f) return false;
            }
            previousStart = kept.size();
            return true;
        }
        const std::uint64_t hash = std::hash<std::string_view>()(f);
        const std::uint64_t tag = hash & 0xFFFFFFFF00000000ull;
        std::uint64_t slot = hash & mask;
        for (;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = table[slot];
            if (entry == 0) break;
            if ((entry & 0xFFFFFFFF00000000ull) == tag &&
                formOf(keptAt((entry & 0xFFFFFFFFull) - 1, kept), other) == f) {
                return false;
            }
        }
        table[slot] = tag | (starts.size() + 1);
        starts.push_back(kept.size());
        return true;
    });
}

ParagraphResult RemoveEmptyParagraphs(AnsiText text, bool blank) {
    return KeepParagraphs(std::move(text), [blank](std::string_view paragraph, std::string_view) {
        if (paragraph.empty()) return false;
        if (!blank) return true;
        for (std::size_t i = 0; i < paragraph.size();) {
            if (paragraph[i] == '\t' || paragraph[i] == ' ') {
                ++i;
            } else if (IsSpaceAt(paragraph, i)) {
                i += 2;
            } else {
                return true;
            }
        }
        return false;
    });
}

ParagraphResult ReverseParagraphs(std::string_view text) {
    std::vector<std::string_view> paragraphs = Paragraphs(text);
    std::reverse(paragraphs.begin(), paragraphs.end());
    return Joined(paragraphs, 0);
}

ParagraphResult ShuffleParagraphs(std::string_view text, RandomSource& source) {
    std::vector<std::string_view> paragraphs = Paragraphs(text);
    source.Reseed();
    // A draw gives 15 bits; three give enough for any number of paragraphs
    // with a negligible bias of the remainder.
    const auto below = [&source](std::uint64_t bound) -> std::uint64_t {
        std::uint64_t value = static_cast<std::uint64_t>(source.NextInRange(0, 32767));
        if (bound > 32768) {
            value = (value << 15) | static_cast<std::uint64_t>(source.NextInRange(0, 32767));
            value = (value << 15) | static_cast<std::uint64_t>(source.NextInRange(0, 32767));
        }
        return value % bound;
    };
    for (std::size_t i = paragraphs.size(); i > 1; --i) {
        std::swap(paragraphs[i - 1], paragraphs[below(i)]);
    }
    return Joined(paragraphs, 0);
}

}  // namespace scribbet
