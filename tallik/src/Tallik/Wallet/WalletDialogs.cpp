/*
 * Builds two dialogs, one that pays a fixed amount now and one that sets automatic top-up, around
 * a shared frame, card line and request runner. The constructors make the lasting parts; later
 * changes go through rebuild(), which fits the dialog to its content and shows the wait layer
 * while m_request is set. runRequest closes the dialog on success, or warns and rebuilds it on
 * failure. m_request also keeps a second request from starting while one runs.
 */
#include "Tallik/Wallet/WalletDialogs.h"

#include "TKD/TkdWallet.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/Api/ZazAPIWalletSetAutoTopUp.h"
#include "TKD/Zaz/Api/ZazAPIWalletTopUp.h"
#include "TKD/Zaz/Api/ZazError.h"
#include "Tallik/CallFlow/FlowUi.h"
#include "Tallik/Login/CenteredTermOfService.h"
#include "Tallik/Wallet/CreditCardWidget.h"
#include "Tallik/Wallet/ProfileWallet.h"
#include "Tallik/Wallet/TopUpButtons.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Button2.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Wallet {

namespace KitColors = Widgets::KitColors;

namespace {

constexpr int kWidth = 600;

// The kit's dialog frame, 600 wide with the title centred and the close button, around a body
// whose parts rebuild() replaces; the dialog is as large as the frame.
Widgets::DialogWidget* dialogFrame(TKD::UiContext& ctx, QWidget* dialog, const QString& name, const QString& title,
                                   QVBoxLayout*& body)
{
    dialog->setObjectName(name);
    auto* content = new QWidget;
    body = new QVBoxLayout(content);
    body->setContentsMargins(24, 20, 24, 24);
    body->setSpacing(16);
    Widgets::DialogWidget::Options o;
    o.width = kWidth;
    o.height = -1;
    o.titleCentered = true;
    auto* f = new Widgets::DialogWidget(ctx, content, title, o);
    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(f);
    return f;
}

// The body's new parts count once shown: a dialog already on screen would otherwise show them
// only later, and be measured without them.
void fitFrame(QWidget* dialog, Widgets::DialogWidget* frame, QVBoxLayout* body)
{
    for (int i = 0; i < body->count(); ++i)
        if (QWidget* w = body->itemAt(i)->widget()) w->show();
    // The bound is far larger than the content, so the frame can take the size it needs. A changed
    // size reaches resizeEvent, which refits a wait layer already shown.
    dialog->setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

QWidget* cardLine(TKD::UiContext& ctx)
{
    auto* box = CallFlow::FlowUi::vbox(8);
    box->layout()->addWidget(Widgets::KitLabel::make("Payment method", Widgets::KitFont::regular(14),
                                                     QColor::fromRgba(KitColors::grey)));
    // The card is the wallet's at the time the dialog is built; rebuild() does not make this line
    // anew.
    box->layout()->addWidget(CreditCardWidget::build(ctx, TKD::TkdWallet::instance(ctx).card()));
    return box;
}

// Runs a dialog's request: success closes the dialog, failure shows the warning and calls failed;
// slot is cleared either way. Nothing runs once the dialog is gone.
template <class Dialog>
void runRequest(TKD::UiContext& ctx, Dialog* dialog, std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>& slot,
                std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest> request, const QString& failure,
                std::function<void(Dialog&)> failed)
{
    // Stored before the start, so an answer arriving during startRequest would still find the slot
    // filled and clear it.
    slot = request;
    QPointer<Dialog> self(dialog);
    // The slot is a member of the dialog, so this pointer is good only while the dialog lives;
    // both callbacks test self before using it.
    std::shared_ptr<TKD::Zaz::Api::ZazAPIRequest>* kept = &slot;
    request->startRequest(
        [self, &ctx, kept] {
            if (!self) return;
            // Cleared before closing, so the dialog's destructor finds no finished request to
            // destroy.
            kept->reset();
            Widgets::OverlayLayer::closeDialog(ctx, self);
        },
        [self, &ctx, kept, failure, failed](const TKD::Zaz::Api::ZazError& error) {
            if (!self) return;
            Widgets::TallikWarningDialog::showError(ctx, failure, error);
            // Cleared before failed runs, because the rebuild() in there reads the slot to decide
            // whether the wait layer stays.
            kept->reset();
            failed(*self);
        });
}

} // namespace

WalletTopUpDialog::WalletTopUpDialog(TKD::UiContext& ctx, int dollars) : m_ctx(ctx), m_dollars(dollars)
{
    m_frame = dialogFrame(ctx, this, "wallet.payNowDialog", "Top up balance", m_layout);
    // Made once: what the dialog shows stays as it is, only the wait layer comes and goes.
    m_layout->addWidget(cardLine(m_ctx));
    // The button's callback holds a QPointer, so a tap delivered after the dialog is gone does
    // nothing.
    QPointer<WalletTopUpDialog> self(this);
    QWidget* pay = Widgets::Button2::bigText(
        m_ctx,
        [self] {
            if (self) self->_payNow();
        },
        "Pay now $" + QString::number(m_dollars), true);
    pay->setObjectName("wallet.payNow");
    m_layout->addWidget(pay, 0, Qt::AlignHCenter);
    m_layout->addWidget(Login::CenteredTermOfService::build(m_ctx));
    rebuild();
}

WalletTopUpDialog::~WalletTopUpDialog()
{
    // An answered request has already left the slot, so only one still waiting is destroyed here.
    if (m_request) m_request->destroy();
}

WalletTopUpDialog* WalletTopUpDialog::show(TKD::UiContext& ctx, int dollars)
{
    auto* dialog = new WalletTopUpDialog(ctx, dollars);
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void WalletTopUpDialog::resizeEvent(QResizeEvent*)
{
    // The same area that rebuild() covers: the frame's box, not the dialog widget.
    m_veil.follow(m_frame->box());
}

void WalletTopUpDialog::_payNow()
{
    if (m_request) return;
    // The amount goes out in cents: 20 dollars become 2000.
    runRequest<WalletTopUpDialog>(m_ctx, this, m_request,
                                  TKD::Zaz::Api::ZazAPIWalletTopUp::create(m_ctx, uint64_t(m_dollars) * 100, true),
                                  "Top up balance failed", [](WalletTopUpDialog& d) { d.rebuild(); });
    // Brings up the wait layer now that m_request is set.
    rebuild();
}

void WalletTopUpDialog::rebuild()
{
    // Fitted first, so the layer is laid over the box at its new size.
    fitFrame(this, m_frame, m_layout);
    m_veil.cover(m_ctx, m_frame->box(), m_request != nullptr);
}

WalletAutoTopUpDialog::WalletAutoTopUpDialog(TKD::UiContext& ctx) : m_ctx(ctx)
{
    m_frame = dialogFrame(ctx, this, "wallet.autoDialog", "Auto top-up balance", m_layout);
    // Must come before the widgets are made: the switch and amountStyle() take their first state
    // from m_switchOn and m_selected.
    _initAvalues();
    QPointer<WalletAutoTopUpDialog> self(this);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    m_limitText = static_cast<QLabel*>(Widgets::KitLabel::make(QString(), Widgets::KitFont::regular(16),
                                                               QColor::fromRgba(KitColors::darkText)));
    h->addWidget(m_limitText, 1);
    m_switch = Widgets::TallikSwitch::build(m_switchOn, [self](bool on) {
        if (self) self->setSwitch(on);
    });
    m_switch->setObjectName("wallet.auto.switch");
    h->addWidget(m_switch);
    m_layout->addWidget(row);
    auto* amounts = new QWidget;
    auto* a = new QHBoxLayout(amounts);
    a->setContentsMargins(0, 0, 0, 0);
    for (int dollars : ProfileWallet::kAmounts) {
        auto* b = new TopUpButtons::Box(
            amountStyle(dollars), ProfileWallet::amountText(dollars), 105, std::nullopt, [self, dollars] {
                if (self) self->select(dollars);
            });
        b->setObjectName("wallet.auto." + QString::number(dollars));
        TopUpButtons::addSpread(a, b);
        // Kept in the order of kAmounts, since rebuild() pairs the two by index.
        m_amounts.push_back(b);
    }
    m_layout->addWidget(amounts);
    m_layout->addWidget(cardLine(m_ctx));
    // The holder keeps the button's place in the layout while rebuild() replaces the button inside
    // it.
    m_enableHolder = new QWidget;
    auto* e = new QHBoxLayout(m_enableHolder);
    e->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_enableHolder);
    m_layout->addWidget(Login::CenteredTermOfService::build(m_ctx));
    rebuild();
}

TopUpButtons::Box::Style WalletAutoTopUpDialog::amountStyle(int dollars) const
{
    // With the switch off even the selected amount is disabled. With it on and 20 selected, 20 is
    // highlighted and 5, 10 and 30 are normal.
    return !m_switchOn             ? TopUpButtons::Box::disabled
           : dollars == m_selected ? TopUpButtons::Box::highlighted
                                   : TopUpButtons::Box::normal;
}

WalletAutoTopUpDialog::~WalletAutoTopUpDialog()
{
    if (m_request) m_request->destroy();
}

WalletAutoTopUpDialog* WalletAutoTopUpDialog::show(TKD::UiContext& ctx)
{
    auto* dialog = new WalletAutoTopUpDialog(ctx);
    Widgets::OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void WalletAutoTopUpDialog::resizeEvent(QResizeEvent*)
{
    m_veil.follow(m_frame->box());
}

// Takes the switch and the selection from the wallet, at construction and again after a failed
// request, which drops the choice that was not saved.
void WalletAutoTopUpDialog::_initAvalues()
{
    const TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    m_switchOn = wallet.autoTopUpAmount() >= 1 && !wallet.card().isEmpty();
    const int dollars = wholeDollars(wallet.autoTopUpAmount());
    // An amount that has no button falls back to 10: 15 selects 10, while 20 stays 20.
    m_selected = std::find(std::begin(ProfileWallet::kAmounts), std::end(ProfileWallet::kAmounts), dollars) !=
                         std::end(ProfileWallet::kAmounts)
                     ? dollars
                     : 10;
}

bool WalletAutoTopUpDialog::canEnable() const
{
    const TKD::TkdWallet& wallet = TKD::TkdWallet::instance(m_ctx);
    // Enabling is offered only when it would change something. With automatic top-up on at 20,
    // selecting 20 leaves the button disabled and selecting 30 enables it.
    return m_switchOn && !(wallet.isAutoTopUpEnabled() && wholeDollars(wallet.autoTopUpAmount()) == m_selected);
}

// Switching on only unlocks the amounts, and the request waits for the enable button. Switching
// off sends the change at once, provided the wallet has automatic top-up on. m_switchOn is set
// first because the request's amount depends on it.
void WalletAutoTopUpDialog::setSwitch(bool on)
{
    m_switchOn = on;
    rebuild();
    if (!on && TKD::TkdWallet::instance(m_ctx).isAutoTopUpEnabled()) _setNewAutoTopup();
}

void WalletAutoTopUpDialog::select(int dollars)
{
    m_selected = dollars;
    rebuild();
}

void WalletAutoTopUpDialog::_setNewAutoTopup()
{
    if (m_request) return;
    runRequest<WalletAutoTopUpDialog>(
        m_ctx, this, m_request,
        TKD::Zaz::Api::ZazAPIWalletSetAutoTopUp::create(m_ctx, m_switchOn ? uint64_t(m_selected) * 100 : 0),
        "Unable update auto top-up settings", [](WalletAutoTopUpDialog& d) {
            // Puts the switch and the selection back to the wallet's values before they are drawn
            // again.
            d._initAvalues();
            d.rebuild();
        });
    rebuild();
}

void WalletAutoTopUpDialog::rebuild()
{
    // In place: the amounts take their styles, so a press or the pointer on one stays; the enable
    // button is made anew only when its amount or its state changed.
    m_limitText->setText("Automatically recharge your credit card when the\nbalance falls below $" +
                         TKD::TkdWallet::instance(m_ctx).autoTopUpLimitStr());
    m_switch->setValue(m_switchOn);
    for (size_t i = 0; i < m_amounts.size(); ++i) m_amounts[i]->setStyle(amountStyle(ProfileWallet::kAmounts[i]));
    // The text and the state together are the key for remaking the button: going from 10 to 20
    // changes the text, turning the switch off can change only the state.
    const std::pair<QString, bool> enable("Enable auto top-up $" + QString::number(m_selected), canEnable());
    if (m_enableShows != enable) {
        m_enableShows = enable;
        QLayout* holder = m_enableHolder->layout();
        CallFlow::FlowUi::clear(holder);
        QPointer<WalletAutoTopUpDialog> self(this);
        QWidget* button = Widgets::Button2::bigText(
            m_ctx,
            [self] {
                if (self) self->_setNewAutoTopup();
            },
            enable.first, enable.second);
        button->setObjectName("wallet.auto.enable");
        static_cast<QHBoxLayout*>(holder)->addWidget(button, 0, Qt::AlignHCenter);
        // Shown here because fitFrame shows only the body's direct widgets, and this button sits
        // one level deeper, in the holder.
        button->show();
    }
    // Comes after the button is in place, so the measured size includes it.
    fitFrame(this, m_frame, m_layout);
    m_veil.cover(m_ctx, m_frame->box(), m_request != nullptr);
}

} // namespace Tallik::Wallet
