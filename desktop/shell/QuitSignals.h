#pragma once
// QuitSignals: SIGTERM and SIGINT end the program through its own quit path (the orderly stop)
// instead of killing it. The handler only writes the signal's number to a socket pair; the GUI
// thread reads it and calls the quit hook. A second signal of the same kind, once the first has
// come, ends the process as the default would. The handlers are put back when it is destroyed.
// Thread: the GUI thread; one at a time.
#include <QObject>

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

class QuitSignals : public QObject {
public:
    explicit QuitSignals(std::function<void(int signal)> quit);
    ~QuitSignals() override;
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    static void onSignal(int signal);
    void readSignal();

    std::function<void(int)> m_quit;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldInt {};
    int m_fds[2] = {-1, -1};
};
