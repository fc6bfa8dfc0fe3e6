#pragma once
// TKD::TkdLobbyConfig: the lobby section of the configuration (start with video, mute the
// microphone), a change notifier: its listeners are told when the native side reports a change.
// Thread: its UI thread.
#include "TKD/TkdConfigSection.h"
#include "TKD/TkdListener.h"

namespace TKD {

class TkdLobbyConfig : public TkdConfigSection {
public:
    using TkdConfigSection::TkdConfigSection;

    bool startVideo() const;
    void setStartVideo(bool on);
    bool muteMic() const;
    void setMuteMic(bool on);
    void flush();

    TkdListenerPtr addListener(std::function<void()> fn) { return m_listeners.create(std::move(fn)); }
    void removeListener(const TkdListenerPtr& listener) { m_listeners.remove(listener); }
    void notifyListeners() { m_listeners.tell(); }

private:
    TkdListeners m_listeners;
};

} // namespace TKD
