#pragma once
// The memory of this machine.
#include <optional>

#include "core/text_ops.h"

namespace scribbet {

// The bytes of memory that the program could still take without the system
// running short (on Linux MemAvailable); nothing when the system does not say.
[[nodiscard]] std::optional<Pos> FreeMemory();

}  // namespace scribbet
