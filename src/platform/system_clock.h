#pragma once
// The real clocks of this machine.
#include "core/clock.h"

namespace scribbet {

class SystemClock final : public Clock {
public:
    [[nodiscard]] DateTime Now() const override;
    [[nodiscard]] std::uint32_t Milliseconds() const override;
};

}  // namespace scribbet
