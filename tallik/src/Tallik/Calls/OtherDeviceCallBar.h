#pragma once
// Tallik::Calls::OtherDeviceCallBar: the top bar of a call that runs on another of the user's
// devices: its avatar (dual border); while expanded its name over "You're in a call on other
// device"; while selected a white "Connect" pill whose menu adds this device to the call or
// transfers the call here, either way making it the active call without showing the main window.
// The opened menu is handed to onMenu; the row removes it when this call's bar goes. GUI thread
// only.
#include "Tallik/Calls/CallBarFlex.h"
#include "Tallik/Calls/TopCallBar.h"

#include <functional>
#include <memory>

namespace TKD {
class TkdCallSessionImpl;
class UiContext;
}

namespace Tallik::Calls {

class OtherDeviceCallBar : public TopCallBar {
public:
    // The Connect menu opens under the button, right edges aligned, moved by this much.
    static constexpr int kConnectMenuShift = 3;

    OtherDeviceCallBar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, int index,
                       const CallBarFlex& state, Callbacks callbacks,
                       std::function<void(QWidget* menu, const std::shared_ptr<TKD::TkdCallSessionImpl>&)> onMenu,
                       QWidget* parent = nullptr);

    const std::shared_ptr<TKD::TkdCallSessionImpl>& call() const { return m_call; }
    // The call's name (while its title shows) and picture as they are now, in place: the Connect
    // button stays. False when the bar has no such parts to update.
    bool showCallInPlace(bool expanded);

private:
    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
};

} // namespace Tallik::Calls
