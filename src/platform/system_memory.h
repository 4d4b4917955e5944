#pragma once
// The memory of this machine.
#include <optional>

#include "core/text_ops.h"

namespace scribbet {

// The bytes of memory that the program could still take without the system
// running short (on Linux MemAvailable); nothing when the system does not say.
[[nodiscard]] std::optional<Pos> FreeMemory();

// Gives the memory that the program freed but the allocator still holds back
// to the system. A large load frees its pieces and the line index's earlier
// sizes on threads of their own, and the allocator keeps such memory in
// per-thread pools that never shrink on their own.
void ReturnFreeMemory();

// Has the allocator give large freed blocks back to the system at once
// instead of keeping them for later: a large file's text is loaded, changed
// and saved through pieces and growing tables freed on several threads.
// Called once at start.
void KeepLittleFreeMemory();

}  // namespace scribbet
