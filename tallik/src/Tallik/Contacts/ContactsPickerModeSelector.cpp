/*
 * Builds a clickable label with a chevron whose menu hands the picked mode to a callback. The
 * label does not change by itself after a choice, so the owner has to build another selector for
 * the new mode.
 */
#include "Tallik/Contacts/ContactsPickerModeSelector.h"

#include "Tallik/Widgets/Controls/NewChatTap.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Overlay/ContextMenu.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"

#include <QHBoxLayout>
#include <QPointer>

namespace Tallik::Contacts {

namespace {

// The menu lists the modes in this order; a mode added here needs its own case in label(), or it
// reads "All".
constexpr uint32_t kModes[] = {1, 2, 3, 4};

} // namespace

// The trailing space parts the text from the chevron, as the row has no spacing; the menu trims it
// off.
QString ContactsPickerModeSelector::label(uint32_t mode)
{
    switch (mode) {
    case 2: return QStringLiteral("Address book ");
    case 3: return QStringLiteral("Tallik users ");
    case 4: return QStringLiteral("Favorites ");
    default: return QStringLiteral("All ");
    }
}

QWidget* ContactsPickerModeSelector::build(TKD::UiContext& ctx, uint32_t mode, std::function<void(uint32_t)> onChanged,
                                           QWidget* parent)
{
    using namespace Widgets;
    auto* box = new QWidget(parent);
    box->setObjectName("contactsModeSelector");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* text = KitLabel::make(label(mode), KitFont::semibold(14), QColor::fromRgba(KitColors::darkText));
    text->setObjectName("modeLabel");
    row->addWidget(text);
    row->addWidget(new AssetIcon(ctx, "assets/img/chevron-down.svg", {16, 16}, QColor::fromRgba(KitColors::darkText)));
    row->addStretch(1);
    QPointer<QWidget> anchor(text);
    Chat::attachTap(box, [&ctx, anchor, onChanged] {
        if (!anchor) return;
        std::vector<CMItem> items;
        for (uint32_t m : kModes)
            items.emplace_back(label(m).trimmed(), [onChanged, m] {
                if (onChanged) onChanged(m);
            });
        ContextMenu::showUnder(ctx, std::move(items), OverlayAnchor(anchor.data()));
    });
    return box;
}

} // namespace Tallik::Contacts
