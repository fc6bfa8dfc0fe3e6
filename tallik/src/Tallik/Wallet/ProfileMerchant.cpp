/*
 * Shows the payment account's state and keeps the shown tile in step with WalletManager, which
 * holds the status. The page registers as an observer when made and asks for the status; a change
 * then comes in through onWalletPageStateChanged, which either edits the tile in place by
 * followStatus or has the page built anew. createWidget records what it built (m_showsLoading,
 * m_badgeSlot, m_hint, m_badgeShown), and followStatus relies on those records. Handlers on
 * widgets hold the page weakly, while the bank's deletion needs only ctx and can finish after the
 * page is gone.
 */
#include "Tallik/Wallet/ProfileMerchant.h"

#include "TKD/UiContext.h"
#include "TKL/Stripe/TSRStripeRequests.h"
#include "TallikRest/AccessToken.h"
#include "Tallik/Widgets/Layout/PanelCard.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Dialogs/TallikProgressDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Wallet {

namespace KitColors = Widgets::KitColors;
using Widgets::PrivacyUi;
using TKL::Stripe::TSRStripeBankStatus;

// The page observes before it asks for the status, so it is already listening when the answer
// comes.
ProfileMerchant::ProfileMerchant(TKD::UiContext& ctx) : ViewPage(false), m_ctx(ctx)
{
    WalletManager::shared(ctx).addObserver(this);
    m_observing = true;
    WalletManager::shared(ctx).fetchStripeStatus();
}

ProfileMerchant::~ProfileMerchant()
{
    leave();
}

// Runs from both onPageDispose and the destructor; the flag makes the second call do nothing.
// Without it a late destructor could stop a status poll that was started after this page had left.
void ProfileMerchant::leave()
{
    if (!m_observing) return;
    m_observing = false;
    WalletManager::shared(m_ctx).removeObserver(this);
    WalletManager::shared(m_ctx)._stopStatusUpdate();
}

void ProfileMerchant::onWalletPageStateChanged()
{
    // Still no status while the spinner shows: building the page again would only restart the
    // spinner. Once a status is there, followStatus returns false because of m_showsLoading, and
    // update() brings the tile.
    if (m_showsLoading && !WalletManager::shared(m_ctx).status()) return;
    if (!followStatus()) update();
}

bool ProfileMerchant::refreshWidget()
{
    return followStatus();
}

// Returns true only when the tile on screen now matches the status. The slot and the hint are
// guarded pointers, so widgets that were deleted count as no tile, and the caller builds a new
// one.
bool ProfileMerchant::followStatus()
{
    const auto& status = WalletManager::shared(m_ctx).status();
    if (m_showsLoading || !status || !m_badgeSlot || !m_hint) return false;
    m_hint->setText(status->isNotConnected() ? "Click here to connect" : "Click here to go to Stripe Dashboard");
    const QString text = badgeText(*status);
    // With the same badge text the badge widget is left alone, so a poll that keeps answering
    // "PROCESSING" does not replace it.
    if (text == m_badgeShown) return true;
    QLayout* slot = m_badgeSlot->layout();
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget. The widget is therefore read first and dropped separately.
    while (QLayoutItem* item = slot->takeAt(0)) {
        QWidget* gone = item->widget();
        delete item;
        Widgets::dropWidget(gone);
    }
    // A status without a badge leaves the slot empty, and m_badgeShown becomes empty with it.
    if (QWidget* b = badge(*status)) slot->addWidget(b);
    m_badgeShown = text;
    return true;
}

