#include "Tallik/Widgets/Payment/PaymentNotPossibleDialog.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Tallik::Widgets {

PaymentNotPossibleDialog::PaymentNotPossibleDialog(TKD::UiContext& ctx, std::function<void()> onContact)
    : m_ctx(ctx), m_onContact(std::move(onContact))
{
    setObjectName("paymentNotPossibleDialog");
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(55 + 16, 20 + 16, 55 + 16, 20 + 16);
    v->setSpacing(0);
    auto* picture = new AssetIcon(ctx, "assets/img/invoice-unpaid.svg", QSize(293, 200));
    picture->setObjectName("paymentPicture");
    v->addWidget(picture, 0, Qt::AlignHCenter);
    v->addSpacing(40);
    auto* text = KitLabel::make("We are sorry, payment is not possible at this time because the recipient has problems "
                                "with their bank. You may want to let them know about it.",
                                KitFont::regular(16), QColor::fromRgba(KitColors::darkText));
    text->setObjectName("paymentText");
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignHCenter);
    text->setFixedWidth(430);
    v->addWidget(text, 0, Qt::AlignHCenter);
    v->addSpacing(20);
    v->addStretch(1);
    auto* caption = KitLabel::make("Contact user", KitFont::semibold(18), Qt::white);
    caption->setAlignment(Qt::AlignCenter);
    auto* contact = new OvalLink(450, 44, QColor::fromRgba(KitColors::accent), caption, [this] { contactUser(); });
    contact->setObjectName("paymentContact");
    m_contact = contact;
    v->addWidget(contact, 0, Qt::AlignHCenter);

    DialogWidget::Options o;
    o.width = 600;
    o.height = 600;
    o.titleCentered = true;
    o.titleBorder = false;
    o.doClose = [&ctx] {
        hide(ctx);
        return true;
    };
    auto* frame = new DialogWidget(ctx, content, "Payment is not possible", o);
    m_close = frame->closeButton();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    setFixedSize(frame->sizeIn(QSize(10000, 10000)));
}

PaymentNotPossibleDialog* PaymentNotPossibleDialog::show(TKD::UiContext& ctx, std::function<void()> onContact)
{
    auto* dialog = new PaymentNotPossibleDialog(ctx, std::move(onContact));
    ctx.single<Shown>().dialog = dialog;
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

void PaymentNotPossibleDialog::hide(TKD::UiContext& ctx)
{
    Shown& shown = ctx.single<Shown>();
    // A dialog no longer shown (Escape, replaced) is not looked for: nothing else is closed.
    if (shown.dialog) OverlayLayer::closeDialog(ctx, shown.dialog);
    shown.dialog = nullptr;
}

PaymentNotPossibleDialog* PaymentNotPossibleDialog::shown(TKD::UiContext& ctx)
{
    return ctx.single<Shown>().dialog;
}

void PaymentNotPossibleDialog::contactUser()
{
    const std::function<void()> onContact = m_onContact;
    hide(m_ctx);
    if (onContact) onContact();
}

} // namespace Tallik::Widgets
