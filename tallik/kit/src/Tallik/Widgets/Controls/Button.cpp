/*
 * Builds the kit's round, oval and captioned buttons, so a screen gets a finished widget instead
 * of setting colours and sizes itself. Icon buttons are made by round as tool buttons or directly
 * as a RoundLink; text buttons are an OvalLink whose colours come from textButtonLook, used both
 * when building and when switching the state later. In roundNext, roundAction and withText an
 * empty tap action means disabled, which also changes the colours. Widgets made without a parent
 * are the caller's to place and own.
 */
#include "Tallik/Widgets/Controls/Button.h"

#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Controls/OvalLink.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/TintedIcon.h"
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace Tallik::Widgets {

namespace {
// Scales the colour's existing alpha instead of replacing it: 0.4 on a half transparent colour
// gives 0.2.
QColor faded(QColor c, qreal opacity)
{
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

QColor rgb(QRgb c)
{
    return QColor::fromRgba(c);
}

ButtonTextOptions styled(int style)
{
    ButtonTextOptions o;
    o.style = style;
    return o;
}

} // namespace

// Makes the tool button behind the named round buttons. Unlike the link-based ones it stays
// enabled without a tap action, and a click then does nothing.
QAbstractButton* Button::round(TKD::UiContext& ctx, const QString& name, const QString& asset, const QString& glyph,
                               std::function<void()> onTap, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setFixedSize(kRoundSize, kRoundSize);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // The picture is drawn into a pixmap once, in the dark text colour; when the asset is not
    // there, the glyph stands in as text.
    if (TintedIcon::has(ctx, asset)) {
        QPixmap pm(20, 20);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        TintedIcon::paint(ctx, p, QRectF(0, 0, 20, 20), asset, rgb(KitColors::darkText));
        // The painter has to finish before the pixmap is copied into the icon, as a pixmap should
        // not be shared while it is being painted on.
        p.end();
        b->setIcon(QIcon(pm));
        b->setIconSize(QSize(20, 20));
    } else {
        b->setText(glyph);
        b->setFont(KitFont::regular(20));
    }
    // Half the side as corner radius turns the square into a circle.
    b->setStyleSheet(QString("QToolButton { background: %1; color: %2; border: none; border-radius: %3px; }")
                         .arg(KitColors::css(KitColors::lightAccent), KitColors::css(KitColors::darkText))
                         .arg(kRoundSize / 2));
    // With the button as context object the connection, and the action stored in it, ends with the
    // button.
    QObject::connect(b, &QToolButton::clicked, b, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return b;
}

QAbstractButton* Button::roundBack(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    return round(ctx, "roundBack", "assets/img/arrow-left.svg", QString::fromUtf8("\u2190"), std::move(onTap), parent);
}

QAbstractButton* Button::roundClose(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    return round(ctx, "roundClose", "assets/img/close.svg", QString::fromUtf8("\u00d7"), std::move(onTap), parent);
}

QAbstractButton* Button::roundDots(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    return round(ctx, "roundDots", "assets/img/dots-vertical.svg", QString::fromUtf8("\u22ee"), std::move(onTap),
                 parent);
}

QAbstractButton* Button::roundForward(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    return round(ctx, "roundForward", "assets/img/arrow-right.svg", QString::fromUtf8("\u2192"), std::move(onTap),
                 parent);
}

QAbstractButton* Button::roundEdit(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* parent)
{
    return round(ctx, "roundEdit", "assets/img/pencil.svg", QString::fromUtf8("\u270e"), std::move(onTap), parent);
}

RoundLink* Button::roundNext(TKD::UiContext& ctx, std::function<void()> onTap, bool isLarge)
{
    // Read before onTap is moved into the link, because a moved-from function no longer tells
    // whether there was an action.
    const bool enabled = static_cast<bool>(onTap);
    auto* b = new RoundLink(isLarge ? 60 : kRoundSize, faded(rgb(KitColors::accent), enabled ? 1 : 0.2),
                            TintedIcon::centred(ctx, "assets/img/arrow-right.svg", QColor(Qt::white), {20, 20},
                                                QString::fromUtf8("\u2192")),
                            std::move(onTap), !enabled);
    b->setObjectName("roundNext");
    return b;
}

RoundLink* Button::roundAction(TKD::UiContext& ctx, const QString& icon, std::function<void()> onTap,
                               std::optional<QColor> bgColor, std::optional<QColor> assetColor)
{
    const bool enabled = static_cast<bool>(onTap);
    // Without an action the fill, given or default, drops to a fifth of its alpha; the icon keeps
    // its full colour.
    auto* b = new RoundLink(kRoundSize, faded(bgColor.value_or(rgb(KitColors::lightAccent)), enabled ? 1 : 0.2),
                            roundActionIcon(ctx, icon, assetColor), std::move(onTap), !enabled);
    b->setObjectName("roundAction");
    return b;
}

std::function<void(QPainter&, const QRectF&)> Button::roundActionIcon(TKD::UiContext& ctx, const QString& icon,
                                                                      std::optional<QColor> assetColor)
{
    // A missing assetColor becomes the dark text colour here, so an empty tint is not passed on as
    // positionedAdd does.
    return TintedIcon::centred(ctx, icon, assetColor.value_or(rgb(KitColors::darkText)), {20, 20});
}

RoundLink* Button::roundApply(TKD::UiContext& ctx, std::function<void()> onTap)
{
    return roundAction(ctx, "assets/img/check.svg", std::move(onTap), rgb(KitColors::accent), QColor(Qt::white));
}

namespace {
// Keeps a child in its stack's bottom-right corner, kInset from both edges, on every resize.
class CornerPlacer : public QObject {
public:
    static constexpr int kInset = 16;
    // The placer is a child of the widget it moves and is deleted with it; Qt then drops it from
    // the stack's event filters. The first placing happens here, so the child should have its size
    // by now.
    CornerPlacer(QWidget* stack, QWidget* child) : QObject(child), m_stack(stack), m_child(child)
    {
        stack->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Reacts to the stack alone: a child that changes its own size is placed again at the
        // stack's next resize.
        if (watched == m_stack && event->type() == QEvent::Resize) place();
        // Not consumed, so the stack still handles its own resize.
        return false;
    }

private:
    void place()
    {
        // In a 400 x 300 stack a 60 px child goes to 400 - 16 - 60 = 324 and 300 - 16 - 60 = 224.
        // The raise after it keeps the child above its siblings.
        m_child->move(m_stack->width() - kInset - m_child->width(), m_stack->height() - kInset - m_child->height());
        m_child->raise();
    }

    QWidget* m_stack;
    QWidget* m_child;
};
} // namespace

RoundLink* Button::positionedAdd(TKD::UiContext& ctx, std::function<void()> onTap, QWidget* stack)
{
    auto* b =
        new RoundLink(60, rgb(KitColors::accent),
                      TintedIcon::centred(ctx, "assets/img/plus.svg", std::nullopt, {30, 30}, "+"), std::move(onTap));
    b->setObjectName("positionedAdd");
    // Without a stack the button is returned unparented and unplaced, for the caller to position.
    if (stack) {
        b->setParent(stack);
        // setParent hides a widget, so it must be shown again for a stack that is already on
        // screen.
        b->show();
        new CornerPlacer(stack, b);
    }
    return b;
}

QWidget* Button::contactAction(TKD::UiContext& ctx, const QString& icon, std::function<void()> onTap,
                               const QString& caption)
{
    auto* column = new QWidget;
    column->setObjectName("contactAction");
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    // Equal stretches above and below keep the circle and its caption together in the middle when
    // the column is taller than both.
    v->addStretch(1);
    v->addWidget(new RoundLink(60, rgb(KitColors::lightAccent),
                               TintedIcon::centred(ctx, icon, rgb(KitColors::darkText), {30, 30}), std::move(onTap)),
                 0, Qt::AlignHCenter);
    v->addWidget(KitLabel::line(caption, KitFont::semibold(14), rgb(KitColors::darkText), kCaptionLineHeight,
                                Qt::AlignHCenter),
                 0, Qt::AlignHCenter);
    v->addStretch(1);
    return column;
}

QWidget* Button::roundPlaceholder(QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName("roundPlaceholder");
    w->setFixedSize(kRoundSize, kRoundSize);
    return w;
}

QWidget* Button::photoSelector(TKD::UiContext& ctx, std::function<void()> onTap)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    auto* icon =
        new RoundLink(20, Qt::transparent,
                      TintedIcon::centred(ctx, "assets/img/camera.svg", rgb(KitColors::darkText), {20, 20}), nullptr);
    // The icon is a link of its own without an action; letting the mouse through hands presses on
    // it to the pill, which holds the action.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    h->addWidget(icon);
    h->addWidget(KitLabel::make("Change photo", KitFont::semibold(18), rgb(KitColors::darkText)));
    auto* pill = new OvalLink(std::nullopt, 37, rgb(KitColors::lightAccent), row, std::move(onTap));
    pill->setObjectName("photoSelector");
    pill->setRadius(50);
    return pill;
}

namespace {

// The colours of a text button in its state: fill, text and border (none when invalid).
struct TextButtonLook {
    QColor fill = Qt::transparent;
    QColor fg = rgb(KitColors::darkText);
    QColor border;
};

// Works in three steps: the style picks the base colours, fgColor replaces the text colour, and a
// disabled button then fades its text. Style 1 when disabled thus has a solid grey border around
// grey text at 0.4 alpha.
TextButtonLook textButtonLook(const Button::TextOptions& o, bool enabled)
{
    TextButtonLook look;
    switch (o.style) {
    case 0: look.fill = faded(rgb(KitColors::lightGreyFill), enabled ? 1 : 0.4); break;
    case 1:
        look.fill = Qt::white;
        look.border = rgb(enabled ? KitColors::accent : KitColors::grey);
        // The border is taken before fgColor applies, so a custom text colour leaves the outline
        // as it is.
        look.fg = look.border;
        break;
    case 2:
        look.fill = faded(o.bgColor.value_or(rgb(KitColors::accent)), enabled ? 1 : 0.4);
        look.fg = Qt::white;
        break;
    // An unknown style keeps the defaults: no fill, dark text, no border.
    default: break;
    }
    if (o.fgColor) look.fg = *o.fgColor;
    // Comes after the override so that a custom colour fades too.
    if (!enabled) look.fg = faded(look.fg, 0.4);
    return look;
}

} // namespace

QWidget* Button::withText(std::function<void()> onTap, const QString& text, TextOptions o)
{
    // Taken before onTap is moved away below; it decides the colours as well as the link's
    // disabled flag.
    const bool enabled = static_cast<bool>(onTap);
    const TextButtonLook look = textButtonLook(o, enabled);
    auto* button = new OvalLink(o.width, o.height, look.fill,
                                KitLabel::make(text, o.styleText.value_or(KitFont::semibold(18)), look.fg),
                                std::move(onTap), !enabled);
    button->setObjectName("textButton");
    button->setRadius(45);
    if (look.border.isValid()) button->setBorder(look.border, 1);
    return button;
}

// Switches a finished button between its two looks. Nothing is read back from the button, so o
// must hold the options it was built with. A widget that is not an OvalLink is left untouched, and
// no tap action is set here.
void Button::setTextEnabled(QWidget* button, bool enabled, const TextOptions& o)
{
    auto* link = dynamic_cast<OvalLink*>(button);
    if (!link) return;
    const TextButtonLook look = textButtonLook(o, enabled);
    link->setColor(look.fill);
    if (look.border.isValid()) link->setBorder(look.border, 1);
    // QLabel draws plain text in the WindowText role, so changing that one role recolours the
    // caption without building a new label.
    if (auto* caption = link->findChild<QLabel*>()) {
        QPalette pal = caption->palette();
        pal.setColor(QPalette::WindowText, look.fg);
        caption->setPalette(pal);
    }
    link->setDisabled(!enabled);
}

// Adds the waiting state to the plain overload. While pending, the caller gets what the overlay
// returns rather than the button itself.
QWidget* Button::withText(TKD::UiContext& ctx, std::function<void()> onTap, const QString& text, TextOptions o)
{
    const bool pending = o.isPending;
    QWidget* button = withText(std::move(onTap), text, o);
    if (!pending) return button;
    // Half the height as radius rounds the veil's ends: 18 for a height of 36.
    QWidget* veiled = WaitIndicator::overlay(ctx, o.height / 2, WaitIndicator::kVeilAlpha, button);
    // A given width fixes the veiled widget to the button's size, such as 156 x 36 for accept and
    // decline; otherwise its size is left alone.
    if (o.width) veiled->setFixedSize(*o.width, o.height);
    return veiled;
}

QWidget* Button::text(std::function<void()> onTap, const QString& t)
{
    return withText(std::move(onTap), t, styled(0));
}

QWidget* Button::outlinedWithText(std::function<void()> onTap, const QString& t)
{
    return withText(std::move(onTap), t, styled(1));
}

QWidget* Button::solidWithText(std::function<void()> onTap, const QString& t)
{
    // Relies on the default style of the options, so changing that default changes this button
    // too.
    return withText(std::move(onTap), t);
}

namespace {
// Shared size and colours of accept and decline. The style stays at its default, and bgColor
// counts only under style 2, the one case where textButtonLook reads it.
ButtonTextOptions callOption(QRgb fg, QRgb bg, bool pending)
{
    ButtonTextOptions o;
    o.fgColor = QColor::fromRgba(fg);
    o.bgColor = QColor::fromRgba(bg);
    o.width = 156;
    o.height = 36;
    o.isPending = pending;
    return o;
}
} // namespace

QWidget* Button::accept(TKD::UiContext& ctx, bool pending, std::function<void()> onTap)
{
    return withText(ctx, std::move(onTap), "Accept", callOption(KitColors::green, KitColors::greenFill, pending));
}

QWidget* Button::decline(TKD::UiContext& ctx, bool pending, std::function<void()> onTap)
{
    return withText(ctx, std::move(onTap), "Decline",
                    callOption(KitColors::darkText, KitColors::lightGreyFill, pending));
}

QWidget* Button::withChild(QWidget* child, std::function<void()> onTap, std::function<void(QPointF)> onContextMenu)
{
    // Either action keeps the child enabled, so one with just a context menu still responds. Both
    // are tested before the next statement moves them.
    const bool disabled = !onTap && !onContextMenu;
    Link::attach(child, {std::move(onTap), std::move(onContextMenu), disabled, nullptr, nullptr});
    return child;
}

} // namespace Tallik::Widgets