// Tests the status in the same order as badgeText, so text, icon and colours agree. The empty case
// returns first, which leaves "NEED INFO" as the only one to reach the last, amber branch of each
// choice.
QWidget* ProfileMerchant::badge(const TSRStripeBankStatus& status)
{
    const QString text = badgeText(status);
    if (text.isEmpty()) return nullptr;
    const QString icon = status.isChargesAllowed()     ? "assets/img/chevron-check.svg"
                         : status.isReviewInProgress() ? "assets/img/clock.svg"
                                                       : "assets/img/alert-circle.svg";
    const QRgb color = status.isChargesAllowed()     ? KitColors::green
                       : status.isReviewInProgress() ? KitColors::brightBlue
                                                     : 0xFFB7791F;
    const QRgb fill = status.isChargesAllowed()     ? KitColors::greenFill
                      : status.isReviewInProgress() ? KitColors::lightAccent
                                                    : 0xFFFFF8E1;
    auto* b = new QWidget;
    b->setObjectName("merchant.badgeBox");
    b->setAttribute(Qt::WA_StyledBackground);
    // The object name holds a dot, which a style sheet would read as a class selector, hence the
    // backslash. Selecting by name keeps the fill off the child widgets.
    b->setStyleSheet("QWidget#merchant\\.badgeBox { background:" + KitColors::css(fill) + "; border-radius: 6px; }");
    auto* bh = new QHBoxLayout(b);
    bh->setContentsMargins(6, 2, 6, 2);
    bh->setSpacing(4);
    bh->addWidget(new Widgets::AssetIcon(m_ctx, icon, {12, 12}, QColor::fromRgba(color)));
    auto* label =
        static_cast<QLabel*>(Widgets::KitLabel::make(text, Widgets::KitFont::semibold(10), QColor::fromRgba(color)));
    label->setObjectName("merchant.badge");
    bh->addWidget(label);
    return b;
}

void ProfileMerchant::onPageDispose()
{
    leave();
    ViewPage::onPageDispose();
}

// The first match wins: a status that allows charges shows "ACTIVE" even if it is also under
// review.
QString ProfileMerchant::badgeText(const TSRStripeBankStatus& s)
{
    if (s.isChargesAllowed()) return "ACTIVE";
    if (s.isReviewInProgress()) return "PROCESSING";
    if (s.isUncompleted()) return "NEED INFO";
    return {};
}

// Without a status nothing opens, since it is not known which way to go. A connected account leads
// to the dashboard, one not connected to the StripeConnection page.
void ProfileMerchant::openTile()
{
    const auto& status = WalletManager::shared(m_ctx).status();
    if (!status) return;
    if (!status->isNotConnected()) return WalletManager::shared(m_ctx).openStripeDashboard();
    if (auto* c = controller()) c->pushPage(std::make_shared<StripeConnection>(m_ctx));
}

// Everything the callbacks need is reached through ctx, not through this, because the page may be
// closed before the server answers. The progress dialog has to be hidden on both outcomes, or it
// would stay up.
void ProfileMerchant::deleteBank()
{
    TKD::UiContext& ctx = m_ctx;
    Widgets::TallikProgressDialog::show(ctx);
    auto request = std::make_shared<TKL::Stripe::TSRStripeDeleteBank>(
        ctx, [&ctx] { return TallikRest::AccessToken::fromAppConfig(ctx).token; }, ctx.tkd.apiURL());
    request->start(
        [&ctx](TKL::TallikServerRequest& r) {
            // The tile is not changed here; it follows when the fetched status reaches the page as
            // an observer.
            WalletManager::shared(ctx).fetchStripeStatus();
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
        },
        [&ctx](TKL::TallikServerRequest& r, const TKL::TSRError& error) {
            // The progress dialog goes before the warning is shown, so the two do not stand
            // together.
            Widgets::TallikProgressDialog::hide(ctx);
            r.dispose();
            Widgets::TallikWarningDialog::showError(ctx, "Deletion failed", error);
        });
}

