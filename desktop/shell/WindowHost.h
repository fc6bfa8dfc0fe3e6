#pragma once
// WindowHost: what the program's windows ask of the application that hosts them: which window is
// the main one, its channel and the handler of the windows' channel requests, the main-thread
// task list, the stored placements, the main window's activation, the badge and the end of the
// event loop. DesktopApplication implements it, so the windows do not include the application.
// Thread: the GUI thread, except postToMain (any thread).
#include "TKE/UIQueue.h"
#include "WinChannel.h"

#include <cstdint>

class AppWindow;
class WindowPlacement;

class WindowHost {
public:
    // The running application's, or null.
    static WindowHost* current();

    virtual bool isMainWindow(const AppWindow* window) const = 0;
    // The main window's channel (the interface application's main channel).
    virtual WinChannel::Ptr winMainChannel() const = 0;
    // What the windows' channels act on.
    virtual WinChannel::Windows& channelWindows() = 0;
    virtual void postToMain(TKE::UIQueue::Task task) = 0;
    // Ends the event loop with code 0.
    virtual void quit() = 0;
    virtual WindowPlacement* placement() const = 0;
    // Activation changes of window 1.
    virtual void windowActivated(uint32_t id, bool active) = 0;
    // Applies the stored unread count again (each show of a window).
    virtual void reapplyBadge() = 0;
    // The main window's first paint was seen.
    virtual void mainWindowReady() {}

protected:
    ~WindowHost() = default;
};
