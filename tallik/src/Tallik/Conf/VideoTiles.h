#pragma once
// Tallik::Conf::VideoTiles: what the conference's tile areas (the gallery and the side bar) share:
// a layout pass (relayout) on every change of the conference state's video view and on every
// resize, and the tiles of the slots last shown, placed again only when the slot list, the area's
// size or the number of tiles changed; a tile of a slot is a VideoSlot of the slot's participant,
// with the media settings only on the user's own tile. A new pass gives the tiles it finds their
// new inputs in order, so a tile keeps its hover, its noise pulse and a press under way; only the
// tiles it has no slot for go. GUI thread.
#include "TKD/TkdMediaSettings.h"
#include "Tallik/Conf/ConfState.h"

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class VideoTiles : public QWidget, public ConfStateListenerMixin {
public:
    VideoTiles(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, const QString& name,
               QWidget* parent = nullptr);
    ~VideoTiles() override;

    const std::vector<QWidget*>& tiles() const { return m_tiles; }
    void onVideoStateChanged() override { pass(); }

protected:
    void resizeEvent(QResizeEvent* e) override;
    virtual void relayout() = 0;

    // Whether count tiles of slots at the current size are what shows; otherwise the shown slot
    // tiles wait for addSlotTile to take them over (all but keep, which leaves the list for the
    // caller to add again) and slots with this size become what shows.
    bool keepsTiles(const std::vector<TKD::TkdVideoSlotInfo>& slots, size_t count, QWidget* keep = nullptr);
    // The tile of slot at w x h, its top-left corner at (rounded) at: the next waiting tile with
    // the slot's inputs, else a new one.
    void addSlotTile(const TKD::TkdVideoSlotInfo& slot, double w, double h, QPointF at);
    void addTile(QWidget* tile, QPointF at);

    TKD::UiContext& m_ctx;
    ConfState& m_state;
    TKD::TkdMediaSettings* m_ms;

private:
    // A layout pass, then the waiting tiles it did not take go.
    void pass();
    void dropSpares();

    std::vector<TKD::TkdVideoSlotInfo> m_shownSlots;
    QSize m_shownSize;
    std::vector<QWidget*> m_tiles;
    std::vector<QPointer<QWidget>> m_spares;
};

} // namespace Tallik::Conf
