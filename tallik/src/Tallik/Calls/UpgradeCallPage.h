#pragma once
// Tallik::Calls::UpgradeCallPage: the first page of the invite dialog's Link tab for a two-party
// call: asks for the call to become a conference, waits, and gives its place to the meeting
// invite page once it is one; it leaves when the call stops being this device's active call.
// GUI thread only.
#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Utils/ViewPage.h"

#include <QMargins>
#include <QString>

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Calls {

class UpgradeCallPage : public Utils::ViewPage, public TKD::TkdCallSessionListenerMixin {
public:
    UpgradeCallPage(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, uint64_t hostUid, QString name,
                    uint64_t inviteUid, std::optional<QMargins> padding = std::nullopt);
    ~UpgradeCallPage() override;

    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageRemoved() override;
    void onSessionStateChanged() override;

private:
    // Follows the call: the invite page once it is a conference, gone once it left this device.
    void _fixup();
    void stopListening();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::TkdCallSessionImpl> m_call;
    uint64_t m_hostUid;
    QString m_name;
    uint64_t m_inviteUid;
    std::optional<QMargins> m_padding;
    bool m_listening = false;
};

} // namespace Tallik::Calls
