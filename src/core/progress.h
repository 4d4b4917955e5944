#pragma once
// What long work sees of whoever waits for it: where to report how far it
// has come, and whether to stop. A pure function that can run long takes a
// Progress& and, when asked to stop, returns "stopped" as its result, never
// half a text. The interface layer implements it over the progress window;
// tests and scribbet-tool use NoProgress or a fake.
#include <atomic>
#include <mutex>
#include <string>

namespace scribbet {

class Progress {
public:
    virtual ~Progress() = default;
    // fraction in 0..1; callers may report often, implementations keep it cheap.
    virtual void Report(double fraction) = 0;
    // A line saying where the work stands ("正在打印第 3 页（共 12 页）"), UTF-8,
    // for work whose fraction alone tells the user too little. Optional.
    virtual void ReportStatus(const std::string& status) { (void)status; }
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

// A stop flag another thread may raise; the fraction and the status line
// are kept for a reader on another thread.
class StopFlagProgress : public Progress {
public:
    void Report(double fraction) override { m_fraction.store(fraction, std::memory_order_relaxed); }
    void ReportStatus(const std::string& status) override {
        std::lock_guard<std::mutex> hold(m_statusLock);
        m_status = status;
    }
    [[nodiscard]] bool StopRequested() const override { return m_stop.load(std::memory_order_relaxed); }
    void RequestStop() { m_stop.store(true, std::memory_order_relaxed); }
    [[nodiscard]] double Fraction() const { return m_fraction.load(std::memory_order_relaxed); }
    [[nodiscard]] std::string Status() const {
        std::lock_guard<std::mutex> hold(m_statusLock);
        return m_status;
    }

private:
    mutable std::mutex m_statusLock;
    std::string m_status;
    std::atomic<bool> m_stop{false};
    std::atomic<double> m_fraction{0.0};
};

}  // namespace scribbet
