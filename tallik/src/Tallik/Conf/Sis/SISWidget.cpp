#include "Tallik/Conf/Sis/SISWidget.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/Sis/SISAppsView.h"
#include "Tallik/Conf/Sis/SISPanelsView.h"
#include "Tallik/Widgets/Button.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/OverlayLayer.h"
#include "Tallik/Widgets/OverlayRoot.h"
#include "Tallik/Widgets/RoundBox.h"

#include <QAbstractButton>
#include <QHBoxLayout>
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
        m_view = new SISPanelsView(ctx, call, {close, [c, call] { showCenter(*c, call, Page::apps); }});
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

void SISWidget::showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, CallPtr call)
{
    OverlayLayer::showAboveLeft(ctx, anchor, new SISWidget(ctx, std::move(call), Page::panels), nullptr, 10, 10);
}

int64_t SISWidget::showCenter(TKD::UiContext& ctx, CallPtr call, Page page)
{
    OverlayLayer::removeTopItem(ctx);
    auto* frame = new SISWidget(ctx, std::move(call), page);
    QWidget* root = OverlayRoot::root(ctx);
    const QSize s = getWidgetSize(page);
    // The layer measures an item once: panels that come after (the monitors as they are known)
    // must fit the width it is centred for, or they lie outside it and a click there closes it.
    frame->setMinimumWidth(s.width());
    const QSize w = root ? root->size() : QSize();
    return OverlayLayer::showAt(ctx, QPointF((w.width() - s.width()) / 2.0, (w.height() - s.height()) / 2.0), frame);
}

} // namespace Tallik::Conf::Sis
