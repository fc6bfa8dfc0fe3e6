#pragma once
// TestSupport::pumpQtUntil: runs the calling thread's Qt events until cond holds or limit passes
// (a guard against a hang, not a timing assertion). A short timer wakes the wait to test cond, so
// cond may also turn on another thread's work. For tests that link Qt.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace TestSupport {

inline bool pumpQtUntil(const std::function<bool()>& cond, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    QTimer wake;
    wake.start(10);
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        if (clock.elapsed() >= limit.count()) return cond();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace TestSupport
