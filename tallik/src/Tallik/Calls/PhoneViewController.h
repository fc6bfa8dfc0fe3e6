#pragma once
// Tallik::Calls::PhoneViewController: the Phone tab's page stack (per window, kept for the run):
// PhoneHomePage at home and at most one page above it, a contact card. Another persona selected
// or a change of the user session's active call pops it to home. tryDial leaves the number for
// the next dial field, pops to home, shows the Phone tab and builds the home page again.
#include "TKD/TkdUserSession.h"
#include "Tallik/Utils/RootViewController.h"

#include <memory>

namespace TKD {
class UiContext;
}
namespace TKD::Zaz {
class ZazContact;
class ZazStateListener;
}

namespace Tallik::Calls {

class PhoneHomePage;

class PhoneViewController : public Utils::RootViewController, public TKD::TkdUserSessionListenerMixIn {
public:
    explicit PhoneViewController(TKD::UiContext& ctx);
    ~PhoneViewController() override;

    // The window's stack, following the window's current user session.
    static PhoneViewController& instance(TKD::UiContext& ctx);

    PhoneHomePage& home() const;
    void tryDial(const QString& number);
    void showContact(const std::shared_ptr<TKD::Zaz::ZazContact>& contact);

    void onActiveCallChanged() override { popToHome(); }

private:
    // Listens to the current user session instead of the one before.
    void followSession();

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKD::Zaz::ZazStateListener> m_persona;
    TKD::TkdUserSession* m_session = nullptr;
};

} // namespace Tallik::Calls
