#pragma once
// Tallik::Calls::HoldCallBar: the bar of a call on hold under the Phone tab's page: its avatar with
// a pause cover while held, its name and "call is on HOLD", "Back to call" (makes it the active
// call through the main window), "Transfer" while the active call is the consultation call that
// the held one names (both white pills 160 wide, in the accent and in red), and a 36 px red round
// hang-up with the leave sign, 20 px apart. A chat call's avatar shows the chat's avatars once the
// owner has them. No listener of its own: the owner hands it what the held call shows now (follow),
// and the bar takes a new picture, name or Transfer button in place, so a press on its buttons outlasts the held
// call's changes. GUI thread.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Widgets/Avatars/CallAvatar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class HoldCallBar : public QWidget {
public:
    static constexpr int kOvalWidth = 160;
    static constexpr int kControlsGap = 20;

    HoldCallBar(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars = std::nullopt, QWidget* parent = nullptr);

    // Neither is a conference, the held call names a transfer call, and the active call is that one.
    static bool isReadyToTransfer(const TKD::TkdCallSessionImpl& held, const TKD::TkdCallSessionImpl* active);

    // What a bar of the call shows now: its picture, the pause cover, the name and the Transfer button.
    struct Shows {
        const void* call = nullptr;
        Widgets::CallAvatar::Session avatar;
        bool onHold = false;
        QString name;
        bool transfer = false;
        bool operator==(const Shows&) const = default;
    };
    static Shows showsOf(TKD::UiContext& ctx, const std::shared_ptr<TKD::TkdCallSessionImpl>& call,
                         std::optional<QList<TKD::TkdAvatarInfo>> chatAvatars = std::nullopt);
    const Shows& shows() const { return m_shows; }
    // Shows now in place: a new picture, pause cover or name, and "Transfer" coming or going; the
    // other buttons stay. False, with nothing changed, when now is another call: that takes a new bar.
    bool follow(const Shows& now);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QWidget* buildPicture();
    QWidget* transferButton();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    Shows m_shows;
    QWidget* m_picture = nullptr;
    QLabel* m_name = nullptr;
    QHBoxLayout* m_controls = nullptr;
    QWidget* m_transfer = nullptr;
};

} // namespace Tallik::Calls
