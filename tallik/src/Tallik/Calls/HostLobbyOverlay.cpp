#include "Tallik/Calls/HostLobbyOverlay.h"

#include "Tallik/Calls/HostLobbyWidget.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Calls {

namespace {

QWidget* panel(TKD::UiContext& ctx, int64_t id)
{
    auto* box = new QWidget;
    box->setObjectName("hostLobbyPanel");
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet("#hostLobbyPanel { background: white; border-radius: 16px; }");
    auto* shadow = new QGraphicsDropShadowEffect(box);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 40));
    box->setGraphicsEffect(shadow);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new HostLobbyWidget(ctx, id));
    return box;
}

} // namespace

HostLobbyOverlay::HostLobbyOverlay(TKD::UiContext& ctx, int64_t id, std::function<void()> onDispose)
    : OverlayItem(id, panel(ctx, id), Flags{false, false, true, false}, std::move(onDispose))
{}

int64_t HostLobbyOverlay::open(TKD::UiContext& ctx, std::function<void()> onClosed)
{
    const int64_t id = Widgets::OverlayLayer::nextId(ctx);
    Widgets::OverlayLayer::pushItem(ctx, std::make_unique<HostLobbyOverlay>(ctx, id, std::move(onClosed)));
    return id;
}

void HostLobbyOverlay::align(TKD::UiContext&)
{
    const int h = std::max(0, std::min(kMaxHeight, windowSize.height() - 100));
    place.top = 80;
    place.right = 20;
    place.width = kWidth;
    place.bottom = std::max(20, windowSize.height() - 80 - h);
}

} // namespace Tallik::Calls
