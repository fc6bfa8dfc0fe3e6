/*
 * Shows the main subscription's avatar and header, the wallet card and the entries to other pages
 * on one scrolling card. Wallet notices, update-service notices and list notices about the held
 * subscription each call update(). createWidget and ownWalletCard record what they drew in m_shown
 * and m_walletShows, and refreshWidget compares these with the present state to change just the
 * parts that differ. The subscription is a dummy until the first activation with an account list.
 * Listeners made by the constructor and by onPageActivated are removed in onPageDispose.
 */
#include "Tallik/Profile/ProfileHomePage.h"

#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Profile/ProfileEntry.h"

#include "TKD/TkdUpdateService.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "Tallik/Account/AccountSettingsPage.h"
#include "Tallik/CloudFiles/IntegrationsPage.h"
#include "Tallik/Numbers/PNMPage.h"
#include "Tallik/Privacy/ACLLoaderForPreviewPage.h"
#include "Tallik/Wallet/ProfileWallet.h"
#include "Tallik/Profile/ProfileManageSubscription.h"
#include "Tallik/Profile/ProfileSubscriptionsListPage.h"
#include "Tallik/Profile/ProfileViewController.h"
#include "Tallik/Utils/SubscriptionDisplay.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/CardLayoutWidget.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Layout/Panel.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Controls/TappableWidget.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::Profile {

namespace KitColors = Widgets::KitColors;
using Widgets::KitLabel::make;

namespace {

// The light-blue rounded ground of the wallet card.
class WalletGround : public Widgets::TappableWidget {
public:
    WalletGround(std::function<void()> onTap, QWidget* parent) : TappableWidget(std::move(onTap), parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(KitColors::lightAccent));
        p.drawRoundedRect(rect(), 8, 8);
    }
};

// The white "Top up balance" pill, 32 high.
class Pill : public QLabel {
public:
    explicit Pill(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        // Plain text keeps the label from reading its text as markup.
        setTextFormat(Qt::PlainText);
        setFont(Widgets::KitFont::semibold(14));
        setFixedHeight(32);
        setAlignment(Qt::AlignCenter);
        // The side margins equal the corner radius, so the text starts where the rounded ends
        // stop.
        setContentsMargins(16, 0, 16, 0);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        {
            // The inner block ends this painter before the base class paints: Qt allows one active
            // painter on a widget at a time.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The radius is half the fixed height of 32, which makes the ends half circles.
            p.drawRoundedRect(rect(), 16, 16);
        }
        // The base class draws the text last; painted earlier, it would vanish under the white
        // fill.
        QLabel::paintEvent(e);
    }
};

} // namespace

ProfileHomePage::ProfileHomePage(TKD::UiContext& ctx) : PageWithMenu(true), m_ctx(ctx)
{
    m_titleType = Utils::ViewPageTitleType::full;
    m_walletListener = TKD::TkdWallet::instance(ctx).createListener([this] { update(); });
    m_updateListener = TKD::TkdUpdateService::instance(ctx).addListener([this] { update(); });
}

// Reads the main subscription again at each activation, but adds the list listener once. Without
// an account list the page keeps the record it has, at first the dummy.
void ProfileHomePage::onPageActivated()
{
    auto list = TKD::TkdSubscriptionList::current(m_ctx);
    if (!list) return;
    m_subscription = list->mainSubscription();
    // A second listener would overwrite the pointer to the first, which onPageDispose could then
    // no longer remove.
    if (m_listListener) return;
    m_listListener = list->createListener([this](uint64_t id) {
        // Notices about other subscriptions are dropped. For the held one the main subscription is
        // looked up again, since m_subscription is the page's own copy and doesn't follow the
        // list.
        if (id != m_subscription.subscriptionId) return;
        if (auto l = TKD::TkdSubscriptionList::current(m_ctx)) m_subscription = l->mainSubscription();
        update();
    });
}

void ProfileHomePage::onPageDispose()
{
    TKD::TkdWallet::instance(m_ctx).removeListener(m_walletListener);
    TKD::TkdUpdateService::instance(m_ctx).removeListener(m_updateListener);
    // The list may be gone by now, for instance after a logout; then dropping the pointer is all
    // that's left to do.
    if (auto list = TKD::TkdSubscriptionList::current(m_ctx); list && m_listListener)
        list->removeListener(m_listListener);
    m_listListener.reset();
    PageWithMenu::onPageDispose();
}

