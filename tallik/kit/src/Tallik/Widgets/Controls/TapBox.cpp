#include "Tallik/Widgets/Controls/TapBox.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QLabel>

namespace Tallik::Widgets {

QWidget* TapBox::primary(const QString& text, bool enabled, std::function<void()> onTap)
{
    auto* label = KitLabel::make(text, KitFont::semibold(15), Qt::white);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(44);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(enabled ? KitColors::accent : KitColors::dimmedAccent));
    label->setPalette(pal);
    auto* tap = new TapBox(label, enabled ? std::move(onTap) : std::function<void()>());
    tap->setObjectName("groupPrimary." + text);
    return tap;
}

} // namespace Tallik::Widgets
