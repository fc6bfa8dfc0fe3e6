#pragma once
// Qt's animation clock under the test's hand: installed while it lives, it moves only when
// advanceBy is called, in frames of 16 ms, running what the event loop has queued first (newly
// started animations join on the next turn).
#include <QAnimationDriver>
#include <QCoreApplication>

namespace ChatHistoryTest {

class TestAnimationDriver : public QAnimationDriver {
public:
    static constexpr int kFrameMs = 16;

    TestAnimationDriver() { install(); }
    ~TestAnimationDriver() override { uninstall(); }

    // Like Qt's own driver, the time since the driver last started.
    qint64 elapsed() const override { return m_ms - m_startedAt; }
    void start() override
    {
        m_startedAt = m_ms;
        QAnimationDriver::start();
    }

    void advanceBy(int ms)
    {
        for (int done = 0; done < ms;) {
            QCoreApplication::sendPostedEvents();
            const int step = ms - done < kFrameMs ? ms - done : kFrameMs;
            m_ms += step;
            done += step;
            advance();
        }
        QCoreApplication::sendPostedEvents();
    }
    void frame() { advanceBy(kFrameMs); }

private:
    qint64 m_ms = 0;
    qint64 m_startedAt = 0;
};

} // namespace ChatHistoryTest
