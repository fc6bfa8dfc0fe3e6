/*
 * Builds a two-step dialog in one fixed-size widget and swaps the whole framed view when the step
 * changes. rebuild() reads m_view, makes the matching content and wraps it in a new frame, so a
 * change of view sets m_view first and then calls rebuild(), as _goToView does. Both Continue
 * buttons lead to proceed(), which decides by m_view whether to move on or to open the dashboard
 * and close. m_frame, m_close and m_continue point into the view built last, so a caller should
 * not keep them across a change of view.
 */
#include "Tallik/Wallet/ConnectBankDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Login/WizardWidget.h"
#include "Tallik/Wallet/WalletManager.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Wallet {

namespace KitColors = Widgets::KitColors;
namespace KitFont = Widgets::KitFont;

namespace {

// note may be null, and _buildPage then leaves that line out; the other fields are used unchecked
// and must be set.
struct Page {
    const char* picture;
    const char* heading;
    const char* text;
    const char* note;
};

// The order here is the order of the pages, and the wizard takes its page count from the array's
// size, so a new entry needs no count changed elsewhere.
const Page kPages[] = {
    {"assets/img/invoice-banner.svg", "Invoice",
     "You can bill other Tallik users for your services. Just open a chat with a person, click on the \u201c+\u201d and "
     "select \u201cinvoice\u201d. They do not need to connect their bank account to pay your invoice",
     nullptr},
    {"assets/img/invoice-unpaid.svg", "Pay me",
     "People will be able to send you money  by clicking \u201cPay me\u201d button on your contact card. This is a great "
     "method to collect donations and transfer money between friends.",
     nullptr},
    {"assets/img/premium-rate-banner.svg", "Premium Rate",
     "Enable Premium rate and earn money on incoming calls. Only Tallik users will be able to call you and they pay you "
     "the rate you specified. You will be able to withdraw this money to your bank account.",
     "To configure this feature go to Persona management"},
};

constexpr const char* kConnectText =
    "You'll need to answer a few questions from Stripe, our secure payment processor. These questions help us verify "
    "your identity and ensure that your transactions are processed smoothly. Don't worry, this process is quick and "
    "easy, and we take your privacy and security seriously.";

// Word wrap lets these long paragraphs fold to the width they are given instead of asking for one
// long line. The cast holds only while KitLabel::make hands out a QLabel.
QLabel* greyText(const QString& text, int size)
{
    auto* l = static_cast<QLabel*>(Widgets::KitLabel::make(text, KitFont::regular(size), QColor::fromRgba(KitColors::grey)));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignHCenter);
    return l;
}

} // namespace

// The text also serves as the frame's object name in rebuild(), so changing it changes the name
// the frame is found by.
QString toString(ConnectBankDialogView view)
{
    return view == ConnectBankDialogView::withdrawMoneyView ? "ConnectBankDialogView.withdrawMoneyView"
                                                            : "ConnectBankDialogView.connectYourBankView";
}

