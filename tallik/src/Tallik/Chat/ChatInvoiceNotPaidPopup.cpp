#include "Tallik/Chat/ChatInvoiceNotPaidPopup.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QVBoxLayout>

namespace Tallik::Chat {

using namespace Widgets;

void ChatInvoiceNotPaidPopup::show(TKD::UiContext& ctx)
{
    OverlayLayer::showDialog(ctx, build(ctx));
}

QWidget* ChatInvoiceNotPaidPopup::build(TKD::UiContext& ctx)
{
    DialogWidget::Options options;
    options.width = kWidth;
    options.height = kHeight;
    options.titleCentered = true;
    options.titleBorder = false;
    auto* dialog = new DialogWidget(ctx, _buildMainContent(ctx), "Payment request", options);
    dialog->setObjectName("invoiceNotPaidPopup");
    return dialog;
}

QWidget* ChatInvoiceNotPaidPopup::_buildMainContent(TKD::UiContext& ctx)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addSpacing(20);
    column->addWidget(new AssetIcon(ctx, "assets/img/invoice-unpaid.svg", QSize(500, 300)), 0, Qt::AlignHCenter);
    column->addSpacing(40);
    QLabel* heading = KitLabel::make("Not yet paid", KitFont::semibold(18), QColor::fromRgba(KitColors::darkText));
    heading->setObjectName("invoiceNotPaidPopup.heading");
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    column->addSpacing(20);
    QLabel* text = KitLabel::make("Once the recipient pays this invoice you will see your receipt here. As of now the "
                                  "invoice has not been paid yet.",
                                  KitFont::regular(14), QColor::fromRgba(KitColors::grey));
    text->setObjectName("invoiceNotPaidPopup.text");
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
    return body;
}

} // namespace Tallik::Chat
