#include "Tallik/Conf/ASWidget.h"

#include "Tallik/Conf/ConfState.h"
#include "Tallik/Conf/ConfViews.h"
#include "Tallik/Conf/VideoSlot.h"

#include <QResizeEvent>

namespace Tallik::Conf {

ASWidget::ASWidget(TKD::UiContext& ctx, ConfState& state, QWidget* parent) : QWidget(parent), m_ctx(ctx), m_state(state)
{
    setObjectName("confActiveSpeaker");
    m_state.addListener(this);
}

ASWidget::~ASWidget()
{
    m_state.delListener(this);
}

void ASWidget::onVideoStateChanged()
{
    // Another speaker, or the first slot's video or size: before the first build the resize builds.
    if (m_built) build(m_built->width(), m_built->height());
}

void ASWidget::install(TKD::UiContext& ctx)
{
    TKD::UiContext* c = &ctx;
    ConfViews::of(ctx).activeSpeaker = [c](ConfState& state) -> QWidget* { return new ASWidget(*c, state); };
}

int ASWidget::qualityFor(double w, double h)
{
    const int tw = int(w), th = int(h);
    if (th < 220 || tw < 420) return 180;
    if (th < 480 || tw < 720) return 360;
    return 720;
}

void ASWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    build(event->size().width(), event->size().height());
}

void ASWidget::build(double w, double h)
{
    m_built = QSizeF(w, h);
    const std::optional<VideoSlotInfo> slot = m_state.videoView().asSlotInfo();
    if (!slot) {
        delete m_tile;
        m_tile = nullptr;
        return;
    }
    const auto& call = m_state.call();
    call->setASQuolity(qualityFor(w, h));
    VideoSlot::Inputs in;
    in.width = w;
    in.height = h;
    in.textureId = slot->textureId;
    in.videoWidth = slot->width;
    in.videoHeight = slot->height;
    in.callId = slot->callId;
    in.participant = VideoSlot::ownerOf(*call, in.callId);
    in.call = call;
    in.state = &m_state;
    in.ms = nullptr; // never the own media controls here
    // The tile stays with its new inputs, and its hover and a press under way with it.
    if (m_tile)
        m_tile->setInputs(std::move(in));
    else
        m_tile = new VideoSlot(m_ctx, std::move(in), this);
    m_tile->move(0, 0);
    m_tile->show();
}

} // namespace Tallik::Conf
