#include "core/tool_windows.h"

#include <QScreen>

#include <algorithm>

namespace scribbet {
namespace {

constexpr int kGap = 8;  // between the main window and a tool window beside it

// Moves a new tool window beside the main window, right of it or else left
// of it, so that it does not cover the text it works on; when neither side
// has room (a maximised main window) the window system places it.
void PlaceBeside(QWidget& window, const QWidget& mainWindow) {
    const QScreen* screen = mainWindow.screen();
    if (!screen || !mainWindow.isVisible()) return;
    const QRect area = screen->availableGeometry();
    const QRect main = mainWindow.frameGeometry();
    window.ensurePolished();
    const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
    // The frame a window system adds around it, as the main window has it.
    const QSize frame = main.size() - mainWindow.geometry().size();
    const int outerWidth = size.width() + frame.width();
    const int outerHeight = size.height() + frame.height();
    int left;
    if (main.right() + 1 + kGap + outerWidth <= area.right() + 1) {
        left = main.right() + 1 + kGap;
    } else if (main.left() - kGap - outerWidth >= area.left()) {
        left = main.left() - kGap - outerWidth;
    } else {
        return;
    }
    const int top = std::clamp(main.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outerHeight));
    window.move(left, top);
}

}  // namespace

ToolWindows::~ToolWindows() {
    // Independent windows have no parent to take them along.
    for (auto& [key, window] : m_open) delete window.data();
}

QWidget* ToolWindows::Open(const std::string& key,
                           const std::function<QWidget*(QWidget* parent)>& create,
                           WindowOwner owner) {
    if (QWidget* open = Find(key)) {
        BringToFront(*open);
        return open;
    }
    QWidget* parent = owner == WindowOwner::MainWindow ? &m_mainWindow : nullptr;
    QWidget* window = create(parent);
    if (parent) window->setWindowFlag(Qt::Dialog);  // a window of its own, kept above its owner
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_open[key] = window;
    PlaceBeside(*window, m_mainWindow);
    window->show();
    window->raise();
    window->activateWindow();
    if (m_created) m_created(key, *window);
    return window;
}

QWidget* ToolWindows::Find(const std::string& key) const {
    const auto it = m_open.find(key);
    return it == m_open.end() ? nullptr : it->second.data();
}

void ToolWindows::BringToFront(QWidget& window) {
    if (window.isMinimized()) window.showNormal();
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace scribbet
