/*
 * Builds sections made of a card with an optional title, text, child widget and caption.
 * navSection and navSectionWithAvatar compose the content first and hand it to build, which wraps
 * it in a PanelCard with outer margins; a caption row then goes above the result if there is one.
 * Many parts are made without a parent and adopted when a layout takes them in. The object names
 * matter beyond styling: showContact finds name, bio and avatar by them to update a section in
 * place.
 */
#include "Tallik/Widgets/Layout/Panel.h"

#include "TKD/TkdAvatarInfo.h"
#include "TKD/Zaz/ZazContactInfo.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Text/LinesLabel.h"
#include "Tallik/Widgets/Text/FadeText.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Layout/DropWidget.h"
#include "Tallik/Widgets/Layout/PanelCard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>


namespace Tallik::Widgets {

namespace {

QString assetPath(const QString& icon)
{
    return QStringLiteral("assets/img/") + icon;
}

// Plain text keeps markup in names or descriptions from being rendered. The label has no parent
// until the caller puts it in a layout or sets one.
QLabel* label(const QString& text, const TextLook& look, const char* name)
{
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(name);
    look.apply(l);
    return l;
}

// One line of semibold 16 in its 24 px line box.
QLabel* semiboldLine(const QString& text, const TextLook& look, const char* name)
{
    QLabel* l = label(text, look, name);
    l->setFixedHeight(look.lineBoxHeight(Panel::kSemiboldLineHeight));
    // Top alignment plus the top margin below sets where the text starts in the line box; centring
    // would add a second offset.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setContentsMargins(0, look.leadingAbove(Panel::kSemiboldLineHeight), 0, 0);
    return l;
}

// Margins and spacing are zero, so gaps come from explicit addSpacing calls and not from the
// style's defaults.
template <class Layout>
Layout* bare(QWidget* owner)
{
    auto* layout = new Layout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// noArrow still gets a widget, of size 0 by 0, so title can add the mark without a null check.
// noTitle shares the chevron because a section without a child still shows a title row for that
// type.
QWidget* trailingMark(TKD::UiContext& ctx, PanelTitleType type)
{
    const QColor dark = QColor::fromRgba(KitColors::darkText);
    QWidget* mark = nullptr;
    switch (type) {
    case PanelTitleType::withArrowRight:
        mark = new AssetIcon(ctx, QStringLiteral("assets/img/arrow-right.svg"), QSize(20, 20), dark);
        break;
    case PanelTitleType::noArrow:
        mark = new QWidget;
        mark->setFixedSize(0, 0);
        break;
    case PanelTitleType::withChevronRight:
    case PanelTitleType::noTitle:
        mark = new AssetIcon(ctx, QStringLiteral("assets/img/chevron-right.svg"), QSize(12, 12), dark);
        break;
    }
    mark->setObjectName("trailing");
    return mark;
}

QWidget* leadingIcon(TKD::UiContext& ctx, const QString& icon, PanelTitleType type)
{
    const bool circled = type == PanelTitleType::withArrowRight || type == PanelTitleType::noArrow;
    if (!circled) {
        auto* plain = new AssetIcon(ctx, assetPath(icon), QSize(16, 16), QColor::fromRgba(KitColors::darkText));
        plain->setObjectName("leadingIcon");
        return plain;
    }
    auto* circle = new QWidget;
    circle->setObjectName("leadingIcon");
    circle->setFixedSize(24, 24);
    // The id selector keeps the background off the icon inside; radius 12 on a side of 24 makes a
    // full circle.
    circle->setStyleSheet("QWidget#leadingIcon { background: " + KitColors::css(KitColors::accent) +
                          "; border-radius: 12px; }");
    circle->setAttribute(Qt::WA_StyledBackground);
    auto* inner = new AssetIcon(ctx, assetPath(icon), QSize(14, 14), QColor(Qt::white), {}, circle);
    // Centres the icon: (24 - 14) / 2 = 5.
    inner->move(5, 5);
    return circle;
}

// The card under its caption row (caption left, captionWidget right), top above the caption.
QWidget* underCaption(QWidget* card, const QString& caption, QWidget* captionWidget, int top, QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* outer = bare<QVBoxLayout>(section);
    if (top > 0) outer->addSpacing(top);
    auto* captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addWidget(semiboldLine(caption, Panel::semibold16(KitColors::grey), "caption"));
    captionRow->addStretch(1);
    if (captionWidget) captionRow->addWidget(captionWidget);
    outer->addLayout(captionRow);
    outer->addSpacing(Panel::kDefaultMargin);
    outer->addWidget(card);
    return section;
}

} // namespace

TextLook Panel::semibold16(QRgb color)
{
    return {16, QFont::DemiBold, color};
}
TextLook Panel::regular16(QRgb color)
{
    return {16, QFont::Normal, color};
}

QWidget* Panel::groupTitle(const QString& text, QWidget* parent)
{
    auto* l = semiboldLine(text, semibold16(KitColors::grey), "groupTitle");
    l->setParent(parent);
    return l;
}

QWidget* Panel::lr(QWidget* left, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = bare<QHBoxLayout>(row);
    layout->addWidget(left);
    layout->addStretch(1);
    layout->addWidget(control);
    return row;
}

// onClick goes to the card and not to the outer widget, whose layout holds the margins, so the
// margins lie outside the card that takes the handler.
QWidget* Panel::build(int bottomMargin, QWidget* child, int topMargin, bool padded, std::function<void()> onClick,
                      QWidget* parent)
{
    auto* outer = new QWidget(parent);
    auto* layout = bare<QVBoxLayout>(outer);
    layout->setContentsMargins(0, topMargin, 0, bottomMargin);
    auto* card = new PanelCard(child, padded, std::move(onClick));
    card->setObjectName("card");
    layout->addWidget(card);
    return outer;
}

QWidget* Panel::title(TKD::UiContext& ctx, const QString& name, const QString& icon,
                      std::optional<TextLook> nameTextStyle, PanelTitleType type, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName("panelTitle");
    auto* layout = bare<QHBoxLayout>(row);
    const TextLook look = nameTextStyle.value_or(semibold16());
    auto* text = new FadeText(name, look);
    text->setObjectName("name");
    // Only this look gets the fixed height; with another size or weight FadeText's own height
    // stands.
    if (look.pixelSize == 16 && look.weight == QFont::DemiBold) {
        // The 24 px line without its share above the first line: the text starts at the top.
        text->setFixedHeight(look.lineBoxHeight(kSemiboldLineHeight) - look.leadingAbove(kSemiboldLineHeight));
    }
    if (!icon.isEmpty()) {
        layout->addWidget(leadingIcon(ctx, icon, type));
        layout->addSpacing(10);
    }
    // The name takes the spare width, which pushes the mark to the right edge.
    layout->addWidget(text, 1);
    layout->addWidget(trailingMark(ctx, type), 0, Qt::AlignVCenter);
    return row;
}

// An explicit type wins; otherwise a section with text gets the arrow and one without gets the
// chevron.
PanelTitleType Panel::sectionType(const NavSectionOptions& o)
{
    if (o.titleType) return *o.titleType;
    return o.text.isEmpty() ? PanelTitleType::withChevronRight : PanelTitleType::withArrowRight;
}

QWidget* Panel::navSection(TKD::UiContext& ctx, const NavSectionOptions& o, QWidget* parent)
{
    const PanelTitleType type = sectionType(o);
    const int top = o.topMargin.value_or(kDefaultMargin);
    const int bottom = o.bottomMargin.value_or(kDefaultMargin);
    const TextLook captionLook = o.captionTextStyle.value_or(semibold16());

    // With a child, noTitle shows the child alone.
    const bool titled = !(o.child && type == PanelTitleType::noTitle);
    // A title passed in replaces the built row. The null case arises only together with a child,
    // so the branch without one can add titleRow unchecked.
    QWidget* titleRow = !titled ? nullptr : o.title ? o.title : title(ctx, o.name, o.icon, captionLook, type);
    auto* content = new QWidget;
    content->setObjectName("content");
    auto* column = bare<QVBoxLayout>(content);
    if (o.child) {
        if (titleRow) {
            column->addWidget(titleRow);
            column->addSpacing(kTextGap);
        }
        column->addWidget(o.child);
    } else {
        column->addWidget(titleRow);
        if (!o.text.isEmpty()) {
            column->addSpacing(kTextGap);
            auto* description = label(o.text, regular16(KitColors::grey), "description");
            description->setWordWrap(true);
            // An arrow-right title keeps the description at the left edge; the other types indent
            // it.
            const int indent = type == PanelTitleType::withArrowRight ? 0 : kTextIndent;
            description->setContentsMargins(indent, 0, 0, 0);
            column->addWidget(description);
        }
    }

    const bool captioned = !o.caption.isEmpty();
    // For a captioned section the top margin moves to underCaption, above the caption; left on the
    // card it would widen the gap between the two.
    QWidget* card = build(bottom, content, captioned ? 0 : top, !o.noPadding, o.onClick);
    if (!captioned) {
        // build was called without a parent because a captioned card is adopted by the section's
        // layout instead.
        card->setParent(parent);
        return card;
    }
    return underCaption(card, o.caption, o.captionWidget, top, parent);
}

namespace {

// The picture of a section for a contact, rounded on the card's side only: the two left corners.
QWidget* contactAvatar(TKD::UiContext& ctx, const TKD::Zaz::ZazContactInfo& contact, const QString& avatarIcon)
{
    constexpr int size = Panel::kContactAvatar;
    Avatar2Style style;
    style.borderRadius = 0;
    style.icon = avatarIcon;
    QWidget* avatar = Avatar2::buildWidget(ctx, contact.avatarInfo(), size, size, style);
    avatar->setObjectName("avatar");
    avatar->setFixedSize(size, size);
    QPainterPath clip;
    // The rounded rectangle is twice as wide as the picture, so its right corners lie outside it.
    // With size 50 the shape runs from 0 to 100 and the cut keeps 0 to 50, which leaves just the
    // left corners rounded.
    clip.addRoundedRect(QRectF(0, 0, 2 * size, size), 8, 8);
    avatar->setMask(QRegion(clip.toFillPolygon().toPolygon()) & QRegion(0, 0, size, size));
    return avatar;
}

} // namespace

QWidget* Panel::navSectionWithAvatar(TKD::UiContext& ctx, const TKD::Zaz::ZazContactInfo& contact,
                                     const QString& avatarIcon, const QString& caption, std::function<void()> onClick,
                                     std::optional<int> bottomMargin, std::optional<int> topMargin, QWidget* parent)
{
    const int top = topMargin.value_or(kDefaultMargin);
    const int bottom = bottomMargin.value_or(kDefaultMargin);
    const QString name = contact.displayName();

    QWidget* avatar = contactAvatar(ctx, contact, avatarIcon);

    auto* text = new QWidget;
    auto* column = bare<QVBoxLayout>(text);
    column->setContentsMargins(16, 8, 20, 8);
    column->addWidget(title(ctx, name, {}, semibold16(), PanelTitleType::withChevronRight));
    column->addSpacing(8);
    const TextLook grey = regular16(KitColors::grey);
    auto* bio = new LinesLabel(contact.bio, grey.font(), QColor::fromRgba(grey.color), 1, Qt::AlignLeft);
    bio->setObjectName("bio");
    // Ignored keeps a long bio from widening the card: the layout disregards its width hint and
    // gives it the space there is.
    bio->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bio->setMinimumWidth(1);
    column->addWidget(bio);
    column->addStretch(1);

    auto* content = new QWidget;
    content->setObjectName("content");
    auto* row = bare<QHBoxLayout>(content);
    row->addWidget(avatar, 0, Qt::AlignTop);
    row->addWidget(text, 1);

    const bool captioned = !caption.isEmpty();
    // Unpadded, so the card adds no padding around the picture; the text column brings its own
    // margins.
    QWidget* card = build(bottom, content, captioned ? 0 : top, false, std::move(onClick));
    if (!captioned) {
        card->setParent(parent);
        return card;
    }
    return underCaption(card, caption, nullptr, top, parent);
}

// Updates a section made by navSectionWithAvatar in place, so the section widget and its click
// handler stay. Parts not found by name are skipped, and with picture false the avatar is left as
// it is.
void Panel::showContact(TKD::UiContext& ctx, QWidget* section, const TKD::Zaz::ZazContactInfo& contact,
                        const QString& avatarIcon, bool picture)
{
    if (auto* name = childOf<FadeText>(section, "name")) name->setText(contact.displayName());
    if (auto* bio = childOf<LinesLabel>(section, "bio")) bio->setText(contact.bio);
    QWidget* avatar = picture ? section->findChild<QWidget*>("avatar") : nullptr;
    // The new avatar carries the same object name, so the next call finds it; the old one leaves
    // its parent at once and cannot be found in its stead.
    if (QLayout* row = avatar && avatar->parentWidget() ? avatar->parentWidget()->layout() : nullptr)
        replaceInLayout(row, avatar, contactAvatar(ctx, contact, avatarIcon));
}

} // namespace Tallik::Widgets
