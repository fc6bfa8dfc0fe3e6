/*
 * Runs the wallet page: it shows the balance, starts top-up and card requests, and keeps the shown
 * widgets in step with TkdWallet. Requests live in a WalletRequests object per context and not in
 * the page, so a page opened while one runs finds it and covers the same part. Wallet changes go
 * through followWallet, which swaps only the pieces that differ from m_builtCard and m_builtAuto;
 * request changes go through requestsChanged, which lays or lifts the wait layers. Request
 * callbacks look up the open page when they run and do not capture this.
 */
#include "Tallik/Wallet/ProfileWallet.h"

#include "TKD/UiContext.h"
#include "Tallik/Assets.h"
#include "TKD/Zaz/Api/ZazAPICreditCardAdd.h"
#include "TKD/Zaz/Api/ZazAPICreditCardDel.h"
#include "TKD/Zaz/Api/ZazAPIWalletTopUp.h"
#include "TKD/Zaz/Api/ZazError.h"
#include "Tallik/Widgets/Layout/PrivacyUi.h"
#include "Tallik/Utils/ViewController.h"
#include "Tallik/Wallet/CreditCardWidget.h"
#include "Tallik/Wallet/ProfileMerchant.h"
#include "Tallik/Wallet/ServicePageOpener.h"
#include "Tallik/Wallet/TopUpButtons.h"
#include "Tallik/Wallet/WalletDialogs.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Wallet {

namespace KitColors = Widgets::KitColors;
using TKD::Zaz::Api::ZazAPIRequest;