ConnectBankDialog::ConnectBankDialog(TKD::UiContext& ctx) : m_ctx(ctx)
{
    setObjectName("connectBankDialog");
    // The layout has to exist before rebuild(), which puts the frame into it; the zero margins let
    // the frame fill the dialog.
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The returned pointer does not own the dialog and is of use only while the dialog is up.
ConnectBankDialog* ConnectBankDialog::show(TKD::UiContext& ctx, std::function<void()> onDispose)
{
    auto* dialog = new ConnectBankDialog(ctx);
    Widgets::OverlayLayer::DialogOptions options;
    options.onDispose = std::move(onDispose);
    Widgets::OverlayLayer::showDialog(ctx, dialog, std::move(options));
    return dialog;
}

void ConnectBankDialog::_goToView(ConnectBankDialogView view)
{
    // A tap can arrive when the dialog is no longer the one shown; the view then stays as it is. A
    // dialog made without show() does not change its view for the same reason.
    if (!Widgets::OverlayLayer::isShown(m_ctx, this)) return;
    m_view = view;
    rebuild();
}

void ConnectBankDialog::proceed()
{
    if (m_view == ConnectBankDialogView::withdrawMoneyView) {
        _goToView(ConnectBankDialogView::connectYourBankView);
        return;
    }
    // The page is opened before the dialog closes. closeDialog stands last because the dialog may
    // be gone after it, so nothing below may touch a member.
    WalletManager::shared(m_ctx).openStripeDashboard();
    Widgets::OverlayLayer::closeDialog(m_ctx, this);
}

void ConnectBankDialog::rebuild()
{
    // m_frame is null only on the first call, from the constructor. Later the old frame has to
    // leave the layout before the new one enters, or both would share the fixed size.
    if (m_frame) {
        m_layout->removeWidget(m_frame);
        // The old view may be handling the tap that got here.
        m_frame->hide();
        // Deletion waits for the event loop, so the button whose handler is running outlives its
        // own click.
        m_frame->deleteLater();
    }
    const bool first = m_view == ConnectBankDialogView::withdrawMoneyView;
    // The builder also sets m_continue, so after this line it already belongs to the new view.
    QWidget* content = first ? _buildWithdrawMoney() : _buildConnectYourBank();
    Widgets::DialogWidget::Options o;
    o.width = 600;
    o.height = 600;
    o.titleCentered = true;
    o.titleBorder = false;
    auto* frame = new Widgets::DialogWidget(m_ctx, content, first ? "Withdraw money" : "Connect your bank", o);
    frame->setObjectName(toString(m_view));
    m_frame = frame;
    m_close = frame->closeButton();
    m_layout->addWidget(frame);
    // The bound of 10000 is far above the 600 by 600 asked for, so the room offered here is not
    // what limits the size; the dialog then takes exactly the frame's size.
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

// index must lie within kPages, as it is not checked; the wizard is given that array's size as its
// page count. The widget comes back without a parent, for the caller to place.
QWidget* ConnectBankDialog::_buildPage(int index)
{
    const Page& page = kPages[index];
    auto* w = new QWidget;
    // Names count from one: index 0 gives "connectBank.page1".
    w->setObjectName(QString("connectBank.page%1").arg(index + 1));
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(40, 0, 40, 0);
    v->setSpacing(12);
    v->addWidget(new Widgets::AssetIcon(m_ctx, page.picture, QSize(293, 200)), 0, Qt::AlignHCenter);
    auto* heading = static_cast<QLabel*>(
        Widgets::KitLabel::make(page.heading, KitFont::semibold(20), QColor::fromRgba(KitColors::darkText)));
    heading->setAlignment(Qt::AlignHCenter);
    v->addWidget(heading);
    v->addWidget(greyText(page.text, 16));
    if (page.note) v->addWidget(greyText(page.note, 14));
    v->addStretch(1);
    return w;
}

QWidget* ConnectBankDialog::_buildWithdrawMoney()
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(16, 0, 16, 24);
    v->setSpacing(16);
    // Pages are made through the callback, by index.
    auto* wizard = new Login::WizardWidget(
        m_ctx, int(std::size(kPages)), [this](int i) { return _buildPage(i); }, kPageIntervalMs, 0);
    wizard->setObjectName("connectBank.wizard");
    v->addWidget(wizard, 1);
    // The button's handler holds the dialog weakly, so a click that comes after the dialog's
    // deletion does nothing.
    QPointer<ConnectBankDialog> self(this);
    m_continue = Widgets::Button::solidWithText(
        [self] {
            if (self) self->proceed();
        },
        "Continue");
    m_continue->setObjectName("connectBank.continue");
    v->addWidget(m_continue, 0, Qt::AlignHCenter);
    return content;
}

QWidget* ConnectBankDialog::_buildConnectYourBank()
{
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(56, 0, 56, 24);
    v->setSpacing(24);
    v->addWidget(new Widgets::AssetIcon(m_ctx, "assets/img/stripe-pay-banner.svg", QSize(293, 200)), 0,
                 Qt::AlignHCenter);
    v->addWidget(greyText(kConnectText, 16));
    // The stretch takes up the spare height, which keeps the button at the bottom.
    v->addStretch(1);
    QPointer<ConnectBankDialog> self(this);
    m_continue = Widgets::Button::solidWithText(
        [self] {
            if (self) self->proceed();
        },
        "Continue");
    m_continue->setObjectName("connectBank.continue");
    v->addWidget(m_continue, 0, Qt::AlignHCenter);
    return content;
}

} // namespace Tallik::Wallet
