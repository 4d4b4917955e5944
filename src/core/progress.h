#pragma once
// What long work sees of whoever waits for it: where to report how far it
// has come, and whether to stop. A pure function that can run long takes a
// Progress& and, when asked to stop, returns "stopped" as its result, never
// half a text. The interface layer implements it over the progress window;
// tests and scribbet-tool use NoProgress or a fake.
#include <atomic>

namespace scribbet {

class Progress {
public:
    virtual ~Progress() = default;
    // fraction in 0..1; callers may report often, implementations keep it cheap.
    virtual void Report(double fraction) = 0;
    // True once the user (or a time limit) asked the work to stop.
    [[nodiscard]] virtual bool StopRequested() const = 0;
};

// Never stops, reports nowhere.
class NoProgress final : public Progress {
public:
    void Report(double) override {}
    [[nodiscard]] bool StopRequested() const override { return false; }
};

// A NoProgress for defaults: it has no state, so every thread may share it.
inline Progress& NeverStop() {
    static NoProgress never;
    return never;
}

// A stop flag another thread may raise; the fraction is kept for a reader.
class StopFlagProgress : public Progress {
public:
    void Report(double fraction) override { m_fraction.store(fraction, std::memory_order_relaxed); }
    [[nodiscard]] bool StopRequested() const override { return m_stop.load(std::memory_order_relaxed); }
    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
    [[nodiscard]] double Fraction() const { return m_fraction.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_fraction{0.0};
};

}  // namespace scribbet