// Returns the card itself when the wallet is loaded, otherwise the overlay built around it, so
// callers must place the returned widget and not look for the card.
QWidget* ProfileHomePage::walletCard(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    TKD::TkdWallet& wallet = TKD::TkdWallet::instance(ctx);
    const bool loaded = wallet.isLoaded();
    // An unloaded wallet gets an empty tap handler. The handler is fixed here, which is why
    // refreshWidget builds a new card when the wallet turns loaded.
    auto* card = new WalletGround(loaded ? std::move(onTap) : nullptr, parent);
    card->setObjectName("profile.wallet");
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(8);
    column->addWidget(make("Wallet", Widgets::KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    // The row has no parent widget yet; the balance label gets the card as its parent when
    // addLayout puts the row into the column.
    auto* row = new QHBoxLayout;
    auto* balance = make("$" + wallet.balanceAsString(), Widgets::KitFont::semibold(kBalanceSize),
                         QColor::fromRgba(KitColors::accent));
    // refreshWidget finds the label by this name to write a new balance; under another name it
    // would replace the whole card each time.
    balance->setObjectName("profile.wallet.balance");
    row->addWidget(balance);
    row->addStretch(1);
    row->addWidget(new Pill("Top up balance", card), 0, Qt::AlignVCenter);
    column->addLayout(row);
    auto* hint = make("Add money to your wallet and control your Tallik subscription", Widgets::KitFont::regular(14),
                      QColor::fromRgba(KitColors::grey));
    hint->setWordWrap(true);
    column->addWidget(hint);
    if (loaded) return card;
    return Widgets::WaitIndicator::overlay(ctx, kBalanceSize, Widgets::WaitIndicator::kVeilAlpha, card);
}

// Builds the card and records its state in m_walletShows and m_wallet. A caller that replaces a
// card must save the old pointer first, because m_wallet is overwritten here.
QWidget* ProfileHomePage::ownWalletCard(QWidget* box)
{
    TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    m_walletShows = std::pair(wallet.isLoaded(), wallet.balanceAsString());
    m_wallet = walletCard(
        m_ctx,
        [this] {
            // The controller is asked for at the tap, not when the card is built, and a page
            // without one ignores the tap.
            if (auto* c = controller()) c->setSecondPage(std::make_shared<Wallet::ProfileWallet>(m_ctx));
        },
        box);
    return m_wallet;
}

QWidget* ProfileHomePage::content(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(ownWalletCard(box));
    column->addSpacing(10);
    auto entry = [&](const QString& icon, const QString& name, const QString& text, std::function<void()> open) {
        column->addWidget(ProfileEntry::build(m_ctx, icon, name, text, std::move(open), box));
    };
    // Personas and Flows open the same page class; the second argument, 1 here and 2 for Flows, is
    // all that sets the two apart.
    entry(
        "user.svg", "Personas",
        QString::fromUtf8("Persona is your alter ego with its own profile. Use it if you don\u2019t want to share your "
                          "main number."),
        [this] { openSecond(std::make_shared<ProfileSubscriptionsListPage>(m_ctx, 1)); });
    entry("flows.svg", "Flows",
          "Create various call flows (aka IVR menu) and use them for inbound and outbound communictions",
          [this] { openSecond(std::make_shared<ProfileSubscriptionsListPage>(m_ctx, 2)); });
    entry("phone.svg", "Numbers", "Buy additional phone numbers or bring your existing phone lines into Tallik",
          [this] { openSecond(std::make_shared<Numbers::PNMPage>(m_ctx)); });
    column->addSpacing(22);
    column->addWidget(Widgets::Panel::groupTitle("Additional settings", box));
    entry("user-fat.svg", "Account settings", {},
          [this] { openSecond(std::make_shared<Account::AccountSettingsPage>(m_ctx)); });
    entry("arrow-right-left.svg", "Integrations", {},
          [this] { openSecond(std::make_shared<CloudFiles::IntegrationsPage>(m_ctx)); });
    return box;
}

QWidget* ProfileHomePage::createWidget(Utils::ViewController&, QWidget* parent)
{
    Widgets::CardLayoutWidget::Config config;
    // A shared_ptr must already own the page here, or shared_from_this throws.
    config.page = shared_from_this();
    // The shown subscription's avatar as it stands when the tile is made (again).
    config.avatarBuilder = [this](double w, double h) {
        Widgets::Avatar2::Style style;
        style.borderRadius = kAvatarRadius;
        return Widgets::Avatar2::buildWidget(m_ctx, Utils::SubscriptionDisplay::avatarInfo(m_subscription), h, w,
                                             style);
    };
    config.headerBuilder = [this](double position) {
        return Widgets::CardLayoutWidget::buildContactHeader3(m_ctx, m_subscription.fullName,
                                                              Utils::SubscriptionDisplay::numberDisplay(m_subscription),
                                                              position);
    };
    config.infoBuilder = [this](double) { return content(nullptr); };
    // The scroll keeper needs the config before it is moved into the card below.
    m_scroll.keep(config);
    auto* card = new Widgets::CardLayoutWidget(std::move(config), parent);
    card->setObjectName("profile.home");
    m_card = card;
    m_shown = shown();
    return card;
}

// Uses the same display calls as the avatar and header builders, so a difference between two
// results means that the drawn look is out of date.
ProfileHomePage::Shown ProfileHomePage::shown() const
{
    return {m_subscription.fullName, Utils::SubscriptionDisplay::numberDisplay(m_subscription),
            Utils::SubscriptionDisplay::avatarInfo(m_subscription)};
}

// Returns false when the page can't be updated in place: nothing drawn yet, a tracked widget
// destroyed (its QPointer is then null), or no column to put a new wallet card in.
bool ProfileHomePage::refreshWidget()
{
    if (!m_card || !m_wallet || !m_shown) return false;
    // Another main subscription's look: its avatar and header are made anew in their places, the
    // entries and the wallet card stay (a press or the pointer on one goes on).
    const Shown look = shown();
    if (look.avatar != m_shown->avatar) m_card->rebuildAvatar();
    // Avatar and header are judged apart: a new name with an equal avatar info rebuilds the header
    // alone.
    if (look.name != m_shown->name || look.number != m_shown->number) m_card->rebuildHeader();
    // Stored before the wallet part, which has several ways out, so the new look is remembered on
    // each of them.
    m_shown = look;
    TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    const std::pair<bool, QString> now(wallet.isLoaded(), wallet.balanceAsString());
    // Loaded state and balance are compared together: (true, "5.00") against (true, "5.00") ends
    // here, with the wallet card untouched.
    if (m_walletShows == now) return true;
    // Loaded before and now: the new balance is written into the card, which keeps a press or the
    // pointer on it.
    if (m_walletShows && m_walletShows->first && now.first) {
        if (auto* balance = m_wallet->findChild<QLabel*>("profile.wallet.balance")) {
            // From (true, "5.00") to (true, "7.50") the label just becomes "$7.50". From (false,
            // "0.00") to (true, "7.50") this branch is skipped, because the cover and the empty
            // tap handler have to go too.
            balance->setText("$" + now.second);
            m_walletShows = now;
            return true;
        }
    }
    QWidget* box = m_wallet->parentWidget();
    auto* column = box ? qobject_cast<QVBoxLayout*>(box->layout()) : nullptr;
    if (!column) return false;
    // Saved because ownWalletCard points m_wallet at the new card.
    QWidget* old = m_wallet;
    Widgets::replaceInLayout(column, old, ownWalletCard(box));
    return true;
}

void ProfileHomePage::openSecond(std::shared_ptr<Utils::ViewPage> page)
{
    ProfileViewController::instance(m_ctx).setSecondPage(std::move(page));
}

QWidget* ProfileHomePage::buildMenu()
{
    std::vector<Widgets::CMItem> items;
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    items.emplace_back("Manage persona", [this, weak] {
        // The weak pointer is tested first, so controller() isn't called through a page that has
        // been destroyed while its menu was open.
        if (!weak.lock() || !controller()) return;
        auto list = TKD::TkdSubscriptionList::current(m_ctx);
        if (!list) return;
        controller()->setSecondPage(std::make_shared<ProfileManageSubscription>(m_ctx, list->at(0)));
    });
    items.emplace_back("View contact card", [this, weak] {
        if (!weak.lock() || !controller()) return;
        const auto& client = TKD::Zaz::ZazState::of(m_ctx).client();
        // Without a client or a persona the tap does nothing; otherwise the first persona's uid
        // picks the card to preview.
        if (!client || client->personas().empty()) return;
        controller()->setSecondPage(
            std::make_shared<Privacy::ACLLoaderForPreviewPage>(m_ctx, int64_t(client->personas().front()->uid())));
    });
    items.emplace_back("Log out", [this, weak] {
        if (weak.lock()) logOut();
    });
    return new Widgets::ContextMenu(m_ctx, std::move(items));
}

void ProfileHomePage::logOut()
{
    // The dialog's callback holds the context instead of the page, so confirming still works if
    // the page has gone meanwhile.
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikConfirmDialog::push(ctx,
                                       {"Log out", "Are you sure you want to log out?", "Cancel", "Continue", [&ctx] {
                                            // The session is looked up when the user confirms,
                                            // since it may have ended while the dialog was open.
                                            if (auto* session = TKD::TkdUserSession::current(ctx))
                                                session->logout(true);
                                        }});
}

} // namespace Tallik::Profile
