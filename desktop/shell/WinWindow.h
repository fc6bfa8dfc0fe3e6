#pragma once
// WinWindow: the TKD::UxWindow of one host window: its id and UI queue in the interface's window
// registry, and the native show, hide, move, textures and destroy, passed to its BridgedWindow. The
// host window owns it; destroy() detaches it, after which native operations are refused. The main
// window uses the application's main UI queue; every other window a queue over a channel of its
// own. Thread: the GUI thread; find() from any thread.
#include "TKD/UxWindow.h"
#include "WinChannel.h"

class BridgedWindow;
class TextureRegistrar;

class WinWindow : public TKD::UxWindow {
public:
    using Ptr = RefObj::Ptr<WinWindow>;

    explicit WinWindow(BridgedWindow* host);
    ~WinWindow() override;

    BridgedWindow* host() const { return m_host; }
    WinChannel* channel() const { return m_channel.get(); }

    // Registers the window and attaches its UI queue.
    void init() override;
    void show() override;
    void hide() override;
    void move(int32_t dx, int32_t dy) override;
    void main_bringToFront() override;
    // Detaches and unregisters; the main window's ends the event loop, another's native window is
    // destroyed in a later main-thread task.
    void destroy() override;
    RefObj::Ptr<TKD::UxVideoViewer> createVideoViewer() override;
    RefObj::Ptr<TKD::UxTexture> createTexture() override;
    // The texture registrar of the host's UI instance; null while there is none or after the
    // bridge let its window go.
    std::shared_ptr<TextureRegistrar> textureRegistrar() const;
    // The host's native window was destroyed.
    void onWindowClosed();

    // The registered host window of the id, or null.
    static Ptr find(uint32_t id);

private:
    // Detaches from the host and unregisters; closed: the native window is gone already.
    void detach(bool closed);

    BridgedWindow* m_host;
    WinChannel::Ptr m_channel;
};
