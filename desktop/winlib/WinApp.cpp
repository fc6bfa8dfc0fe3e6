#include "WinApp.h"

#include <cstdlib>

namespace {
WinApp* g_instance = nullptr;

// Before the application object exists: the platform plug-in is chosen at its construction.
int& pinPlatform(int& argc)
{
    ::setenv("QT_QPA_PLATFORM", "xcb", 0);
    return argc;
}
} // namespace

WinApp::WinApp(int& argc, char** argv) : m_app(std::make_unique<QApplication>(pinPlatform(argc), argv))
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
