#pragma once
// Searching a large buffer for a short run of bytes at memory speed: the
// find of the edit area goes over a gigabyte in one go and must answer
// within a fraction of a second also when the word is not there.
#include <cstddef>
#include <string_view>

namespace scribbet {

// Where `sought` first stands wholly in `text` at or after `from`; with
// `ignoreCase` ASCII letters match either case (no other byte is folded).
// npos when it stands nowhere there, or `sought` is empty.
[[nodiscard]] std::size_t FindBytesForward(std::string_view text, std::string_view sought,
                                           std::size_t from, bool ignoreCase);

// Where `sought` last stands wholly before `before` (it ends at `before` at
// the latest), as FindBytesForward matches it.
[[nodiscard]] std::size_t FindBytesBackward(std::string_view text, std::string_view sought,
                                            std::size_t before, bool ignoreCase);

}  // namespace scribbet
