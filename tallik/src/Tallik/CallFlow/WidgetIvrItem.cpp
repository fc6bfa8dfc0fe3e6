#include "Tallik/CallFlow/WidgetIvrItem.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUser.h"
#include "TKD/Zaz/ZazUsersList.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/TextLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace Tallik::CallFlow {

namespace {

struct Kind {
    const char* id;
    const char* caption;
    const char* description;
    const char* icon;
};

constexpr std::array kKinds{
    Kind{"distributed", "Distribute calls", "Evenly distribute calls across all members",
         "assets/img/history-and-recordings.svg"},
    Kind{"one_by_one", "One-by-one in order", "Call group members in the configured order", "assets/img/list.svg"},
    Kind{"ring_simultaneous", "Simultaneous ring", "Ring everyone at once until someone answers",
         "assets/img/arrow-right.svg"},
    Kind{"static_directory", "Static directory", "List the names of each group member", "assets/img/user-fat.svg"},
    Kind{"company_directory", "Dial by name", "Caller chooses whom to call by name", "assets/img/group.svg"},
    Kind{"custom", "Custom", "Select a custom Flow from your library", "assets/img/settings.svg"},
    Kind{"one_number", "One Number", "When Do Not Disturb, the caller will be given other contact options",
         "assets/img/one-number.svg"},
    Kind{"ring_tallik", "Ring in Tallik", "Incoming calls will be received through the Tallik app",
         "assets/img/phone.svg"},
    Kind{"ring_cell", "Ring your cell phone", "All calls will be redirected to your cell phone. Standard rates apply.",
         "assets/img/virtual-phone.svg"},
    Kind{"forward", "Forward to another number or person",
         "Incoming calls will be redirected to another number. Standard rates apply.", "assets/img/user-fat.svg"},
};

const Kind* kindOf(const std::optional<TKL::Ivr::IvrPreset>& preset)
{
    if (!preset) return nullptr;
    for (const Kind& k : kKinds)
        if (preset->id == QLatin1String(k.id)) return &k;
    return nullptr;
}

} // namespace

QString WidgetIvrItem::getCaption(const std::optional<TKL::Ivr::IvrPreset>& preset)
{
    const Kind* k = kindOf(preset);
    return k ? QString::fromUtf8(k->caption) : QStringLiteral("Default");
}

QString WidgetIvrItem::defaultDescription(const std::optional<TKL::Ivr::IvrPreset>& preset)
{
    const Kind* k = kindOf(preset);
    if (!k) return {};
    // A custom preset with its flow is described by the flow's name, which the editor screens know.
    if (preset->id == QLatin1String("custom") && preset->subscriptionId) return QStringLiteral("Redirect to flow");
    return QString::fromUtf8(k->description);
}

QString WidgetIvrItem::shownDescription(TKD::UiContext& ctx, const std::optional<TKL::Ivr::IvrPreset>& preset)
{
    const QString text = defaultDescription(preset);
    if (!preset || preset->id != QLatin1String("custom") || !preset->subscriptionId) return text;
    auto persona = TKD::Zaz::ZazState::of(ctx).selectedPersona();
    if (!persona || !persona->usersList()) return text;
    auto user = persona->usersList()->needUser(uint64_t(*preset->subscriptionId));
    const QString name = user ? user->name() : QString();
    return name.isEmpty() ? text : text + QStringLiteral(" \"") + name + QLatin1Char('"');
}

QString WidgetIvrItem::iconName(const std::optional<TKL::Ivr::IvrPreset>& preset)
{
    const Kind* k = kindOf(preset);
    return k ? QString::fromUtf8(k->icon) : QString();
}

WidgetIvrItem::WidgetIvrItem(TKD::UiContext& ctx, std::optional<TKL::Ivr::IvrPreset> preset, bool showChevron,
                             QWidget* description, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(getCaption(preset), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(kIndent - kIconSize);
    // In the caption's colour: some kinds' pictures are drawn white for dark grounds.
    m_icon = new Widgets::AssetIcon(ctx, iconName(preset), QSize(kIconSize, kIconSize),
                                    QColor::fromRgba(Widgets::KitColors::darkText), {}, this);
    first->addWidget(m_icon);
    m_caption->setTextFormat(Qt::PlainText);
    Widgets::TextLook{16, QFont::DemiBold, Widgets::KitColors::darkText}.apply(m_caption);
    first->addWidget(m_caption);
    if (showChevron) {
        m_chevron = new Widgets::AssetIcon(ctx, QStringLiteral("assets/img/chevron-right.svg"),
                                           QSize(kIconSize, kIconSize), std::nullopt, {}, this);
        first->addWidget(m_chevron);
    }
    first->addStretch(1);
    column->addLayout(first);

    if (!description) {
        auto* text = new QLabel(shownDescription(ctx, preset), this);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        Widgets::TextLook{14, QFont::Normal, Widgets::KitColors::grey}.apply(text);
        description = text;
    }
    m_description = description;
    auto* second = new QHBoxLayout;
    second->setContentsMargins(kIndent, 0, 0, 0);
    second->addWidget(description);
    column->addLayout(second);
}

} // namespace Tallik::CallFlow
