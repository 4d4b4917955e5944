#include "batch/recipe_batch.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "core/file_encoding.h"

namespace scribbet {
namespace {

// Files are written in groups so that one flush of the file system covers
// many of them instead of one wait for the disk per file.
constexpr std::size_t kGroupFiles = 64;
constexpr std::size_t kGroupBytes = std::size_t(32) << 20;

enum class Verdict { Pending, Changed, Unchanged, Failed, Skipped };

struct FileState {
    Verdict verdict = Verdict::Skipped;
    RecipeFileFailure failure;
};

struct PendingWrite {
    std::size_t index;
    ByteBuffer original;  // kept only for the backup
    ByteBuffer bytes;
};

class Worker {
public:
    Worker(Files& files, const Recipe& recipe, const std::vector<std::string>& paths,
           bool backup, std::vector<FileState>& states)
        : m_files(files), m_recipe(recipe), m_paths(paths), m_backup(backup), m_states(states) {}

    // Reads, runs and either settles the file or queues its write.
    void Process(std::size_t index) {
        FileState& state = m_states[index];
        const std::string& path = m_paths[index];
        state.failure.path = path;
        std::optional<ByteBuffer> bytes = m_files.ReadFile(path);
        if (!bytes) return Fail(state, RecipeFault::Unreadable);
        DecodedFile decoded = DecodeFile(*bytes);
        RecipeRun run = RunRecipe(m_recipe, decoded.text);
        if (!run.text) {
            state.failure.step = run.failedStep;
            state.failure.error = std::move(run.error);
            return Fail(state, RecipeFault::Refused);
        }
        if (*run.text == decoded.text) {
            state.verdict = Verdict::Unchanged;
            return;
        }
        // The editor's text ends at a stop character; saving it would cut
        // off whatever the file holds after it.
        if (EncodeFile(decoded.text, decoded.encoding) != *bytes) {
            return Fail(state, RecipeFault::WouldLoseBytes);
        }
        PendingWrite write{index, m_backup ? std::move(*bytes) : ByteBuffer(),
                           EncodeFile(*run.text, decoded.encoding)};
        m_pendingBytes += write.bytes.size() + write.original.size();
        m_pending.push_back(std::move(write));
        state.verdict = Verdict::Pending;
        if (m_pending.size() >= kGroupFiles || m_pendingBytes >= kGroupBytes) Flush();
    }

    // Writes what is queued: the backups first, and a file only once its
    // backup is safe on the disk.
    void Flush() {
        if (m_pending.empty()) return;
        // A backup takes the name FILE.bak as a new file of its own, never
        // written through a link that stands there.
        std::vector<bool> backedUp(m_pending.size(), true);
        if (m_backup) {
            for (std::size_t i = 0; i < m_pending.size(); ++i) {
                backedUp[i] = m_files.WriteBackup(m_paths[m_pending[i].index], m_pending[i].original);
            }
        }
        std::vector<FileWrite> writes;
        std::vector<std::size_t> written;
        for (std::size_t i = 0; i < m_pending.size(); ++i) {
            if (!backedUp[i]) {
                Fail(m_states[m_pending[i].index], RecipeFault::BackupFailed);
                continue;
            }
            writes.push_back({m_paths[m_pending[i].index], m_pending[i].bytes});
            written.push_back(m_pending[i].index);
        }
        const std::vector<bool> done = m_files.WriteFiles(writes);
        for (std::size_t i = 0; i < written.size(); ++i) {
            FileState& state = m_states[written[i]];
            if (done[i]) {
                state.verdict = Verdict::Changed;
            } else {
                Fail(state, RecipeFault::Unwritable);
            }
        }
        m_pending.clear();
        m_pendingBytes = 0;
    }

private:
    static void Fail(FileState& state, RecipeFault fault) {
        state.verdict = Verdict::Failed;
        state.failure.fault = fault;
    }

    Files& m_files;
    const Recipe& m_recipe;
    const std::vector<std::string>& m_paths;
    bool m_backup;
    std::vector<FileState>& m_states;
    std::vector<PendingWrite> m_pending;
    std::size_t m_pendingBytes = 0;
};

}  // namespace

RecipeBatchOutcome RunRecipeOnFiles(Files& files, const Recipe& recipe,
                                    const std::vector<std::string>& listed, bool backup,
                                    Progress& progress, unsigned threads) {
    // A file listed twice is done once: two threads on one file would run
    // the recipe over its own result or race for the write.
    std::vector<std::string> paths;
    std::set<std::string> seen;
    for (const std::string& path : listed) {
        if (seen.insert(path).second) paths.push_back(path);
    }
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, std::max<std::size_t>(1, paths.size())));
    std::vector<FileState> states(paths.size());
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex reporting;

    auto work = [&] {
        Worker worker(files, recipe, paths, backup, states);
        for (;;) {
            // A file is begun only while no stop is asked; one begun is finished.
            if (progress.StopRequested()) break;
            const std::size_t index = next.fetch_add(1);
            if (index >= paths.size()) break;
            worker.Process(index);
            const std::size_t count = finished.fetch_add(1) + 1;
            std::lock_guard<std::mutex> lock(reporting);
            progress.Report(static_cast<double>(count) / static_cast<double>(paths.size()));
        }
        worker.Flush();
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();

    RecipeBatchOutcome outcome;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        switch (states[i].verdict) {
            case Verdict::Changed: outcome.changed.push_back(paths[i]); break;
            case Verdict::Unchanged: outcome.unchanged.push_back(paths[i]); break;
            case Verdict::Failed: outcome.failed.push_back(std::move(states[i].failure)); break;
            case Verdict::Pending:  // every worker flushes before it ends
            case Verdict::Skipped: outcome.skipped.push_back(paths[i]); break;
        }
    }
    return outcome;
}

}  // namespace scribbet
