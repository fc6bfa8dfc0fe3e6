/*
 * Turns the list of video slots into tile rectangles and keeps the child tiles in step with them.
 * relayout reads the slots and the widget's size, layout picks a line pattern from the mosaic
 * table and an orientation through chooseRows, and the resulting pass is stored. The chosen
 * orientation is fed back as the starting point of the next pass, so the order of passes matters
 * while the slot count stays the same. The geometry functions are static and work on their
 * arguments alone; the members change in relayout.
 */
#include "Tallik/Conf/VideoGallery.h"

#include "TKD/UiContext.h"
#include "Tallik/Conf/ConfInviteSlot.h"
#include "Tallik/Conf/VideoSlot.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Tallik::Conf {

namespace {

// Indexed by the number of tiles. The numbers of an entry add up to its index, which layout relies
// on to number the slots without gaps. The longest line need not come first, as in {2, 3}.
const std::array<std::vector<int>, 26> kMosaic{{{},
                                                {1},
                                                {2},
                                                {2, 1},
                                                {2, 2},
                                                {2, 3},
                                                {2, 2, 2},
                                                {2, 2, 3},
                                                {3, 3, 2},
                                                {3, 3, 3},
                                                {4, 4, 2},
                                                {3, 3, 3, 2},
                                                {3, 3, 3, 3},
                                                {3, 3, 3, 4},
                                                {3, 3, 3, 5},
                                                {4, 4, 4, 3},
                                                {4, 4, 4, 4},
                                                {4, 4, 4, 5},
                                                {5, 5, 5, 3},
                                                {4, 4, 4, 4, 3},
                                                {4, 4, 4, 4, 4},
                                                {4, 4, 4, 4, 5},
                                                {5, 5, 5, 5, 2},
                                                {5, 5, 5, 5, 3},
                                                {5, 5, 5, 5, 4},
                                                {5, 5, 5, 5, 5}}};

constexpr double kWide = 16.0 / 9.0;

} // namespace

std::vector<int> VideoGallery::mosaic(int n)
{
    return kMosaic[size_t(std::clamp(n, 0, 25))];
}

// Zero inside the wanted range, else the relative distance from its nearer end: 0.55 gives (1.1 -
// 0.55) / 1.1 = 0.5, and 32/9 gives 0.5 too. The 1e-9 lets a rounded 16/9 still count as inside.
double VideoGallery::badness(double a)
{
    if (a < 1.1) return (1.1 - a) / 1.1;
    if (a <= kWide + 1e-9) return 0;
    return (a - kWide) / a;
}

// The current orientation gives way only when the other is clearly better. From rows with br =
// 0.5, bc = 0.46 keeps the rows (0.506 is not below 0.5), while 0.45 switches to columns (0.495).
// When both are 0 the current one stays.
bool VideoGallery::chooseRows(bool rows, double r, double c)
{
    const double br = badness(r), bc = badness(c);
    if (rows) {
        if (br == 0) return true;
        if (bc == 0) return false;
        return !(1.1 * bc < br);
    }
    if (bc == 0) return false;
    if (br == 0) return true;
    return 1.1 * br < bc;
}

VideoGallery::Pass VideoGallery::layout(int n, bool alone, double w, double h, bool rows)
{
    Pass pass;
    // Beyond the 25 the gallery asks for, the first 25 are shown.
    n = std::min(n, 25);
    if (n <= 0) return pass;
    // A user alone gets the pattern for two, so the second tile carries slot 1, which equals n and
    // marks the invitation.
    const std::vector<int> entry = mosaic(n == 1 && alone ? 2 : n);
    const int lines = int(entry.size());
    const int m = *std::max_element(entry.begin(), entry.end());
    // The aspect of a tile in the longest line, for rows and for columns. Two tiles in 1600 x 900
    // give r = 800 / 900 = 0.89 and c = 1600 / 450 = 3.56, so rows win.
    const double r = (w / m) / (h / lines);
    const double c = (w / lines) / (h / m);
    pass.rows = chooseRows(rows, r, c);
    pass.tileSize = pass.rows ? QSize(int(std::lround(w / entry.front())), int(std::lround(h / lines)))
                              : QSize(int(std::lround(w / lines)), int(std::lround(h / entry.front())));
    pass.videoHeight = VideoSlot::videoHeightFor(pass.tileSize.width(), pass.tileSize.height());
    int next = -1;
    for (int i = 0; i < lines; ++i) {
        const int k = entry[size_t(i)];
        // A line much shorter than the longest keeps the longest line's tile size and is centred;
        // others stretch over the full length. In {4, 4, 2} at width 1200 the last two tiles are
        // 300 wide and start at 300; in {4, 4, 4, 3} the last three are 400 wide.
        const bool centred = double(k) / m < 0.6;
        if (pass.rows) {
            const double th = h / lines, tw = centred ? w / m : w / k;
            const double x0 = centred ? (w - k * tw) / 2 : 0;
            for (int j = 0; j < k; ++j) pass.tiles.push_back({QRectF(x0 + j * tw, i * th, tw, th), ++next});
        } else {
            const double tw = w / lines, th = centred ? h / m : h / k;
            const double y0 = centred ? (h - k * th) / 2 : 0;
            for (int j = 0; j < k; ++j) pass.tiles.push_back({QRectF(i * tw, y0 + j * th, tw, th), ++next});
        }
    }
    return pass;
}

VideoGallery::VideoGallery(TKD::UiContext& ctx, ConfState& state, TKD::TkdMediaSettings* ms, QWidget* parent)
    : VideoTiles(ctx, state, ms, "confGallery", parent)
{}

void VideoGallery::relayout()
{
    const std::vector<TKD::TkdVideoSlotInfo> slots = m_state.videoView().slotsInfo();
    const int n = int(slots.size());
    // Another slot count starts from rows again, so the hysteresis holds only between passes of
    // one count.
    if (n != m_lastCount) {
        m_lastCount = n;
        m_rows = true;
    }
    const auto& call = m_state.call();
    const bool alone = n == 1 && call->isConference() && call->participantsCount() == 1;
    const double w = width(), h = height();
    if (n == 0 || w <= 0 || h <= 0) {
        m_pass = {};
    } else {
        m_pass = layout(n, alone, w, h, m_rows);
        m_rows = m_pass.rows;
        m_state.tellSlotsConfig(false, 25, uint32_t(m_pass.videoHeight));
    }
    const bool invites =
        std::any_of(m_pass.tiles.begin(), m_pass.tiles.end(), [n](const Tile& t) { return t.slot >= n; });
    // The tiles follow the slots; the invitation tile stays while a pass has one, and looks its
    // link up again.
    if (invites && m_inviteSlot) m_inviteSlot->lookUp();
    // Leaves before m_invite is cleared or a tile is added, so kept tiles are not added twice.
    if (keepsTiles(slots, m_pass.tiles.size(), invites ? m_invite.data() : nullptr)) return;
    if (!invites) m_invite = nullptr;
    for (const Tile& tile : m_pass.tiles) {
        if (tile.slot < n) {
            addSlotTile(slots[size_t(tile.slot)], tile.rect.width(), tile.rect.height(), tile.rect.topLeft());
            continue;
        }
        if (m_invite)
            VideoSlot::resizeContainer(m_invite, tile.rect.width(), tile.rect.height());
        else
            m_invite = VideoSlot::container(m_inviteSlot = new ConfInviteSlot(m_ctx, m_state), tile.rect.width(),
                                            tile.rect.height());
        addTile(m_invite, tile.rect.topLeft());
    }
}

} // namespace Tallik::Conf
