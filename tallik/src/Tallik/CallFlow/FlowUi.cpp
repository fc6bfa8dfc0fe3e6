/*
 * Builds the call-flow editor's widgets as plain static factories that hold no state of their own.
 * Larger pieces are composed from smaller ones: choiceCard stacks chevronRow and chip in a vbox
 * and wraps them with card, and backTitleRow is a filled-in dialogHeader. Later changes in place
 * find their target by object name or by position: showChoice looks up the names that chip sets,
 * and setChipAvatar replaces the first item of the chip's layout. Renaming those objects or
 * putting something before the avatar therefore breaks the updates.
 */
#include "Tallik/CallFlow/FlowUi.h"

#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Avatars/Avatar2.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Layout/PanelCard.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace Tallik::CallFlow {

namespace KitColors = Widgets::KitColors;

namespace {

class Badge : public QWidget {
public:
    // The icon is a child widget, so it paints above the circle drawn in paintEvent; without an
    // icon the badge gets no layout at all.
    Badge(TKD::UiContext& ctx, const QString& letter, int size, QRgb fill, const QString& icon)
        : m_letter(letter), m_fill(fill)
    {
        setFixedSize(size, size);
        if (!icon.isEmpty()) {
            auto* layout = new QHBoxLayout(this);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(new Widgets::AssetIcon(ctx, icon, {20, 20}, QColor::fromRgba(KitColors::accent)), 0,
                              Qt::AlignCenter);
        }
    }
    const QString& letter() const { return m_letter; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(m_fill));
        p.drawEllipse(rect());
        if (m_letter.isEmpty()) return;
        p.setPen(Qt::white);
        // The font has two steps by height: a badge of 36 still gets 14, one of 37 gets 18.
        p.setFont(Widgets::KitFont::semibold(height() > 36 ? 18 : 14));
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
    QRgb m_fill;
};

} // namespace

QWidget* FlowUi::card(QWidget* child, std::function<void()> onTap, bool padded)
{
    return new Widgets::PanelCard(child, padded, std::move(onTap));
}

QWidget* FlowUi::caption(const QString& text, QWidget* parent)
{
    return Widgets::KitLabel::make(text, Widgets::KitFont::semibold(14), QColor::fromRgba(KitColors::grey), parent);
}

QWidget* FlowUi::text(const QString& text, QRgb color, int px, bool semibold, QWidget* parent)
{
    auto* label =
        Widgets::KitLabel::make(text, semibold ? Widgets::KitFont::semibold(px) : Widgets::KitFont::regular(px),
                                QColor::fromRgba(color), parent);
    return label;
}

QWidget* FlowUi::badge(TKD::UiContext& ctx, const QString& letter, int size, QRgb fill, const QString& icon)
{
    auto* b = new Badge(ctx, letter, size, fill, icon);
    b->setObjectName("flow.badge");
    b->setAccessibleName(letter);
    return b;
}

QWidget* FlowUi::backTitleRow(TKD::UiContext& ctx, const QString& title, std::function<void()> onBack)
{
    return dialogHeader(Widgets::Button::roundBack(ctx, std::move(onBack)), title, Widgets::Button::roundPlaceholder());
}

// The title is centred in the space between left and right, so it sits in the middle of the header
// only when both sides are equally wide; backTitleRow passes a placeholder for that reason.
QWidget* FlowUi::dialogHeader(QWidget* left, const QString& title, QWidget* right)
{
    auto* header = new QWidget;
    header->setFixedHeight(50);
    auto* h = new QHBoxLayout(header);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(left);
    auto* label = Widgets::KitLabel::make(title, Widgets::KitFont::bold(18), QColor::fromRgba(KitColors::darkText));
    label->setObjectName("flow.dialog.title");
    label->setAlignment(Qt::AlignCenter);
    h->addWidget(label, 1);
    h->addWidget(right);
    return header;
}

QWidget* FlowUi::chevronRow(TKD::UiContext& ctx, QWidget* left)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(left, 1);
    layout->addWidget(new Widgets::AssetIcon(ctx, "assets/img/chevron-right.svg", {12, 12}), 0, Qt::AlignVCenter);
    return row;
}

namespace {

// The chip's picture takes no clicks: a press on it is the chip's (or its card's), and outlasts a
// new picture.
QWidget* chipAvatar(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar)
{
    Widgets::Avatar2::Style style;
    style.borderRadius = 10;
    QWidget* picture = Widgets::Avatar2::buildWidget(ctx, avatar, 20, 20, style);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    return picture;
}

} // namespace

// Relies on chip having put the avatar in as the first layout item. Does nothing for a null chip,
// one without a layout or an empty one.
void FlowUi::setChipAvatar(TKD::UiContext& ctx, QWidget* chip, const TKD::TkdAvatarInfo& avatar)
{
    auto* layout = chip ? chip->layout() : nullptr;
    QLayoutItem* item = layout && layout->count() ? layout->itemAt(0) : nullptr;
    QWidget* old = item ? item->widget() : nullptr;
    if (!old) return;
    QWidget* fresh = chipAvatar(ctx, avatar);
    // replaceWidget hands back the old layout item, which now belongs to the caller; deleting it
    // leaves the old widget alive.
    delete layout->replaceWidget(old, fresh);
    // The deletion waits for the event loop, so the old picture is hidden at once to keep it from
    // showing beside the new one.
    old->hide();
    old->deleteLater();
    // A child added to a parent that is already visible stays hidden until it is shown.
    fresh->show();
}