namespace {

// What outlives a wallet page: the open page and the requests it started.
struct WalletRequests {
    explicit WalletRequests(TKD::UiContext&) {}
    // Set by the page's constructor and cleared by its leave(); null means no wallet page is open,
    // and late answers then open or show nothing.
    ProfileWallet* page = nullptr;
    // A pointer that is set means that request is running: it keeps the request alive, drives the
    // wait layer and blocks a second one. Adding and deleting a card share the slot below, so they
    // exclude each other.
    std::shared_ptr<ZazAPIRequest> topUp;
    std::shared_ptr<ZazAPIRequest> card;
};

WalletRequests& requests(TKD::UiContext& ctx)
{
    return ctx.single<WalletRequests>();
}

QLabel* label(const QString& text, int px, QRgb color, bool semibold = false)
{
    auto* l = static_cast<QLabel*>(Widgets::KitLabel::make(
        text, semibold ? Widgets::KitFont::semibold(px) : Widgets::KitFont::regular(px), QColor::fromRgba(color)));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// While pending, w stands under the wait layer (an indicator of size) where it stood in its
// parent's box layout; otherwise it stands there uncovered. w itself stays, with what it shows.
void coverInPlace(TKD::UiContext& ctx, QWidget* w, QPointer<QWidget>& veil, bool pending, int size, const char* name)
{
    // Nothing to do when the layer is already as wanted, so repeated calls do no harm: pending
    // with a veil, or not pending without one, returns here.
    if (!w || pending == !veil.isNull()) return;
    QWidget* standing = veil ? veil.data() : w;
    QWidget* parent = standing->parentWidget();
    auto* box = parent ? qobject_cast<QBoxLayout*>(parent->layout()) : nullptr;
    // Place, alignment and stretch are read before anything moves, because the layout forgets them
    // once the widget leaves. A widget that does not stand in a box layout is left uncovered.
    const int index = box ? box->indexOf(standing) : -1;
    if (index < 0) return;
    const Qt::Alignment align = box->itemAt(index)->alignment();
    const int stretch = box->stretch(index);
    QWidget* put = w;
    if (pending) {
        // The layer takes w as its child; the layout lets go of w meanwhile.
        put = Widgets::WaitIndicator::overlay(ctx, size, Widgets::WaitIndicator::kVeilAlpha, w);
        put->setObjectName(name);
        veil = put;
    } else {
        // w is the veil's child, so it must get its old parent back before the veil is dropped, or
        // it would be deleted along with it.
        w->setParent(parent);
        QWidget* gone = veil;
        veil = nullptr;
        Widgets::dropWidget(gone);
    }
    box->insertWidget(index, put, stretch, align);
    put->show();
    // Changing a widget's parent hides it in Qt, so it has to be shown again.
    w->show();
}

} // namespace

ProfileWallet::ProfileWallet(TKD::UiContext& ctx) : PageWithMenu(false), m_ctx(ctx)
{
    requests(ctx).page = this;
    // Starting from the current balance means the first display shows it at once, with no
    // counting.
    m_shownBalance = TKD::TkdWallet::instance(ctx).balance();
    m_listener = TKD::TkdWallet::instance(ctx).createListener([this] { onWalletChanged(); });
}

// Gathers what the auto top-up button depends on, so that one comparison with m_builtAuto tells
// whether the button must be replaced.
ProfileWallet::AutoShape ProfileWallet::autoNow() const
{
    const TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    return AutoShape{WalletAutoTopUpDialog::wholeDollars(wallet.autoTopUpAmount()), wallet.isAutoTopUpEnabled(),
                     !wallet.card().isEmpty()};
}

void ProfileWallet::onWalletChanged()
{
    if (!followWallet()) update();
}

bool ProfileWallet::refreshWidget()
{
    return followWallet();
}

// Returns false when there are no widgets to follow, or when a piece has no layout to be swapped
// in; the callers then build the whole page or are told to. The balance text is set on each call,
// which may also start the count in balanceText.
bool ProfileWallet::followWallet()
{
    if (!m_body || !m_balance || !m_topUpRow || !m_card || !m_auto) return false;
    m_balance->setText("$" + balanceText());
    const TKD::TkdCreditCardInfo& card = TKD::TkdWallet::instance(m_ctx).card();
    // The card section is replaced only when the card differs, so a mere change of balance leaves
    // it and a press on it alone.
    if (!(card == m_builtCard)) {
        auto* column = m_card->parentWidget() ? m_card->parentWidget()->layout() : nullptr;
        if (!column) return false;
        QWidget* slot = m_card;
        m_builtCard = card;
        Widgets::replaceInLayout(column, slot, cardSection());
        m_card = slot;
    }
    // autoButton() itself updates m_builtAuto, which is why it is not assigned here. The row's own
    // layout is used, so the swap also works while the row stands under its wait layer.
    if (autoNow() != m_builtAuto) {
        QLayout* row = m_topUpRow->layout();
        if (!row) return false;
        QWidget* slot = m_auto;
        Widgets::replaceInLayout(row, slot, autoButton());
        m_auto = slot;
    }
    return true;
}

ProfileWallet::~ProfileWallet()
{
    leave();
}

// Safe to run twice, as it does when the page is removed and later destroyed: each step checks or
// clears what it releases. The listener and the timer both capture this, so neither may outlive
// the page.
void ProfileWallet::leave()
{
    // Another wallet page may have registered itself meanwhile; its entry must stay.
    if (requests(m_ctx).page == this) requests(m_ctx).page = nullptr;
    if (m_listener) TKD::TkdWallet::instance(m_ctx).removeListener(m_listener);
    m_listener.reset();
    if (m_animation) m_ctx.scheduler().cancel(m_animation);
    m_animation = 0;
}

void ProfileWallet::onPageRemoved()
{
    leave();
    ViewPage::onPageRemoved();
}

// Gives the amount to show now and, when the wallet's balance differs from the shown one, starts a
// timer that counts towards it. A call during the count returns the amount in between and starts
// no second timer, so a page built anew continues where the count stood.
QString ProfileWallet::balanceText()
{
    TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    if (m_shownBalance == wallet.balance()) return wallet.balanceAsString();
    if (!m_animation) {
        m_stepsLeft = kSteps;
        m_animation = m_ctx.scheduler().every(kStepMs, [this] {
            // On the last step m_shownBalance takes the wallet's balance before the text is asked
            // for again. The call to balanceText below then returns at its first test and does not
            // start another count.
            if (--m_stepsLeft <= 0) {
                m_shownBalance = TKD::TkdWallet::instance(m_ctx).balance();
                m_ctx.scheduler().cancel(m_animation);
                m_animation = 0;
            }
            if (m_balance)
                m_balance->setText("$" + balanceText());
            else
                update();
        });
    }
    // The target is read afresh, so a balance that changes during the count is still reached. The
    // product comes before the division to keep the integer steps: from 1000 to 1500 with half the
    // steps done gives 1000 + 500 / 2 = 1250. A falling balance works the same way, with a
    // negative difference.
    const int64_t target = wallet.balance();
    return TKD::TkdWallet::zazMoney2str(m_shownBalance + (target - m_shownBalance) * (kSteps - m_stepsLeft) / kSteps);
}

// Must be called after a request pointer is set or reset, since the wait layers follow those
// pointers. A top-up covers only its row, a card request the whole body.
void ProfileWallet::requestsChanged()
{
    if (!m_body) return update();
    coverInPlace(m_ctx, m_topUpRow, m_topUpVeil, topUpPending(), 30, "wallet.topUp.veil");
    coverInPlace(m_ctx, m_body, m_bodyVeil, cardPending(), 75, "wallet.veil");
}

bool ProfileWallet::topUpPending() const
{
    return requests(m_ctx).topUp != nullptr;
}

bool ProfileWallet::cardPending() const
{
    return requests(m_ctx).card != nullptr;
}

void ProfileWallet::_startTopUpRequest(int dollars)
{
    TKD::UiContext& ctx = m_ctx;
    WalletRequests& r = requests(ctx);
    // One top-up at a time; a second tap while one runs is ignored.
    if (r.topUp) return;
    // The amount goes out in hundredths of a dollar: 10 becomes 1000. Widening before the
    // multiplication keeps it out of int range limits.
    auto request = TKD::Zaz::Api::ZazAPIWalletTopUp::create(ctx, uint64_t(dollars) * 100, false);
    r.topUp = request;
    requestsChanged();
    // Clears the pointer first, because requestsChanged reads it to decide whether the layer goes.
    // Both outcomes must end here, or the row would stay covered and further top-ups would be
    // refused.
    auto finished = [&ctx] {
        requests(ctx).topUp.reset();
        if (auto* page = requests(ctx).page) page->requestsChanged();
    };
    // The callback holds its own request weakly, so a request that stores the callback does not
    // keep itself alive through it.
    std::weak_ptr<TKD::Zaz::Api::ZazAPIWalletTopUp> weak = request;
    request->startRequest(
        [&ctx, weak, finished] {
            // The local pointer keeps the request alive to the end of the callback, even after
            // finished() drops the stored one. With the page closed the payment page is not opened
            // and only a warning is logged.
            auto r = weak.lock();
            if (!requests(ctx).page)
                ctx.log.warning("Topup balance response received, but wallet page was closed");
            else if (r)
                ServicePageOpener::open(ctx, r->paymentUrl(), "checkout");
            finished();
        },
        [&ctx, finished](const TKD::Zaz::Api::ZazError& error) {
            if (requests(ctx).page) Widgets::TallikWarningDialog::showError(ctx, "Top up balance failed", error);
            finished();
        });
}

// The common end of adding and deleting a card. It is given ctx because the page that started the
// request may be gone, and it tells whichever page is open now.
void ProfileWallet::_onCCRequestFinished(TKD::UiContext& ctx)
{
    requests(ctx).card.reset();
    if (auto* page = requests(ctx).page) page->requestsChanged();
}

// Serves both "Add payment method" and the card menu's "Manage"; in either case the answer is a
// web page to open.
void ProfileWallet::_startCCAddRequest()
{
    TKD::UiContext& ctx = m_ctx;
    WalletRequests& r = requests(ctx);
    if (r.card) return;
    auto request = TKD::Zaz::Api::ZazAPICreditCardAdd::create(ctx);
    r.card = request;
    requestsChanged();
    auto finished = [&ctx] { _onCCRequestFinished(ctx); };
    std::weak_ptr<TKD::Zaz::Api::ZazAPICreditCardAdd> weak = request;
    request->startRequest(
        [&ctx, weak, finished] {
            auto r = weak.lock();
            if (!requests(ctx).page)
                ctx.log.warning("Add credit card response received, but wallet page was closed");
            else if (r)
                ServicePageOpener::open(ctx, r->url(), "card");
            finished();
        },
        [&ctx, finished](const TKD::Zaz::Api::ZazError& error) {
            if (requests(ctx).page) Widgets::TallikWarningDialog::showError(ctx, "Fail add credit card", error);
            finished();
        });
}

void ProfileWallet::_removeCreditCard()
{
    // At once, without a question.
    TKD::UiContext& ctx = m_ctx;
    WalletRequests& r = requests(ctx);
    if (r.card) return;
    auto request = TKD::Zaz::Api::ZazAPICreditCardDel::create(ctx);
    r.card = request;
    // Told before the request starts, so the layer is up even if the answer should come quickly.
    if (r.page) r.page->requestsChanged();
    auto finished = [&ctx] { _onCCRequestFinished(ctx); };
    request->startRequest(finished, [&ctx, finished](const TKD::Zaz::Api::ZazError& error) {
        if (requests(ctx).page) Widgets::TallikWarningDialog::showError(ctx, "Fail delete credit card", error);
        finished();
    });
}

QWidget* ProfileWallet::topUpRow()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    auto* row = new QWidget;
    row->setObjectName("wallet.topUp");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    TKD::UiContext& ctx = m_ctx;
    // The click handler needs the page only for a direct top-up; with a stored card the dialog
    // works from ctx. An amount of 10 gives the name "wallet.topUp.10".
    for (int dollars : kAmounts) {
        QWidget* b = TopUpButtons::button(
            [weak, &ctx, dollars] {
                auto s = std::static_pointer_cast<ProfileWallet>(weak.lock());
                if (!s) return;
                // The card as it is at the tap: one that came while the page showed counts.
                if (!TKD::TkdWallet::instance(ctx).card().isEmpty())
                    WalletTopUpDialog::show(ctx, dollars);
                else
                    s->_startTopUpRequest(dollars);
            },
            // The normal look, under the wait layer while a top-up runs.
            TopUpButtons::Box::normal, amountText(dollars), 82);
        b->setObjectName("wallet.topUp." + QString::number(dollars));
        TopUpButtons::addSpread(h, b);
    }
    m_auto = autoButton();
    TopUpButtons::addSpread(h, m_auto);
    return row;
}

