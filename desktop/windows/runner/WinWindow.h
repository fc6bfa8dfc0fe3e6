#pragma once
// WinWindow: the registry entry of one host window: its id (from 1, never reused), its UI queue
// and the native show, hide, move and destroy. The host window owns it; destroy() detaches it,
// after which native operations are refused. The main window uses the application's main UI
// queue; every other window a queue over a channel of its own. Thread: the GUI thread; find()
// from any thread.
#include "TKE/UIQueue.h"
#include "WinChannel.h"

#include <memory>

class AppWindow;

class WinWindow : public std::enable_shared_from_this<WinWindow> {
public:
    explicit WinWindow(AppWindow* host);
    ~WinWindow();
    WinWindow(const WinWindow&) = delete;
    WinWindow& operator=(const WinWindow&) = delete;

    uint32_t id() const { return m_id; }
    AppWindow* host() const { return m_host; }
    const TKE::UIQueue::Ptr& queue() const { return m_queue; }
    WinChannel* channel() const { return m_channel.get(); }

    // Registers the window and attaches its UI queue.
    void init();
    void show();
    void hide();
    void move(int dx, int dy);
    // Detaches and unregisters; the main window's ends the event loop, another's native window is
    // destroyed in a later main-thread task.
    void destroy();
    // The host's native window was destroyed.
    void onWindowClosed();

    static std::shared_ptr<WinWindow> find(uint32_t id);
    // The next id a new window takes.
    static uint32_t nextId();

private:
    uint32_t m_id;
    AppWindow* m_host;
    TKE::UIQueue::Ptr m_queue;
    std::shared_ptr<WinChannel> m_channel;
};
