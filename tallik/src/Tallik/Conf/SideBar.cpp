#include "Tallik/Conf/SideBar.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/VideoSlot.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Tallik::Conf {

SideBar::Plan SideBar::plan(int n, double w, double h)
{
    Plan p;
    if (n < 2 || h <= 0) return p;
    p.wanted = w > h ? int(std::floor(w / h)) : 1;
    p.wanted = std::max(1, p.wanted);
    p.shown = std::min(p.wanted, n - 1);
    p.tileWidth = std::min(w / p.shown, h * 16 / 9);
    return p;
}

SideBar::SideBar(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_ms(ms)
{
    setObjectName("confSideBar");
    m_state.addListener(this);
}

SideBar::~SideBar()
{
    m_state.delListener(this);
}

void SideBar::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    relayout();
}

void SideBar::relayout()
{
    const std::vector<TKD::TkdVideoSlotInfo> slots = m_state.videoView().slotsInfo();
    const auto& call = m_state.call();
    const Plan p = plan(int(slots.size()), width(), height());
    if (p.wanted > 0) call->setSlotsConfig(true, uint32_t(p.wanted), 180);
    if (slots == m_shownSlots && size() == m_shownSize) return;
    m_shownSlots = slots;
    m_shownSize = size();
    for (QWidget* t : m_tiles) {
        t->hide();
        t->setParent(nullptr);
        t->deleteLater();
    }
    m_tiles.clear();
    const uint32_t local = call->state().voipSessionId;
    const double x0 = (width() - p.shown * p.tileWidth) / 2;
    for (int i = 1; i <= p.shown; ++i) {
        const TKD::TkdVideoSlotInfo& s = slots[size_t(i)];
        VideoSlot::Inputs in;
        in.width = p.tileWidth;
        in.height = height();
        in.textureId = s.textureId;
        in.videoWidth = s.width;
        in.videoHeight = s.height;
        in.participant = call->participant4CallID(s.callId);
        in.call = call;
        in.state = &m_state;
        in.ms = s.callId == local ? m_ms : nullptr;
        auto* tile = new VideoSlot(m_ctx, std::move(in), this);
        tile->move(int(std::lround(x0 + (i - 1) * p.tileWidth)), 0);
        tile->show();
        m_tiles.push_back(tile);
    }
}

} // namespace Tallik::Conf
