#include "Tallik/Widgets/Controls/GroupTap.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>

namespace Tallik::Groups {

using namespace Widgets;

QWidget* GroupTap::primary(const QString& text, bool enabled, std::function<void()> onTap)
{
    auto* label = KitLabel::make(text, KitFont::semibold(15), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(44);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(enabled ? KitColors::accent : KitColors::dimmedAccent));
    label->setPalette(pal);
    auto* tap = new GroupTap(label, enabled ? std::move(onTap) : std::function<void()>());
    tap->setObjectName("groupPrimary." + text);
    return tap;
}

} // namespace Tallik::Groups