QWidget* ProfileMerchant::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("merchant");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const auto& status = WalletManager::shared(m_ctx).status();
    // These three records are reset on each build. While the spinner shows, the slot and the hint
    // stay null, so followStatus cannot write into widgets of an earlier build.
    m_showsLoading = !status;
    m_badgeSlot = nullptr;
    m_hint = nullptr;
    if (!status) {
        auto* loading = new Widgets::Spinner(m_ctx, 50, 4, QColor::fromRgba(KitColors::accent));
        loading->setObjectName("merchant.loading");
        column->addStretch(1);
        column->addWidget(loading, 0, Qt::AlignCenter);
        column->addStretch(1);
        return scrollContent(body, parent);
    }
    column->addWidget(Widgets::KitLabel::make("Receive payments:", Widgets::KitFont::semibold(18),
                                              QColor::fromRgba(KitColors::darkText)));
    column->addWidget(PrivacyUi::text(
        "Connect your bank to receive payments from other Tallik users and withdraw your Tallik balance",
        KitColors::grey));
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(12);
    auto* logo = new Widgets::AssetIcon(m_ctx, "assets/img/stripe.svg", {40, 40});
    // A plain widget paints a style sheet background only with WA_StyledBackground, which the next
    // line sets.
    logo->setStyleSheet("background:" + KitColors::css(KitColors::accent) + "; border-radius: 8px;");
    logo->setAttribute(Qt::WA_StyledBackground);
    h->addWidget(logo);
    auto* text = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(Widgets::KitLabel::make("Bank", Widgets::KitFont::semibold(16),
                                           QColor::fromRgba(KitColors::darkText)));
    // The badge's place: a new status puts its badge there in place.
    auto* slot = new QWidget;
    slot->setObjectName("merchant.badgeSlot");
    auto* sh = new QHBoxLayout(slot);
    sh->setContentsMargins(0, 0, 0, 0);
    if (QWidget* b = badge(*status)) sh->addWidget(b);
    m_badgeSlot = slot;
    // Stored along with the badge just built, since followStatus compares the next status with
    // this text.
    m_badgeShown = badgeText(*status);
    top->addWidget(slot);
    top->addStretch(1);
    text->addLayout(top);
    auto* hint = static_cast<QLabel*>(
        Widgets::KitLabel::make(status->isNotConnected() ? "Click here to connect" : "Click here to go to Stripe Dashboard",
                                Widgets::KitFont::regular(14), QColor::fromRgba(KitColors::grey)));
    hint->setObjectName("merchant.hint");
    m_hint = hint;
    text->addWidget(hint);
    h->addLayout(text, 1);
    h->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/chevron-right.svg", {12, 12}));
    auto* tile = new Widgets::PanelCard(row, true);
    tile->setObjectName("merchant.bank");
    // shared_from_this needs the page to be owned by a shared_ptr, as pages made with make_shared
    // are. The handlers take a weak pointer so that the page's own widgets do not keep it alive.
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    Widgets::Link::Options tap;
    tap.onTap = [weak] {
        if (auto s = std::static_pointer_cast<ProfileMerchant>(weak.lock())) s->openTile();
    };
    TKD::UiContext& ctx = m_ctx;
    // The position arrives in screen coordinates and is mapped into the window before it goes to
    // showAt. With the window at (100, 50), a click at (300, 250) becomes (200, 200).
    tap.onContextMenu = [weak, &ctx, tile](QPointF global) {
        QWidget* window = tile->window();
        std::vector<Widgets::CMItem> items;
        items.emplace_back("Delete", [weak] {
            if (auto s = std::static_pointer_cast<ProfileMerchant>(weak.lock())) s->deleteBank();
        });
        Widgets::ContextMenu::showAt(ctx, std::move(items),
                                     window ? QPointF(window->mapFromGlobal(global.toPoint())) : global);
    };
    Widgets::Link::attach(tile, std::move(tap));
    column->addWidget(tile);
    column->addStretch(1);
    return scrollContent(body, parent);
}

// The signup may finish long after the user has left this page; the weak pointer then yields null
// and nothing is popped.
void StripeConnection::proceed()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    WalletManager::shared(m_ctx).completeStripeSignup([weak] {
        if (auto s = weak.lock()) s->popPage();
    });
}

QWidget* StripeConnection::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("merchant.connect");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(PrivacyUi::text(
        "You'll need to answer a few questions from Stripe, our secure payment processor. These questions help us "
        "verify your identity and ensure that your transactions are processed smoothly. Don't worry, this process is "
        "quick and easy, and we take your privacy and security seriously.",
        KitColors::darkText));
    column->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/stripe-pay-banner.svg", {320, 180}), 0,
                      Qt::AlignHCenter);
    column->addWidget(PrivacyUi::text(
        "Once your bank account is connected, you'll be able to receive money from other users and request money "
        "from them as well. This makes it easy to split bills, pay back friends, or receive payments for services "
        "rendered. You'll have full control over your account and transactions, and you can always view your "
        "transaction history to stay on top of your finances.",
        KitColors::darkText));
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    Widgets::ButtonTextOptions oval;
    oval.width = 160;
    QWidget* go = Widgets::Button::withText(
        [weak] {
            if (auto s = std::static_pointer_cast<StripeConnection>(weak.lock())) s->proceed();
        },
        "Continue", oval);
    go->setObjectName("merchant.continue");
    column->addWidget(go, 0, Qt::AlignRight);
    column->addStretch(1);
    return scrollContent(body, parent);
}

} // namespace Tallik::Wallet
