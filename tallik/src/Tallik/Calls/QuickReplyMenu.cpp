/*
 * Builds the reply menu as a fixed-size widget: the elements come from QuickReplies with their
 * handlers, and each becomes a label whose click runs its own handler. The static opener computes
 * the place from the same two size constants that the constructor applies, so the box can be
 * placed before any layout has run. The background is painted by hand, and the labels stay
 * transparent over it.
 */
#include "Tallik/Calls/QuickReplyMenu.h"

#include "TKD/TkdCallSessionImpl.h"
#include "Tallik/Calls/QuickReplies.h"
#include "Tallik/Widgets/Controls/MouseListener.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Calls {

QuickReplyMenu::QuickReplyMenu(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call, QWidget* parent)
    : QWidget(parent)
{
    setObjectName("quickReplyMenu");
    setFixedSize(kWidth, kHeight);
    produceMenuElements(ctx, QuickReplies::produceMenu(ctx, call));
}

void QuickReplyMenu::produceMenuElements(TKD::UiContext& ctx, const std::vector<CallMenuElement>& elements)
{
    // The layout fills the box from the top; the stretch put before a custom element takes the
    // spare height and pushes that element down.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    for (size_t i = 0; i < elements.size(); ++i) {
        const CallMenuElement& e = elements[i];
        auto* reply = new QLabel(e.text, this);
        reply->setObjectName("quickReply" + QString::number(i));
        // Plain text keeps a reply from being read as rich text by the label.
        reply->setTextFormat(Qt::PlainText);
        reply->setFixedWidth(kWidth);
        reply->setCursor(Qt::PointingHandCursor);
        reply->setContentsMargins(16, 10, 16, 10);
        const QRgb color = e.custom ? Widgets::KitColors::accent : Widgets::KitColors::darkText;
        reply->setFont(e.custom ? Widgets::KitFont::semibold(15) : Widgets::KitFont::regular(15));
        reply->setAlignment(e.custom ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        reply->setStyleSheet(QString("color: %1; background: transparent;").arg(QColor::fromRgba(color).name()));
        Widgets::MouseListener::Callbacks cb;
        // The element is copied into the callback because the vector is a temporary of the
        // constructor and is gone by the time of a click.
        cb.onClick = [e] {
            if (e.handler) e.handler(e);
        };
        Widgets::MouseListener::attach(ctx, reply, std::move(cb));
        // The new message stands apart, at the bottom.
        if (e.custom) column->addStretch(1);
        column->addWidget(reply);
        if (e.separator) {
            auto* rule = new QFrame(this);
            rule->setFixedSize(kWidth, 1);
            rule->setStyleSheet(
                QString("background: %1;").arg(QColor::fromRgba(Widgets::KitColors::divider).name()));
            column->addWidget(rule);
        }
    }
}

QuickReplyMenu* QuickReplyMenu::showContextMenu(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdCallSessionImpl> call,
                                                QWidget* anchor)
{
    // The anchor must not be null: its width is read for the placement.
    auto* menu = new QuickReplyMenu(ctx, std::move(call));
    const QPointF link = Widgets::OverlayLayer::toWindow(ctx, anchor, QPointF(0, 0));
    Widgets::OverlayLayer::showAt(ctx, placeFor(link, anchor->width()), menu);
    return menu;
}

QPointF QuickReplyMenu::placeFor(QPointF link, int linkWidth)
{
    // A link at (400, 500) that is 100 wide gives x = 400 + (100 - 300) / 2 = 300 and y = 500 -
    // 200 = 300. At x = 50 the sum is -50, so the box starts at 0.
    return {std::max(0.0, link.x() + (linkWidth - kWidth) / 2.0), std::max(0.0, link.y() - kHeight)};
}

void QuickReplyMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Half a pixel inwards on each side, so that the one pixel outline lies wholly inside the
    // widget.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.fillPath(box, Qt::white);
    p.setPen(QColor::fromRgba(Widgets::KitColors::divider));
    p.drawPath(box);
}

} // namespace Tallik::Calls