QWidget* ProfileWallet::autoButton()
{
    TKD::UiContext& ctx = m_ctx;
    // Recorded together with the button that is built from it, so followWallet compares against
    // what is really shown.
    m_builtAuto = autoNow();
    QWidget* button = TopUpButtons::autoButton(m_builtAuto.dollars, m_builtAuto.on, m_builtAuto.hasCard,
                                               [&ctx] { WalletAutoTopUpDialog::show(ctx); });
    button->setObjectName("wallet.topUp.auto");
    // Without a card the button explains itself in the kit's tooltip, at the end side.
    if (!m_builtAuto.hasCard)
        Widgets::TooltipOwner::withText(ctx, button,
                                        "Please enter your payment details below to enable automatic top-up", true);
    return button;
}

// Returns the tile of the stored card or, without one, a box that starts adding a card.
// followWallet calls this again when the card changes, so it has to work at any time after the
// page is built.
QWidget* ProfileWallet::cardSection()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    // The page is looked up at the click, so a menu still open when the page goes away does
    // nothing.
    auto self = [weak] { return std::static_pointer_cast<ProfileWallet>(weak.lock()); };
    const TKD::TkdCreditCardInfo& card = TKD::TkdWallet::instance(m_ctx).card();
    if (!card.isEmpty()) {
        // This function runs at each opening of the menu and makes a fresh list of items.
        return CreditCardWidget::build(m_ctx, card, [self] {
            std::vector<Widgets::CMItem> items;
            items.emplace_back(
                "Manage",
                [self] {
                    if (auto s = self()) s->_startCCAddRequest();
                },
                "assets/img/advanced.svg");
            items.emplace_back(
                "Delete",
                [self] {
                    if (auto s = self()) s->_removeCreditCard();
                },
                "assets/img/trash.svg", Widgets::MIState::enabled, Widgets::MIStyle::destructive);
            return items;
        });
    }
    auto* box = new QWidget;
    box->setObjectName("wallet.card");
    box->setAttribute(Qt::WA_StyledBackground);
    // The dot in the name is escaped, as it would otherwise start a class selector; naming the box
    // keeps the border off the icon and the text inside.
    box->setStyleSheet("QWidget#wallet\\.card { background: white; border: 1px solid " +
                       KitColors::css(KitColors::lineGrey) + "; border-radius: 8px; }");
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(8);
    // The plus icon and the text, centred together.
    h->addStretch(1);
    QWidget* plus = Assets::add(m_ctx, QColor::fromRgba(KitColors::accent));
    plus->setObjectName("wallet.card.add");
    h->addWidget(plus, 0, Qt::AlignVCenter);
    h->addWidget(label("Add payment method", 16, KitColors::accent, true));
    h->addStretch(1);
    Widgets::Link::Options tap;
    tap.onTap = [self] {
        if (auto s = self()) s->_startCCAddRequest();
    };
    Widgets::Link::attach(box, std::move(tap));
    return box;
}

