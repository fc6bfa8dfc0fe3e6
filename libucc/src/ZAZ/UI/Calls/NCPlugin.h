#pragma once
// ZAZ::UI::NCPlugin: the client's plug-in interface through which the chat model reports a chat's
// conference calls. Every report is empty in this base. Owned by the network-side client, which
// release()s it when it is replaced or when the UI side closes. Thread: the UI thread.
namespace ZAZ::UI {

class AChat;
class ACallInfo;

class NCPlugin {
public:
    NCPlugin() = default;
    NCPlugin(const NCPlugin&) = delete;
    NCPlugin& operator=(const NCPlugin&) = delete;
    virtual ~NCPlugin() = default;

    // Deletes the plug-in.
    virtual void release() { delete this; }
    virtual void onSessionReady() {}
    virtual void onChatCallStarted(AChat* /*chat*/, ACallInfo* /*call*/) {}
    virtual void onChatStartFailed(AChat* /*chat*/) {}
    virtual void onChatCallChanged(AChat* /*chat*/, ACallInfo* /*call*/) {}
    virtual void onChatCallEnded(AChat* /*chat*/, ACallInfo* /*call*/) {}
};

} // namespace ZAZ::UI
