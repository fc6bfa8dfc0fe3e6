#pragma once
// Tallik::Identity::IdentityVerificationPanel: "Your identity" of the account settings: the
// verification's status with start, retry or cancel, or the verified identities with "Apply" and
// a right-click "Delete". It observes the identity store and keeps its status loop running while
// it lives.
#include "Tallik/Widgets/Layout/RebuildingPanel.h"
#include "Tallik/Identity/IdentityController.h"

#include <functional>
#include <memory>

namespace Tallik::Utils {
class ViewPage;
}

namespace Tallik::Identity {

class IdentityVerificationPanel : public Widgets::RebuildingPanel, public IdentityControllerObserver {
public:
    enum class Display { notVerified, verified, needsInput, processing };
    static Display displayFor(const QString& status);
    static constexpr const char* kSupportEmail = "support@tallik.com";

    // push opens a page on the stack that shows the panel (a page's pusher()).
    IdentityVerificationPanel(TKD::UiContext& ctx, std::function<void(std::shared_ptr<Utils::ViewPage>)> push);
    ~IdentityVerificationPanel() override;

    void onIdentityDataUpdate() override { redraw(); }
    void onVerificationStatusUpdate() override { redraw(); }
    void deleteIdentity(const IdentityController::Verification& v);

protected:
    QWidget* build() override;

private:
    QWidget* statusItem();
    QWidget* identityItem(const IdentityController::Verification& v, bool last);

    std::function<void(std::shared_ptr<Utils::ViewPage>)> m_push;
};

} // namespace Tallik::Identity
