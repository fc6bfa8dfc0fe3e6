/*
 * Holds one process-wide pointer for each of three hook interfaces. The release store and acquire
 * load let a reader on another thread see the object as it was when set. The pointers own nothing,
 * so whoever sets one must set null before the object goes; null is also the starting value.
 */
#include "TKE/AppHooks.h"

#include <atomic>

namespace TKE::Hooks {

namespace {
std::atomic<MediaSettings*> g_mediaSettings{nullptr};
std::atomic<MainWindow*> g_mainWindow{nullptr};
std::atomic<CallStarter*> g_callStarter{nullptr};
} // namespace

MediaSettings* MediaSettings::instance() noexcept
{
    return g_mediaSettings.load(std::memory_order_acquire);
}

void MediaSettings::setInstance(MediaSettings* settings) noexcept
{
    g_mediaSettings.store(settings, std::memory_order_release);
}

MainWindow* MainWindow::instance() noexcept
{
    return g_mainWindow.load(std::memory_order_acquire);
}

void MainWindow::setInstance(MainWindow* window) noexcept
{
    g_mainWindow.store(window, std::memory_order_release);
}

CallStarter* CallStarter::instance() noexcept
{
    return g_callStarter.load(std::memory_order_acquire);
}

void CallStarter::setInstance(CallStarter* starter) noexcept
{
    g_callStarter.store(starter, std::memory_order_release);
}

} // namespace TKE::Hooks
