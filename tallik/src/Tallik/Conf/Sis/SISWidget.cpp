#include "Tallik/Conf/Sis/SISWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISAppsView.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayItem.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Conf::Sis {

using namespace Tallik::Widgets;

QSize SISWidget::getWidgetSize(Page page)
{
    return page == Page::panels ? QSize(600, 170) : QSize(720, 480);
}

QString SISWidget::titleOf(Page page)
{
    return page == Page::panels ? "Select an option to share" : "Select what to share";
}

SISWidget::SISWidget(TKD::UiContext& ctx, CallPtr call, Page page, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_page(page)
{
    setObjectName("sis.frame");
    const QSize size = getWidgetSize(page);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    TKD::UiContext* c = &ctx;
    auto close = [c] { OverlayLayer::removeTopItem(*c); };
    if (page == Page::panels) {
        QPointer<SISWidget> self = this;
        m_view = new SISPanelsView(ctx, call, {close, [c, call, self] {
                                                   // This frame goes on the way: its hook is taken first.
                                                   const auto hook = self ? self->onReopened : nullptr;
                                                   SISWidget* fresh = nullptr;
                                                   showCenter(*c, call, Page::apps, &fresh);
                                                   if (hook && fresh) {
                                                       fresh->onReopened = hook;
                                                       hook(fresh);
                                                   }
                                               }});
    } else {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(12, 8, 8, 0);
        bar->addWidget(KitLabel::make(titleOf(page), KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)), 1);
        QAbstractButton* x = Button::roundClose(ctx, close);
        x->setObjectName("sis.apps.close");
        bar->addWidget(x);
        v->addLayout(bar);
        m_view = new SISAppsView(ctx, call, close);
    }
    v->addWidget(m_view, 1);
    auto* box = new RoundBox(content, QMargins(), 8, Qt::white, RoundBox::popupShadow());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    if (page == Page::panels) {
        setMaximumWidth(size.width());
        setFixedHeight(size.height());
        resize(size);
    } else {
        setFixedSize(size);
    }
}

bool SISWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The panels page's width follows its panels: the monitors come after the frame is shown.
    if (event->type() == QEvent::LayoutRequest && m_page == Page::panels) refit();
    return handled;
}

void SISWidget::refit()
{
    auto& layer = m_ctx.single<OverlayLayer>();
    const QSize s = OverlayItem::preferredSize(this);
    for (const auto& item : layer.items())
        if (item->widget() == this) {
            // An item keeps the size it was first measured at until told otherwise.
            if (item->measured.isValid() && item->measured != s) {
                item->measured = s;
                OverlayLayer::onItemChanged(m_ctx, item->id());
            }
            return;
        }
    // The positioned slot reads its widget's size each time the overlay places it.
    if (layer.slotWidget() == this && size() != s && layer.changeListener) layer.changeListener();
}

SISWidget* SISWidget::showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, CallPtr call)
{
    auto* frame = new SISWidget(ctx, std::move(call), Page::panels);
    OverlayLayer::showAboveLeft(ctx, anchor, frame, nullptr, 10, 10);
    return frame;
}

int64_t SISWidget::showCenter(TKD::UiContext& ctx, CallPtr call, Page page, SISWidget** made)
{
    OverlayLayer::removeTopItem(ctx);
    auto* frame = new SISWidget(ctx, std::move(call), page);
    if (made) *made = frame;
    QWidget* root = OverlayRoot::root(ctx);
    const QSize s = getWidgetSize(page);
    const QSize w = root ? root->size() : QSize();
    frame->m_overlayId =
        OverlayLayer::showAt(ctx, QPointF((w.width() - s.width()) / 2.0, (w.height() - s.height()) / 2.0), frame);
    return frame->m_overlayId;
}

} // namespace Tallik::Conf::Sis
