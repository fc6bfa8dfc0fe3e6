#pragma once
// DesktopTest::pumpQtUntil: runs the GUI thread's events until cond holds or limit passes (a
// guard against a hang, not a timing assertion). A short timer wakes the wait to test cond.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace DesktopTest {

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

} // namespace DesktopTest
