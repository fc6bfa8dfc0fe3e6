#pragma once
// Tallik::Profile::ProfileHomePage: the profile tab's home page: the main subscription's avatar,
// name and number, the wallet card, and the entries to personas, flows, numbers, account settings
// and integrations; its menu manages the main persona, previews the contact card and logs out.
// Entries open their page as the second page of the profile stack.
#include "TKD/TkdListener.h"
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Utils/PageWithMenu.h"
#include "Tallik/Widgets/CardScrollKeeper.h"

#include <functional>
#include <memory>

namespace Tallik::Profile {

class ProfileHomePage : public Utils::PageWithMenu {
public:
    static constexpr int kAvatarRadius = 16;
    static constexpr int kBalanceSize = 50;

    explicit ProfileHomePage(TKD::UiContext& ctx);

    QString title() const override { return "Profile"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    QWidget* buildMenu() override;
    void onPageActivated() override;
    void onPageDispose() override;

    const TKD::TkdSubscription& shownSubscription() const { return m_subscription; }
    // The light-blue card with the balance; covered by a waiting indicator and inert until loaded.
    static QWidget* walletCard(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent = nullptr);
    // Asks, then logs the session out revoking it.
    void logOut();

private:
    QWidget* content(QWidget* parent);
    void openSecond(std::shared_ptr<Utils::ViewPage> page);

    TKD::UiContext& m_ctx;
    TKD::TkdSubscription m_subscription = TKD::TkdSubscription::dummy();
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listListener;
    // The card's scroll offset, kept across the page's rebuilds.
    Widgets::CardScrollKeeper m_scroll;
    TKD::TkdListenerPtr m_walletListener;
    TKD::TkdListenerPtr m_updateListener;
};

} // namespace Tallik::Profile
