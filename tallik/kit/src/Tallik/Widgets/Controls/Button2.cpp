/*
 * Builds pill buttons whose look follows from a type and an enabled flag. The public factories fix
 * font, height and padding, and pass through build, which lays out a label and an optional chevron
 * inside an OvalLink. build and setEnabled both take their colours from bgColor and fgColor, so a
 * button switched in place matches one built in that state. The button does not record its type,
 * so setEnabled must be given the type it was built with.
 */
#include "Tallik/Widgets/Controls/Button2.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Tallik::Widgets {

namespace {
// The 0.2 replaces the colour's own alpha rather than multiplying it. White is exempt, so white
// text stays opaque on a dimmed pill.
QColor dimmed(QRgb c, bool enabled)
{
    QColor q = QColor::fromRgba(c);
    if (!enabled && q != QColor(Qt::white)) q.setAlphaF(0.2);
    return q;
}
} // namespace

QColor Button2::bgColor(ButtonType type, bool enabled)
{
    switch (type) {
    case ButtonType::regular: return dimmed(KitColors::accent, enabled);
    case ButtonType::info: return dimmed(KitColors::lightGreyFill, enabled);
    case ButtonType::confirm: return dimmed(KitColors::green, enabled);
    case ButtonType::confirmLight: return dimmed(KitColors::greenFill, enabled);
    // White in both states: for this type the border and the text, both in fgColor, show whether
    // it is enabled.
    case ButtonType::confirmEmpty: return Qt::white;
    }
    return Qt::white;
}

QColor Button2::fgColor(ButtonType type, bool enabled)
{
    switch (type) {
    case ButtonType::regular:
    // White whether enabled or not, so the dimmed background alone marks these two as disabled.
    case ButtonType::confirm: return Qt::white;
    case ButtonType::info: return dimmed(KitColors::darkText, enabled);
    case ButtonType::confirmLight:
    case ButtonType::confirmEmpty: return dimmed(KitColors::green, enabled);
    }
    return Qt::white;
}

QWidget* Button2::build(TKD::UiContext& ctx, const QString& text, const QFont& font, bool enabled, int height,
                        int hPadding, std::function<void()> onTap, std::function<void()> showMore, ButtonType type,
                        std::optional<int> width)
{
    const QColor fg = fgColor(type, enabled);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setSpacing(0);
    row->addWidget(KitLabel::make(text, font, fg));
    if (showMore) {
        // The gap follows the height: the default 36 of text gives 4 px, the 32 of smallText gives
        // 2.
        row->addSpacing(height >= 36 ? 4 : 2);
        // The chevron takes its colour and its tap here for good: a disabled button's chevron gets
        // an empty callback, and setEnabled does not revisit it.
        auto* chevron = new RoundLink(20, Qt::transparent,
                                      TintedIcon::centred(ctx, "assets/img/chevron-down.svg", fg, {20, 20},
                                                          QString::fromUtf8("\u25be")),
                                      enabled ? std::move(showMore) : std::function<void()>(), !enabled);
        chevron->setObjectName("showMore");
        row->addWidget(chevron);
    }
    const bool empty = type == ButtonType::confirmEmpty;
    // hPadding counts for confirmEmpty alone: smallText's 12 applies to that type, while its other
    // types get 16.
    const int side = empty ? hPadding : 16;
    row->setContentsMargins(side, 0, side, 0);
    // A disabled link takes no tap; it keeps the tap for when it is turned on.
    auto* box = new OvalLink(width, height, bgColor(type, enabled), content, std::move(onTap), !enabled);
    box->setObjectName("button2");
    if (empty) box->setBorder(fg, 2);
    // The hint includes the margins, so they have to be set before it is read.
    if (!width) box->setFixedWidth(content->sizeHint().width()); // sized to its content
    return box;
}

void Button2::setEnabled(QWidget* button, bool enabled, ButtonType type)
{
    // A null pointer or a widget that is not an OvalLink leaves the cast null, and the call does
    // nothing.
    auto* box = dynamic_cast<OvalLink*>(button);
    if (!box) return;
    box->setColor(bgColor(type, enabled));
    box->setDisabled(!enabled);
    const QColor fg = fgColor(type, enabled);
    if (type == ButtonType::confirmEmpty) box->setBorder(fg, 2);
    // The search is recursive, as the label sits inside the content widget. Changing a copy of its
    // palette keeps the other colour roles.
    for (auto* label : box->findChildren<QLabel*>()) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, fg);
        label->setPalette(pal);
    }
}

QWidget* Button2::text(TKD::UiContext& ctx, std::function<void()> onTap, const QString& t, TextOptions o)
{
    return build(ctx, t, KitFont::semibold(18), o.enabled, o.height, 16, std::move(onTap), std::move(o.showMore),
                 o.type, o.width);
}

QWidget* Button2::bigText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& t, bool enabled,
                          std::optional<int> width)
{
    return build(ctx, t, KitFont::semibold(18), enabled, 44, 12, std::move(onTap), nullptr, ButtonType::regular, width);
}

QWidget* Button2::smallText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& t, ButtonType type,
                            bool enabled, std::function<void()> showMore)
{
    return build(ctx, t, KitFont::semibold(14), enabled, 32, 12, std::move(onTap), std::move(showMore), type,
                 std::nullopt);
}

} // namespace Tallik::Widgets
