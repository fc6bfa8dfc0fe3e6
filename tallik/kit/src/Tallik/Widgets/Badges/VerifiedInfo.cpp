/*
 * Makes the verified mark, an icon with a white tooltip attached, and the two-line box the tooltip
 * shows. The tooltip gets a function rather than a finished widget, so the box is built when that
 * function is called.
 */
#include "Tallik/Widgets/Badges/VerifiedInfo.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Text/TextLook.h"
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include <QVBoxLayout>

namespace Tallik::Widgets {

QWidget* VerifiedInfo::mark(TKD::UiContext& ctx, const QString& key, int size)
{
    auto* icon = new AssetIcon(ctx, QStringLiteral("assets/img/verify.svg"), QSize(size, size));
    // AssetIcon names itself after its asset path; this replaces that name with the key, or with
    // verifiedMark when the key is empty.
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
    // Created without a parent, so whoever calls this has to take the box over.
    auto* box = new QWidget;
    box->setObjectName("verifiedInfo");
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // The title's line is 1.5 times its size high, the text's 1.256875.
    const QFont title = KitFont::semibold(16);
    QLabel* heading = KitLabel::make("Verified account", title, QColor::fromRgba(KitColors::darkText));
    heading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Top alignment leaves the text's vertical place to this margin. Margin and fixed height must
    // use the same font size and line height, or the text shifts within its line.
    heading->setContentsMargins(0, TextLook::leadingAbove(title, 16, kTitleLineHeight), 0, 0);
    heading->setFixedHeight(TextLook::lineBoxHeight(16, kTitleLineHeight));
    v->addWidget(heading);
    const QFont body = KitFont::regular(16);
    QLabel* text = KitLabel::make("This account meets Tallik eligibility requirements", body,
                                  QColor::fromRgba(KitColors::grey));
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    text->setContentsMargins(0, TextLook::leadingAbove(body, 16, kBodyLineHeight), 0, 0);
    text->setFixedHeight(TextLook::lineBoxHeight(16, kBodyLineHeight));
    v->addWidget(text);
    // Ties the box to the layout's size hint, so it fits its two lines without being resized from
    // outside.
    v->setSizeConstraint(QLayout::SetFixedSize);
    return box;
}

} // namespace Tallik::Widgets
