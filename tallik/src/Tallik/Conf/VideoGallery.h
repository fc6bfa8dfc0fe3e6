#pragma once
// Tallik::Conf::VideoGallery: the conference screen's default video area: every slot of the video
// view as a mosaic of tiles in rows or in columns (whichever gives tiles nearer to 1.1..16/9, with
// hysteresis), the invitation tile beside the user alone in a conference, and the native side
// told the tile size it should send (gallery mode, 25 slots, 180/360/720 lines) at each layout
// pass. A pass runs when the video view changes and when the gallery is resized. GUI thread.
#include "Tallik/Conf/VideoTiles.h"

#include <QPointer>
#include <QRectF>

#include <vector>

namespace Tallik::Conf {

class ConfInviteSlot;

class VideoGallery : public VideoTiles {
public:
    struct Tile {
        QRectF rect;
        // An index into the slot list; the slot count for the invitation tile.
        int slot = 0;
    };
    struct Pass {
        bool rows = true;
        std::vector<Tile> tiles;
        QSize tileSize;
        int videoHeight = 0;
    };

    // Tiles per line for n slots (0..25).
    static std::vector<int> mosaic(int n);
    static double badness(double aspect);
    // The orientation after one pass's choice, from the current one.
    static bool chooseRows(bool rows, double rowsAspect, double columnsAspect);
    // One layout pass of n slots (alone: one slot and the only participant of a conference).
    static Pass layout(int n, bool alone, double w, double h, bool rows);

    VideoGallery(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent = nullptr);

    bool isRows() const { return m_rows; }
    const Pass& lastPass() const { return m_pass; }
    // The invitation tile's frame while a pass has one.
    QWidget* inviteTile() const { return m_invite; }

protected:
    void relayout() override;

private:
    bool m_rows = true;
    int m_lastCount = 0;
    Pass m_pass;
    // Kept from pass to pass while there is one, so its copied mark survives a resize.
    QPointer<QWidget> m_invite;
    QPointer<ConfInviteSlot> m_inviteSlot; // in m_invite
};

} // namespace Tallik::Conf
