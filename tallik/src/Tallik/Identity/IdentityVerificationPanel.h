#pragma once
// Tallik::Identity::IdentityVerificationPanel: "Your identity" of the account settings: the
// verification's status with start, retry or cancel, or the verified identities with "Apply" and
// a right-click "Delete". It observes the identity store and keeps its status loop running while
// it lives. A store notice that leaves what it shows as it was (a fetch's start and end over the
// same identities, a name check, a status of the same display state) leaves the rows in place, so
// a press or the pointer on them outlasts it.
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

    void onIdentityDataUpdate() override { refresh(); }
    void onVerificationStatusUpdate() override { refresh(); }
    void deleteIdentity(const IdentityController::Verification& v);
    // Opens "Apply to" for a verified name on the stack that shows the panel.
    void applyIdentityToPersona(const QString& verifiedName);
    // Asks whether to cancel the running verification; "Yes" resets it.
    void cancelVerification();

protected:
    QWidget* build() override { return buildIdentity(); }

private:
    // What the store's state shows: the wait, the status item's display state, or the identities.
    QString shownState() const;
    // Draws again when what it shows changed.
    void refresh();
    QWidget* buildIdentity();
    QWidget* buildStatusItem();
    QWidget* buildIdentityItem(const IdentityController::Verification& v, bool last);

    std::function<void(std::shared_ptr<Utils::ViewPage>)> m_push;
    QString m_shown;
};

} // namespace Tallik::Identity
