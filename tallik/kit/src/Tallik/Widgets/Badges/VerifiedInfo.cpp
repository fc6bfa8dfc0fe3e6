#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include <QVBoxLayout>

namespace Tallik::Widgets {

QWidget* VerifiedInfo::mark(TKD::UiContext& ctx, const QString& key, int size)
{
    auto* icon = new AssetIcon(ctx, QStringLiteral("assets/img/verify.svg"), QSize(size, size));
    icon->setObjectName(key.isEmpty() ? QStringLiteral("verifiedMark") : key);
    TooltipOwner::Options o;
    o.content = [] { return _createInfo(); };
    o.direction = TooltipOwner::Direction::vertical;
    o.forceEnd = false;
    o.color = Qt::white;
    TooltipOwner::attach(ctx, icon, std::move(o));
    return icon;
}

QWidget* VerifiedInfo::_createInfo()
{
    auto* box = new QWidget;
    box->setObjectName("verifiedInfo");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(KitLabel::make("Verified account", KitFont::semibold(16), QColor::fromRgba(KitColors::darkText)));
    v->addWidget(KitLabel::make("This account meets Tallik eligibility requirements", KitFont::regular(16),
                                QColor::fromRgba(KitColors::grey)));
    v->setSizeConstraint(QLayout::SetFixedSize);
    return box;
}

} // namespace Tallik::Widgets
