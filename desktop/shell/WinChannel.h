#pragma once
// WinChannel: the native side of a window's method channel "tallik". It sends the UI the queue's
// wake-up, the close request and dropped files, and answers "hideWindow", "closeWindow" and
// "createWindow"; other methods get the not-implemented answer. Sends while the channel is not
// open are dropped. It is the window's TKD::UxChannel: open while the engine's messenger is set.
// Thread: the GUI thread (wake-ups reach it as main-thread tasks).
#include "Channel/MethodChannel.h"
#include "TKD/UxChannel.h"

#include <memory>
#include <string>

class WinChannel : public TKD::UxChannel {
public:
    // What the channel's requests act on; the application's windows in the program.
    class Windows {
    public:
        virtual ~Windows() = default;
        // False when no window has the id; a found window's hide or close is logged first.
        virtual bool hideWindow(uint32_t id) = 0;
        virtual bool closeWindow(uint32_t id) = 0;
        virtual void createWindow(const std::string& name, const std::string& params) = 0;
    };

    static constexpr const char* kName = "tallik";

    using Ptr = RefObj::Ptr<WinChannel>;

    WinChannel(uint32_t windowId, Windows& windows);
    ~WinChannel() override;
    WinChannel(const WinChannel&) = delete;
    WinChannel& operator=(const WinChannel&) = delete;

    uint32_t windowId() const { return m_windowId; }

    // Opens the channel on the window engine's messenger.
    void init(Channel::Messenger& engine);
    void close();

    void wakeUp() override { send("wakeUpQueue"); }
    void sendCloseWindow() { send("onCloseWindow"); }
    void sendDropFile(const std::string& path) { send("onDropFile", Channel::Value(path)); }

    // The handler of incoming calls.
    Channel::Reply dispatch(const Channel::MethodCall& call);

private:
    void send(const char* method, Channel::Value args = {});

    uint32_t m_windowId;
    Windows& m_windows;
    std::unique_ptr<Channel::MethodChannel> m_channel;
};
