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
#include <chrono>
#include <condition_variable>
#include <exception>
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
        auto* cancel = new QPushButton(QStringLiteral("取消"), this);
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setDefault(true);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(what);
        layout->addWidget(m_bar);
        layout->addWidget(m_time);
        layout->addLayout(buttons);
        setMinimumWidth(340);

        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        auto* ticker = new QTimer(this);
        connect(ticker, &QTimer::timeout, this, [this] { ShowState(); });
        ticker->start(100);
    }

    // The time counts from the start of the work, not from the window.
    void SetStarted(const QElapsedTimer& started) {
        m_started = started;
        ShowState();
    }

private:
    void ShowState() {
        const qint64 seconds = m_started.isValid() ? m_started.elapsed() / 1000 : 0;
        m_time->setText(QStringLiteral("已用时间：%1 秒").arg(seconds));
        const double fraction = m_progress.Fraction();
        if (fraction > 0) {
            if (m_bar->maximum() == 0) m_bar->setRange(0, 1000);
            m_bar->setValue(static_cast<int>(fraction * 1000));
        }
    }

    const StopFlagProgress& m_progress;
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
                 std::function<void(Progress& progress)> work) {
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
        // Wakes the waiting loop; after a cancel nobody waits any more.
        if (shared->progress.StopRequested()) return;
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
    QObject::connect(&window, &QDialog::rejected, &loop, [&cancelled, &loop] {
        cancelled = true;
        loop.quit();
    });
    window.show();
    if (!Finished(*shared)) loop.exec();
    window.hide();
    // The window the command came from takes the keys again, also where no
    // window manager hands the focus back (a bare X server).
    if (parent != nullptr && parent->isVisible()) parent->window()->activateWindow();
    if (!cancelled) {
        if (!Finished(*shared)) {
            // The loop ended for another reason (the program quits): the
            // result is still the caller's, so wait for it.
            std::unique_lock<std::mutex> hold(shared->lock);
            shared->finishedSignal.wait(hold, [&] { return shared->finished; });
        }
        return finishedWork();
    }
    // Cancelled: the work is asked to stop and left to end on its own; what
    // it makes is dropped, and it holds nothing of the caller's.
    shared->progress.RequestStop();
    Abandoned().Add(std::move(worker), shared);
    return false;
}

}  // namespace scribbet
