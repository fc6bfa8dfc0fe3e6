#include "WinApp.h"

#include "Log/Log.h"

#include <cstdlib>
#include <exception>
#include <string>

namespace {
WinApp* g_instance = nullptr;

// An exception out of an event handler (a click, a timer, a posted call) is the toolkit's error:
// it is written at panic level and the event loop goes on; Qt itself would end the process.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

    bool notify(QObject* receiver, QEvent* event) override
    {
        std::string text;
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            // A text that cannot be read is written as an empty one.
            try {
                text = e.what();
            } catch (...) {
                text.clear();
            }
        } catch (...) {}
        // C++ exceptions carry no stack.
        LOG_PNC("[ZONE GUARD] Unhandled Qt exception: %s, stack: ", text.c_str());
        return false;
    }
};

// Before the application object exists: the platform plug-in is chosen at its construction.
int& pinPlatform(int& argc)
{
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    return argc;
}
} // namespace

WinApp::WinApp(int& argc, char** argv) : m_app(std::make_unique<GuardedApplication>(pinPlatform(argc), argv))
{
    QApplication::setQuitOnLastWindowClosed(false);
    g_instance = this;
}

WinApp::~WinApp()
{
    if (g_instance == this) g_instance = nullptr;
}

WinApp* WinApp::instance()
{
    return g_instance;
}

int WinApp::run()
{
    return QApplication::exec();
}
