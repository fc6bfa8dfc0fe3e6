#pragma once
// Tallik::Account::ChangeCellPhonePage: changes the account's cell number. The new number is
// verified as at sign-in; a confirmed code of this very account only rewrites the stored sign-in,
// one of another account asks for a new number, and a new number is bound with a phone number
// update whose sign-in is stored only once it succeeded. Failures start the verification over.
#include "TKD/Rest/TkdRESTLoginInfo.h"
#include "TKD/Rest/TkdRESTSignupToken.h"
#include "TKD/Scheduler.h"
#include "Tallik/Pnv/PNVStateLogin.h"
#include "Tallik/Utils/ViewPage.h"

#include <memory>
#include <optional>

namespace TKD {
class UiContext;
}

namespace Tallik::Account {

class ChangeCellPhonePage : public Utils::ViewPage {
public:
    explicit ChangeCellPhonePage(TKD::UiContext& ctx);
    ~ChangeCellPhonePage() override;

    QString title() const override { return "Change cell phone"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    void onPageDispose() override;

    Pnv::PNVStateLogin& state() { return *m_state; }
    // What a finished verification answered.
    void onVerified(const std::optional<TKD::Rest::TkdRESTLoginInfo>& login,
                    const std::optional<TKD::Rest::TkdRESTSignupToken>& signup);
    // Writes a sign-in into the identity section and flushes it.
    static void storeLogin(TKD::UiContext& ctx, const TKD::Rest::TkdRESTLoginInfo& login);

private:
    void onStateChanged();
    void updateNumber(const QString& number, const TKD::Rest::TkdRESTSignupToken& token);
    void later(std::function<void()> fn);
    void release();

    TKD::UiContext& m_ctx;
    // Shared with the page's verification widget, which may outlive the page.
    std::shared_ptr<Pnv::PNVStateLogin> m_state;
    uint64_t m_listener = 0;
    TKD::Scheduler::Id m_later = 0;
};

} // namespace Tallik::Account
