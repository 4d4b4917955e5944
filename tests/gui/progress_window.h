#pragma once
// The one progress window of long work, as a user sees and answers it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace scribbet {

// The progress window on screen, or null.
inline QWidget* VisibleProgressWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QStringLiteral("longWorkWindow")) {
            return widget;
        }
    }
    return nullptr;
}

// A line of the progress window: "what" (the command), "status", "time".
inline QString ProgressLine(QWidget& window, const char* name) {
    auto* label = window.findChild<QLabel*>(QString::fromUtf8(name));
    return label && label->isVisible() ? label->text() : QString();
}

// As soon as the progress window shows (and `ready` says it shows what is
// looked for), `seen` is called with it and "取消" is pressed with the mouse;
// `pressed` tells that it was. `owner` ends the watch with it.
inline void CancelProgressWhenShown(QObject* owner, bool& pressed,
                                    std::function<void(QWidget&)> seen = {},
                                    std::function<bool(QWidget&)> ready = {}) {
    auto* poll = new QTimer(owner);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &pressed, seen, ready] {
        QWidget* progress = VisibleProgressWindow();
        if (!progress || (ready && !ready(*progress))) return;
        poll->stop();
        poll->deleteLater();
        if (seen) seen(*progress);
        auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("cancel"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("取消"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        pressed = true;
    });
    poll->start();
}

}  // namespace scribbet
