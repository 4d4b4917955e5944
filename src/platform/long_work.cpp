#include "platform/long_work.h"

#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace scribbet {

namespace {

// Long enough that a command which ends at once shows no window flashing
// past, short enough that a user never wonders whether the program hangs.
int g_windowDelay = 300;

// A short first wait costs nothing a user can see and spares the short
// commands, which are nearly all of them, the inner event loop.
constexpr auto kQuickWait = std::chrono::milliseconds(20);

// What the interface thread and the worker share. It outlives whichever of
// them ends last: after a cancel the worker may still run for a moment.
struct Shared {
    StopFlagProgress progress;
    std::mutex lock;
    std::condition_variable finishedSignal;
    bool finished = false;
    std::exception_ptr error;
    std::atomic<bool> abandoned{false};  // cancelled, the result dropped: nobody waits
    QPointer<QEventLoop> loop;  // touched by the interface thread only
};

// Workers whose command was cancelled, still ending on their own. They are
// joined once they are done, and at the latest when the program ends, so
// that none outlives what it uses.
class AbandonedWorkers {
public:
    ~AbandonedWorkers() {
        for (auto& [thread, shared] : m_workers) thread.join();
    }
    void Add(std::thread thread, std::shared_ptr<Shared> shared) {
        JoinFinished();
        m_workers.emplace_back(std::move(thread), std::move(shared));
    }
    void JoinFinished();

private:
    std::vector<std::pair<std::thread, std::shared_ptr<Shared>>> m_workers;
};

AbandonedWorkers& Abandoned() {
    static AbandonedWorkers workers;
    return workers;
}

bool Finished(Shared& shared) {
    std::lock_guard<std::mutex> hold(shared.lock);
    return shared.finished;
}

// The one progress window of the program.
class LongWorkWindow final : public QDialog {
public:
    LongWorkWindow(QWidget* parent, const QString& command, const StopFlagProgress& progress)
        : QDialog(parent), m_progress(progress) {
        setObjectName(QStringLiteral("longWorkWindow"));
        setWindowTitle(QStringLiteral("请稍候"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

        auto* what = new QLabel(QStringLiteral("正在处理：%1…").arg(command), this);
        what->setObjectName(QStringLiteral("what"));
        m_time = new QLabel(this);
        m_time->setObjectName(QStringLiteral("time"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("bar"));
        m_bar->setRange(0, 0);  // busy until the work tells how far it is
        m_bar->setTextVisible(false);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("status"));
        m_status->hide();
        m_cancel = new QPushButton(QStringLiteral("取消"), this);
        m_cancel->setObjectName(QStringLiteral("cancel"));
        m_cancel->setDefault(true);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(m_cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(what);
        layout->addWidget(m_status);
        layout->addWidget(m_bar);
        layout->addWidget(m_time);
        layout->addLayout(buttons);
        setMinimumWidth(340);

        connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* ticker = new QTimer(this);
        connect(ticker, &QTimer::timeout, this, [this] { ShowState(); });
        ticker->start(100);
    }

    // The time counts from the start of the work, not from the window.
    void SetStarted(const QElapsedTimer& started) {
        m_started = started;
        ShowState();
    }

    // "取消", Escape and the close button all end here; what a cancel does is
    // the runner's, and the window stays until the runner hides it.
    void OnCancel(std::function<void()> cancel) { m_onCancel = std::move(cancel); }
    void reject() override {
        if (m_onCancel) m_onCancel();
    }

    // The work was asked to stop and ends what it began: a second cancel
    // would mean nothing, and the line says why the window stays.
    void ShowStopping(const QString& stopping) {
        m_cancel->setEnabled(false);
        m_stopping = true;
        if (!stopping.isEmpty()) ShowStatus(stopping);
    }

private:
    void ShowState() {
        const qint64 seconds = m_started.isValid() ? m_started.elapsed() / 1000 : 0;
        m_time->setText(QStringLiteral("已用时间：%1 秒").arg(seconds));
        if (!m_stopping) ShowStatus(QString::fromStdString(m_progress.Status()));
        const double fraction = m_progress.Fraction();
        if (fraction > 0) {
            if (m_bar->maximum() == 0) m_bar->setRange(0, 1000);
            m_bar->setValue(static_cast<int>(fraction * 1000));
        }
    }

    void ShowStatus(const QString& status) {
        if (status == m_status->text()) return;
        m_status->setText(status);
        m_status->setVisible(!status.isEmpty());
    }

    const StopFlagProgress& m_progress;
    std::function<void()> m_onCancel;
    bool m_stopping = false;
    QLabel* m_status = nullptr;
    QPushButton* m_cancel = nullptr;
    QLabel* m_time = nullptr;
    QProgressBar* m_bar = nullptr;
    QElapsedTimer m_started;
};

void AbandonedWorkers::JoinFinished() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (Finished(*it->second)) {
            it->first.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

int SetProgressWindowDelay(int milliseconds) {
    const int old = g_windowDelay;
    g_windowDelay = milliseconds;
    return old;
}

bool RunLongWork(QWidget* parent, const std::string& command,
                 std::function<void(Progress& progress)> work, const LongWorkOptions& options) {
    auto shared = std::make_shared<Shared>();
    if (!QCoreApplication::instance()) {
        work(shared->progress);  // no interface to keep alive
        return true;
    }
    QElapsedTimer started;
    started.start();
    std::thread worker([shared, work = std::move(work)] {
        try {
            work(shared->progress);
        } catch (...) {
            shared->error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> hold(shared->lock);
            shared->finished = true;
        }
        shared->finishedSignal.notify_all();
        // Wakes the waiting loop; after a cancel that dropped the result
        // nobody waits any more.
        if (shared->abandoned.load()) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [shared] {
                if (shared->loop) shared->loop->quit();
            },
            Qt::QueuedConnection);
    });
    const auto finishedWork = [&]() -> bool {
        worker.join();
        if (shared->error) std::rethrow_exception(shared->error);
        return true;
    };

    {
        std::unique_lock<std::mutex> hold(shared->lock);
        const auto quickWait = std::min(kQuickWait, std::chrono::milliseconds(g_windowDelay));
        if (shared->finishedSignal.wait_for(hold, quickWait, [&] { return shared->finished; })) {
            hold.unlock();
            return finishedWork();
        }
    }

    QEventLoop loop;
    shared->loop = &loop;
    // First the interface only paints: input waits, as it would behind a
    // command that ran on this thread, so nothing can change the document.
    const qint64 untilWindow = g_windowDelay - started.elapsed();
    if (untilWindow > 0) {
        QTimer showTimer;
        showTimer.setSingleShot(true);
        QObject::connect(&showTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
        showTimer.start(static_cast<int>(untilWindow));
        if (!Finished(*shared)) loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (Finished(*shared)) return finishedWork();

    // Then the progress window, application-modal: it takes input, it can be
    // moved, and the other windows wait.
    LongWorkWindow window(parent, QString::fromStdString(command), shared->progress);
    window.SetStarted(started);
    bool cancelled = false;
    window.OnCancel([&] {
        if (cancelled) return;
        cancelled = true;
        shared->progress.RequestStop();
        if (options.cancel == CancelMode::FinishBegun) {
            // The loop goes on until the work has ended what it began.
            window.ShowStopping(QString::fromStdString(options.stopping));
            return;
        }
        shared->abandoned.store(true);
        loop.quit();
    });
    window.show();
    if (!Finished(*shared)) loop.exec();
    window.hide();
    // The window the command came from takes the keys again, also where no
    // window manager hands the focus back (a bare X server).
    if (parent != nullptr && parent->isVisible()) parent->window()->activateWindow();
    if (!cancelled || options.cancel == CancelMode::FinishBegun) {
        if (!Finished(*shared)) {
            // The loop ended for another reason (the program quits): the
            // result is still the caller's, so wait for it.
            std::unique_lock<std::mutex> hold(shared->lock);
            shared->finishedSignal.wait(hold, [&] { return shared->finished; });
        }
        return finishedWork();
    }
    // Cancelled: the work was asked to stop and is left to end on its own;
    // what it makes is dropped, and it holds nothing of the caller's.
    Abandoned().Add(std::move(worker), shared);
    return false;
}

bool RunLongSteps(QWidget* parent, const std::string& command,
                  const std::function<bool(Progress& progress)>& step) {
    StopFlagProgress progress;
    if (!QCoreApplication::instance()) {
        while (step(progress)) {
        }
        return true;
    }
    QElapsedTimer started;
    started.start();
    // Events are handled between steps, but not after every one of many
    // quick steps: that would cost more than the steps.
    constexpr qint64 kEventsEvery = 20;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    std::unique_ptr<LongWorkWindow> window;
    bool cancelled = false;
    while (step(progress)) {
        if (sinceEvents.elapsed() < kEventsEvery) continue;
        sinceEvents.restart();
        if (!window && started.elapsed() >= g_windowDelay) {
            window = std::make_unique<LongWorkWindow>(parent, QString::fromStdString(command), progress);
            window->SetStarted(started);
            window->OnCancel([&] {
                cancelled = true;
                progress.RequestStop();
            });
            window->show();
        }
        // Until the window shows, the interface only paints, as behind a
        // command that runs on this thread.
        QCoreApplication::processEvents(window ? QEventLoop::AllEvents
                                               : QEventLoop::ExcludeUserInputEvents);
        if (cancelled) break;
    }
    if (window) window->hide();
    return !cancelled;
}

}  // namespace scribbet
