#pragma once
// Tallik::Chat::History::HistoryFrameTicker: the frame clock of the history's flings and scroll
// animations: an endless animation (duration -1) on Qt's animation timer, so a test animation
// driver steps it. Its time runs on across stops and starts. Owned by the history view; the UI
// thread.
#include <QAbstractAnimation>

#include <functional>

namespace Tallik::Chat::History {

class HistoryFrameTicker : public QAbstractAnimation {
public:
    // onFrame gets the ticker's time in seconds.
    HistoryFrameTicker(std::function<void(double)> onFrame, QObject* parent = nullptr);

    int duration() const override { return -1; }
    // Starts unless running.
    void ensureRunning();

protected:
    void updateCurrentTime(int currentTime) override;
    void updateState(State newState, State oldState) override;

private:
    std::function<void(double)> m_onFrame;
    qint64 m_base = 0; // the time the ticker had reached when it last stopped
    qint64 m_last = 0;
};

} // namespace Tallik::Chat::History
