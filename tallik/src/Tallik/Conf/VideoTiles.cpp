/*
 * Keeps video tile widgets alive across layout passes instead of building them anew each time. A
 * state change or a resize runs relayout; when keepsTiles answers false there, the old tiles move
 * to a waiting list from which addSlotTile draws. Tiles still waiting when relayout returns are
 * dropped, so that list is empty between passes.
 */
#include "Tallik/Conf/VideoTiles.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/VideoSlot.h"

#include <QResizeEvent>

#include <cmath>

namespace Tallik::Conf {

VideoTiles::VideoTiles(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, const QString& name,
                       QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_state(state), m_ms(ms)
{
    setObjectName(name);
    m_state.addListener(this);
}

VideoTiles::~VideoTiles()
{
    m_state.delListener(this);
}

void VideoTiles::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    pass();
}

void VideoTiles::pass()
{
    relayout();
    dropSpares();
}

bool VideoTiles::keepsTiles(const std::vector<TKD::TkdVideoSlotInfo>& slots, size_t count, QWidget* keep)
{
    // A frame alone repaints its tile without a new one.
    if (slots == m_shownSlots && size() == m_shownSize && m_tiles.size() == count) return true;
    m_shownSlots = slots;
    m_shownSize = size();
    // The pass takes the slot tiles over in order with their new inputs; what it leaves goes.
    dropSpares();
    for (QWidget* t : m_tiles)
        if (t != keep) m_spares.push_back(t);
    m_tiles.clear();
    return false;
}

void VideoTiles::dropSpares()
{
    for (QWidget* t : m_spares) {
        if (!t) continue;
        t->hide();
        // Detaching takes the tile out of the area at once, while deleteLater leaves the object
        // alive until the event loop runs, so a handler of the tile that led here can still
        // return.
        t->setParent(nullptr);
        t->deleteLater();
    }
    m_spares.clear();
}

void VideoTiles::addSlotTile(const TKD::TkdVideoSlotInfo& s, double w, double h, QPointF at)
{
    // The state must hold a call by now, since the participant and the session id are read from
    // it.
    const auto& call = m_state.call();
    VideoSlot::Inputs in;
    in.width = w;
    in.height = h;
    in.textureId = s.textureId;
    in.videoWidth = s.width;
    in.videoHeight = s.height;
    in.callId = s.callId;
    in.participant = VideoSlot::ownerOf(*call, in.callId);
    in.call = call;
    in.state = &m_state;
    in.ms = s.callId == call->state().voipSessionId ? m_ms : nullptr;
    // Takes the first waiting VideoSlot whichever slot it showed before; widgets of another type
    // are passed over.
    for (auto it = m_spares.begin(); it != m_spares.end(); ++it)
        if (auto* tile = dynamic_cast<VideoSlot*>(it->data())) {
            m_spares.erase(it);
            tile->setInputs(std::move(in));
            addTile(tile, at);
            return;
        }
    addTile(new VideoSlot(m_ctx, std::move(in)), at);
}

void VideoTiles::addTile(QWidget* tile, QPointF at)
{
    tile->setParent(this);
    tile->move(int(std::lround(at.x())), int(std::lround(at.y())));
    // A child added to a parent that is already visible stays hidden until it is shown.
    tile->show();
    m_tiles.push_back(tile);
}

} // namespace Tallik::Conf
