#pragma once
// Numbers read from a tool window's fields. A field holds a 32-bit number;
// one beyond that range is refused with a message instead of being wrapped
// into another number, and the tool then changes nothing.
#include <cstdint>
#include <optional>

#include "core/text_ops.h"
#include "core/prompts.h"

class QLineEdit;

namespace scribbet {

// The field's text in document bytes.
[[nodiscard]] AnsiText FieldBytes(const QLineEdit& field);

// The number in the field (no digits: 0), or nothing once the user has been
// told that it lies outside the 32-bit range.
[[nodiscard]] std::optional<std::int32_t> ReadNumberField(const QLineEdit& field, Prompts& prompts);

// The same check for a text that the tool reads itself: false once the user
// has been told.
[[nodiscard]] bool NumberInRange(const AnsiText& text, Prompts& prompts);

}  // namespace scribbet
