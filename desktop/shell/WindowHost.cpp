/*
 * Finds the host by cross-casting the application instance; otherwise null.
 */
#include "WindowHost.h"

#include "TKE/Application.h"

WindowHost* WindowHost::current()
{
    return dynamic_cast<WindowHost*>(TKE::Application::instance());
}
