#pragma once
// BridgedWindow: what a window's bridge (WinWindow) asks of the program window it stands for: the
// native show, hide and move, the window's channel and textures, and the end of the bridge. The
// application's host windows implement it, so the bridge knows neither them nor the application.
// Thread: the GUI thread.
#include "WinChannel.h"

#include <cstdint>
#include <memory>

class TextureRegistrar;

class BridgedWindow {
public:
    virtual ~BridgedWindow() = default;

    // The program's main window: its UI runs on the application's main queue.
    virtual bool isMainWindow() const = 0;
    // The window's channel: the application's main channel for the main window, a new one of
    // windowId for another; null without an application.
    virtual WinChannel::Ptr openChannel(uint32_t windowId) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void MoveBy(int dx, int dy) = 0;
    // The texture registrar of the window's UI instance; null while it has none.
    virtual std::shared_ptr<TextureRegistrar> textures() const = 0;
    // The bridge let the window go: the main window ends the event loop; another's native window,
    // unless closed already, is destroyed in a later main-thread task.
    virtual void bridgeDetached(bool closed) = 0;
};
