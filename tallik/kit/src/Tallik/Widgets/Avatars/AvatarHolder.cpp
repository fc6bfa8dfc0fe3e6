/*
 * Decides on a model event whether the tile is refreshed in place, replaced, or left for the next
 * show. While hidden, redraw just sets a flag that showEvent reads, so several events cost one
 * rebuild.
 */
#include "Tallik/Widgets/Avatars/AvatarHolder.h"

#include "Tallik/Widgets/Avatars/Avatar2.h"

namespace Tallik::Widgets {

AvatarHolder::AvatarHolder(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QWidget* AvatarHolder::tileOf(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& info, double height, double width,
                              const ModelAvatarOptions& options, QWidget* status, QWidget* parent)
{
    Avatar2::Style style;
    style.border = options.borderType;
    style.borderRadius = options.borderRadius;
    return Avatar2::buildWidget(ctx, info, height, width, style, status, parent);
}

void AvatarHolder::rebuildTile()
{
    m_stale = false;
    ++m_builds;
    // Asked even when no tile exists yet, because the call also records what the fields show for
    // the next comparison.
    const bool same = showsAsBefore();
    if (m_tile && same) {
        refreshTile(m_tile);
        return;
    }
    if (m_tile) delete m_tile.data();
    QWidget* tile = buildTile();
    tile->setParent(this);
    tile->move(0, 0);
    m_tile = tile;
    setFixedSize(tile->size());
    // A child added to an already visible parent stays hidden until it is shown.
    tile->show();
}

void AvatarHolder::redraw()
{
    if (isVisible())
        rebuildTile();
    else
        m_stale = true;
}

void AvatarHolder::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) rebuildTile();
}

} // namespace Tallik::Widgets
