#pragma once
// Tallik::Conf::ConfMicLevel: the microphone level over a call's mute button: the kit's level bar
// reading the call's speaking-level state. Keeps the call alive while it shows. GUI thread.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Media/AudioActivityState.h"

#include <QSize>
#include <QWidget>

#include <map>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class ConfMicLevel : public QWidget, private Widgets::AudioActivityState {
public:
    // The level bar's size on the panel's 24 px icon.
    static constexpr QSize kBar{4, 8};

    ConfMicLevel(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QSize size,
                 QWidget* parent = nullptr);
    ~ConfMicLevel() override;

private:
    ListenerId createListener(std::function<void()> onChanged) override;
    void removeListener(ListenerId id) override;
    int levelForCall(int64_t callId) const override;
    double micLevel() const override;

    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    std::map<ListenerId, std::shared_ptr<std::function<void()>>> m_listeners;
    ListenerId m_next = 1;
};

} // namespace Tallik::Conf
