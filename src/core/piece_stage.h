#pragma once
// The second half of a piecewise job on a thread of its own: while one
// thread reads and converts the next piece, this one takes the pieces
// before it (counts them, appends them to a load, writes them to a file).
// On two cores a large file then takes about the time of the slower half.
// Only a few pieces wait at a time, so the job holds no more than a few MB.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace scribbet {

class PieceStage {
public:
    // `take` gets each piece in order; false stops the stage (the load or
    // the file could take no more). Pieces shorter than `gatherBytes` are
    // joined to the next before they are handed over: each hand-over costs a
    // wake-up.
    explicit PieceStage(std::function<bool(std::string& piece)> take,
                        std::size_t gatherBytes = kGatherBytes)
        : m_take(std::move(take)), m_gatherBytes(gatherBytes), m_thread([this] { Run(); }) {}
    ~PieceStage() { Close(); }
    PieceStage(const PieceStage&) = delete;
    PieceStage& operator=(const PieceStage&) = delete;

    // Hands on the next piece; false once a piece was refused.
    bool Append(std::string piece) {
        if (m_gathered.empty()) {
            m_gathered = std::move(piece);
        } else {
            m_gathered.append(piece);
        }
        if (m_gathered.size() < m_gatherBytes) return !Refused();
        return HandOver();
    }
    // Waits until every piece has been taken; false when one was refused.
    bool Finish() {
        if (!m_gathered.empty()) HandOver();
        Close();
        return !m_refused;
    }

private:
public:
    static constexpr std::size_t kGatherBytes = std::size_t{256} << 10;

private:
    static constexpr std::size_t kWaitingPieces = 3;

    bool HandOver() {
        std::string piece = std::move(m_gathered);
        m_gathered = std::string();
        std::unique_lock<std::mutex> hold(m_lock);
        m_room.wait(hold, [this] { return m_waiting.size() < kWaitingPieces || m_refused; });
        if (m_refused) return false;
        m_waiting.push_back(std::move(piece));
        hold.unlock();
        m_arrived.notify_one();
        return true;
    }
    bool Refused() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_refused;
    }
    void Close() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_closed = true;
        }
        m_arrived.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }
    void Run() {
        for (;;) {
            std::string piece;
            {
                std::unique_lock<std::mutex> hold(m_lock);
                m_arrived.wait(hold, [this] { return !m_waiting.empty() || m_closed; });
                if (m_waiting.empty()) return;
                piece = std::move(m_waiting.front());
                m_waiting.pop_front();
            }
            m_room.notify_one();
            if (!m_take(piece)) {
                {
                    std::lock_guard<std::mutex> hold(m_lock);
                    m_refused = true;
                    m_waiting.clear();
                }
                m_room.notify_one();
                return;
            }
        }
    }

    std::function<bool(std::string&)> m_take;
    std::size_t m_gatherBytes;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::condition_variable m_room;
    std::deque<std::string> m_waiting;
    bool m_closed = false;
    bool m_refused = false;
    std::string m_gathered;  // small pieces not yet handed over
    // Last, so that it starts once everything it uses is there.
    std::thread m_thread;
};

}  // namespace scribbet