QWidget* FlowUi::chip(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, const QString& name,
                      std::function<void()> onClose)
{
    auto* chip = new QWidget;
    chip->setObjectName("flow.chip");
    chip->setAttribute(Qt::WA_StyledBackground);
    // The dot in the object name is escaped, since a style sheet would otherwise read what follows
    // it as a class selector.
    chip->setStyleSheet("#flow\\.chip { background:" + KitColors::css(KitColors::lightGreyFill) +
                        "; border-radius: 6px; }");
    auto* h = new QHBoxLayout(chip);
    h->setContentsMargins(4, 3, 8, 3);
    h->setSpacing(6);
    h->addWidget(chipAvatar(ctx, avatar));
    auto* label = FlowUi::text(name, KitColors::darkText, 14);
    label->setObjectName("flow.chip.name");
    h->addWidget(label);
    if (onClose) {
        auto* close = new Widgets::AssetIcon(ctx, "assets/img/close.svg", {16, 16}, std::nullopt, std::move(onClose));
        close->setObjectName("flow.chip.remove");
        h->addWidget(close);
    }
    // Maximum keeps the chip from growing wider than its content when a row has room to spare.
    chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return chip;
}

QWidget* FlowUi::choiceCard(TKD::UiContext& ctx, const QString& caption, const TKD::TkdAvatarInfo& avatar,
                            const std::optional<QString>& chosenName, std::function<void()> onTap)
{
    auto* box = vbox(5);
    box->layout()->addWidget(chevronRow(ctx, text(caption, KitColors::darkText, 16, true)));
    // An empty name still makes a chip, which showChoice can fill later; with no value there is no
    // chip and showChoice returns false.
    if (chosenName) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(chip(ctx, avatar, *chosenName));
        // The stretch takes the spare width, which keeps the chip at the left edge.
        h->addStretch(1);
        box->layout()->addWidget(row);
    }
    return card(box, std::move(onTap));
}

// Finds the chip and its label by the object names set in chip. The label is checked before
// anything changes, so a false result leaves the card untouched.
bool FlowUi::showChoice(TKD::UiContext& ctx, QWidget* card, const TKD::TkdAvatarInfo& avatar, const QString& name)
{
    QWidget* chip = card ? card->findChild<QWidget*>("flow.chip") : nullptr;
    auto* label = chip ? chip->findChild<QLabel*>("flow.chip.name") : nullptr;
    if (!label) return false;
    label->setText(name);
    setChipAvatar(ctx, chip, avatar);
    return true;
}

QWidget* FlowUi::avatarRow(TKD::UiContext& ctx, const TKD::TkdAvatarInfo& avatar, int size, const QString& name)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    Widgets::Avatar2::Style style;
    // Half the side as radius makes the square picture a circle: size 45 gives 22.5.
    style.borderRadius = size / 2.0;
    h->addWidget(Widgets::Avatar2::buildWidget(ctx, avatar, size, size, style));
    // The name in bold, one line.
    auto* label = Widgets::KitLabel::make(name, Widgets::KitFont::bold(16), QColor::fromRgba(KitColors::darkText));
    label->setObjectName("flow.avatarRow.name");
    // Lets the label shrink below the width of its text, so a long name doesn't force the row
    // wider.
    label->setMinimumWidth(1);
    h->addWidget(label, 1);
    return row;
}

// Fills lines greedily in the given order, by each chip's size hint. With width 410 and chips of
// 200, 200 and 100, the second fits (200 + 5 + 200 = 405), while the third would reach 510 and
// opens a new line. A chip wider than the limit gets a line to itself.
QWidget* FlowUi::chipFlow(const std::vector<QWidget*>& chips, int width)
{
    auto* box = vbox(5);
    QHBoxLayout* line = nullptr;
    int used = 0;
    for (QWidget* c : chips) {
        const int w = c->sizeHint().width();
        if (!line || used + 5 + w > width) {
            auto* row = new QWidget;
            line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(5);
            line->addStretch(1);
            box->layout()->addWidget(row);
            used = 0;
        }
        // The line's last item is its stretch, so inserting just before it keeps the chips in
        // order and packed to the left.
        line->insertWidget(line->count() - 1, c);
        // The gap counts only from the second chip of a line on.
        used += (used ? 5 : 0) + w;
    }
    return box;
}

// Replaces the child's maximum width and horizontal policy but keeps its vertical one. The child's
// stretch of 100 against 1 on either side lets it take nearly the whole row until it meets
// maxWidth: a 1000-pixel row gives a 450 child and 275 on each side, a 400-pixel row gives it
// about 392.
QWidget* FlowUi::centred(QWidget* child, int maxWidth)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch(1);
    child->setMaximumWidth(maxWidth);
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    h->addWidget(child, 100);
    h->addStretch(1);
    return row;
}

QWidget* FlowUi::vbox(int spacing, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return box;
}

void FlowUi::clear(QLayout* layout)
{
    // takeAt passes ownership of the item to the caller, and deleting an item doesn't delete its
    // widget, so the two are disposed of separately. Hiding comes first because deleteLater leaves
    // the widget in its parent for now.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace Tallik::CallFlow
