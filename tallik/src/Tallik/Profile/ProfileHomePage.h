#pragma once
// Tallik::Profile::ProfileHomePage: the profile tab's home page: the main subscription's avatar,
// name and number, the wallet card, and the entries to personas, flows, numbers, account settings
// and integrations; its menu manages the main persona, previews the contact card and logs out.
// Entries open their page as the second page of the profile stack.
#include "TKD/TkdAvatarInfo.h"
#include "TKD/TkdListener.h"
#include "TKD/TkdSubscription.h"
#include "TKD/TkdSubscriptionList.h"
#include "Tallik/Utils/PageWithMenu.h"
#include "Tallik/Widgets/CardScrollKeeper.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Tallik::Widgets {
class CardLayoutWidget;
}

namespace Tallik::Profile {

class ProfileHomePage : public Utils::PageWithMenu {
public:
    static constexpr int kAvatarRadius = 16;
    static constexpr int kBalanceSize = 50;

    explicit ProfileHomePage(TKD::UiContext& ctx);

    QString title() const override { return "Profile"; }
    QWidget* createWidget(Utils::ViewController& controller, QWidget* parent) override;
    // A new balance of a loaded wallet is written into the wallet card; the card alone is made
    // anew when the wallet turns loaded; a main subscription of another look has its avatar and
    // header made anew in place; the rest stays (an update-state notice changes nothing shown).
    bool refreshWidget() override;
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
    // The wallet card that opens the wallet page; remembered with what it shows.
    QWidget* ownWalletCard(QWidget* box);
    void openSecond(std::shared_ptr<Utils::ViewPage> page);

    TKD::UiContext& m_ctx;
    TKD::TkdSubscription m_subscription = TKD::TkdSubscription::dummy();
    std::shared_ptr<TKD::TkdSubscriptionListener> m_listListener;
    // The card's scroll offset, kept across the page's rebuilds.
    Widgets::CardScrollKeeper m_scroll;
    TKD::TkdListenerPtr m_walletListener;
    TKD::TkdListenerPtr m_updateListener;
    // What the last widget shows: the subscription's header and avatar, the wallet card's state.
    struct Shown {
        QString name, number;
        TKD::TkdAvatarInfo avatar;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;
    std::optional<Shown> m_shown;
    QPointer<Widgets::CardLayoutWidget> m_card;
    QPointer<QWidget> m_wallet; // in the latest content
    std::optional<std::pair<bool, QString>> m_walletShows;
};

} // namespace Tallik::Profile
