#pragma once
// WinApp: the process's one GUI application and its event loop on the first thread. The xcb
// platform is used unless QT_QPA_PLATFORM names another; closing the last window does not quit.
// An exception that escapes an event handler is logged at panic level and the loop goes on.
// Thread: the first thread.
#include <QApplication>

#include <memory>

class WinApp {
public:
    WinApp(int& argc, char** argv);
    ~WinApp();
    WinApp(const WinApp&) = delete;
    WinApp& operator=(const WinApp&) = delete;

    static WinApp* instance();
    // Runs the event loop until quit; the exit code given to quit.
    int run();

private:
    std::unique_ptr<QApplication> m_app;
};
