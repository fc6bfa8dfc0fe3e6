#pragma once
// Tallik::Account::AccountSettingsPage: "Account settings": the main subscription's cell number
// and country, the identity verification, the devices signed in to the account, and the
// always-block entry. The panels follow their lists while they are shown; the page's scroll
// offset outlives its rebuilds.
#include "Tallik/Utils/ViewPage.h"

namespace TKD {
class UiContext;
}

namespace Tallik::Account {

class AccountSettingsPage : public Utils::ViewPage {
public:
    explicit AccountSettingsPage(TKD::UiContext& ctx);

    QString title() const override { return "Account settings"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;

private:
    TKD::UiContext& m_ctx;
};

} // namespace Tallik::Account
