/*
 * Builds the row as a horizontal layout: the avatar, a fixed gap, then a box that takes the
 * remaining width and wraps the caller's child. The separator is that box's top border, which is
 * why it starts after the avatar. The returned row has no parent, and the child is deleted with
 * it.
 */
#include "Tallik/Widgets/Lists/PersonRow.h"

#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QColor>
#include <QHBoxLayout>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace Tallik::Widgets {

QWidget* PersonRow::build(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatarInfo, QWidget* child, bool first,
                          int horizontalPad, std::function<void(QPointF)> onContextMenu)
{
    auto* row = new QWidget;
    row->setObjectName("actorRow");
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(std::max(horizontalPad, 0), 0, std::max(horizontalPad, 0), 0);
    h->setSpacing(0);
    // The dual border: a service user's ring over a white frame, 3 px more each way.
    Avatar2::Style style;
    style.border = AvatarBorderType::dual;
    QWidget* avatar = Avatar2::buildWidget(ctx, avatarInfo, kAvatar, kAvatar, style);
    h->addWidget(avatar, 0, Qt::AlignVCenter);
    h->addSpacing(kGap);
    auto* part = new QWidget;
    part->setObjectName(first ? "actorRowFirst" : "actorRowPart");
    if (!first) {
        // A plain QWidget draws its style sheet border only with this attribute; the name selector
        // keeps the border off the widgets inside.
        part->setAttribute(Qt::WA_StyledBackground);
        part->setStyleSheet(QString("#actorRowPart { border-top: 1px solid %1; }").arg(QColor::fromRgba(KitColors::idleLine).name()));
    }
    auto* v = new QVBoxLayout(part);
    v->setContentsMargins(0, kVertical, 0, kVertical);
    child->setMinimumHeight(kChildHeight);
    child->setMaximumHeight(kChildHeight);
    v->addWidget(child);
    h->addWidget(part, 1);
    // Both regions share one callback; an empty one leaves the row without a menu.
    if (onContextMenu) {
        ContextMenu::region(ctx, avatar, onContextMenu);
        ContextMenu::region(ctx, child, onContextMenu);
    }
    return row;
}

} // namespace Tallik::Widgets