void ProfileWallet::openMerchant()
{
    if (auto* c = controller()) c->pushPage(std::make_shared<ProfileMerchant>(m_ctx));
}

QWidget* ProfileWallet::rightButton(QWidget* parent)
{
    QWidget* dots = PageWithMenu::rightButton(parent);
    if (dots) dots->setObjectName("wallet.menu");
    return dots;
}

QWidget* ProfileWallet::buildMenu()
{
    auto weak = std::weak_ptr<ViewPage>(shared_from_this());
    std::vector<Widgets::CMItem> items;
    items.emplace_back("Merchant account", [weak] {
        if (auto p = std::static_pointer_cast<ProfileWallet>(weak.lock())) p->openMerchant();
    });
    return new Widgets::ContextMenu(m_ctx, std::move(items));
}

QWidget* ProfileWallet::createWidget(Utils::ViewController&, QWidget* parent)
{
    auto* body = new QWidget;
    body->setObjectName("wallet");
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel* intro =
        Widgets::PrivacyUi::text("Add money to your wallet, change your subscription and connect to your bank account",
                                 KitColors::grey);
    intro->setAlignment(Qt::AlignCenter);
    column->addWidget(intro);
    column->addWidget(label("Your balance:", 16, KitColors::darkText));
    // balanceText may start the timer here, before m_balance is set; the timer's callback
    // therefore checks the label and falls back to update().
    QLabel* balance = label("$" + balanceText(), 40, KitColors::darkText, true);
    balance->setObjectName("wallet.balance");
    m_balance = balance;
    column->addWidget(balance);
    // The intro, "Your balance:" and the balance stand centred; the rest keeps to the start.
    QLabel* topUpCaption = label("Top up balance by:", 16, KitColors::grey);
    topUpCaption->setObjectName("wallet.topUpCaption");
    topUpCaption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(topUpCaption);
    QWidget* topUp = topUpRow();
    m_topUpRow = topUp;
    // A veil of the previous build must not count for the new row. With null here, requestsChanged
    // sees an uncovered row and covers it if a top-up is still running.
    m_topUpVeil = nullptr;
    column->addWidget(topUp);
    QLabel* heading = label("Payment method", 18, KitColors::darkText, true);
    heading->setObjectName("wallet.paymentHeading");
    heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    column->addWidget(heading);
    column->addWidget(Widgets::PrivacyUi::text(
        "Register your payment method to pay for your subscription and top up your wallet", KitColors::grey));
    // Stored next to the section built from the same card, so the first wallet change does not
    // replace it without need.
    m_builtCard = TKD::TkdWallet::instance(m_ctx).card();
    m_card = cardSection();
    column->addWidget(m_card);
    column->addStretch(1);
    m_body = body;
    m_bodyVeil = nullptr;
    // coverInPlace looks the body up in its parent's layout, so the body has to be placed by
    // scrollContent before requestsChanged runs.
    QWidget* page = scrollContent(body, parent);
    // The requests under way cover their parts, which stay as they are when the requests end.
    requestsChanged();
    return page;
}

} // namespace Tallik::Wallet
