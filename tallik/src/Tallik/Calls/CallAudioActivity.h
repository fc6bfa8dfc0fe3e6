#pragma once
// Tallik::Calls::CallAudioActivity: the kit's audio-activity view of one call session's speaking
// levels, for the level meters of the call screens. It keeps the session alive, so meters retired
// after their call went still read a live state. GUI thread only.
#include "TKD/TkdASState.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Media/AudioActivityState.h"

#include <map>
#include <memory>

namespace Tallik::Calls {

class CallAudioActivity : public Widgets::AudioActivityState {
public:
    explicit CallAudioActivity(std::shared_ptr<TKD::TkdCallSessionImpl> call)
        : m_call(std::move(call)), m_state(m_call->audioState())
    {}
    ~CallAudioActivity() override;

    ListenerId createListener(std::function<void()> onChanged) override;
    void removeListener(ListenerId id) override;
    int levelForCall(int64_t callId) const override { return int(m_state.levelForCall(uint32_t(callId))); }
    double micLevel() const override { return m_state.micLevel(); }

private:
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    TKD::TkdASState& m_state;
    ListenerId m_next = 1;
    std::map<ListenerId, std::shared_ptr<TKD::TkdASStateListener>> m_listeners;
};

} // namespace Tallik::Calls
