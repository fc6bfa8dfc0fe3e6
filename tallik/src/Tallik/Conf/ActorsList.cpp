/*
 * Forwards rows to PersonRow and makes the name widgets placed in them. The name makers share
 * overflowText for the look and differ only in the size policy they set afterwards.
 */
#include "Tallik/Conf/ActorsList.h"

#include "Tallik/Widgets/Lists/PersonRow.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Text/SelectableFadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Conf {

using namespace Tallik::Widgets;

QWidget* ActorsList::buildRow(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatarInfo, QWidget* child, bool first,
                              int horizontalPad, std::function<void(QPointF)> onContextMenu)
{
    return PersonRow::build(ctx, avatarInfo, child, first, horizontalPad, std::move(onContextMenu));
}

QWidget* ActorsList::overflowText(const QString& text, bool selectable)
{
    const TextLook look{16, QFont::DemiBold, KitColors::darkText};
    // Both kinds are handled as FadeText from here on, so callers get the same look and object
    // name whether or not the text can be selected.
    FadeText* t = selectable ? new SelectableFadeText(text, look) : new FadeText(text, look);
    t->setObjectName("actorName");
    return t;
}

QWidget* ActorsList::expandedName(const QString& text)
{
    QWidget* t = overflowText(text);
    // Expanding claims spare width, which pushes whatever follows the name to the row's far end.
    t->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return t;
}

QWidget* ActorsList::flexibleName(const QString& text, bool selectable)
{
    QWidget* t = overflowText(text, selectable);
    t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return t;
}

} // namespace Tallik::Conf
