/*
 * Watches a widget's enter and leave events and drives one tooltip item through OverlayLayer.
 * m_shownId links the two: it is set when an item is created and returns to -1 when that item is
 * disposed of. Every later access compares it with the layer's current tooltip, so this owner
 * never acts on an item belonging to another.
 */
#include "Tallik/Widgets/Overlay/TooltipOwner.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/Link.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QEvent>
#include <QLabel>

namespace Tallik::Widgets {

TooltipOwner* TooltipOwner::attach(TKD::UiContext& ctx, QWidget* child, Options options)
{
    // The new object is parented to child, which deletes it; callers need not keep the pointer.
    return new TooltipOwner(ctx, child, std::move(options));
}

namespace {

std::function<QWidget*()> textContent(const QString& text)
{
    // The text is captured by value because the factory runs later, once for each show or rebuild.
    return [text]() -> QWidget* {
        return KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::darkText));
    };
}

} // namespace

TooltipOwner* TooltipOwner::withText(TKD::UiContext& ctx, QWidget* child, const QString& text, bool forceEnd)
{
    Options o;
    o.content = textContent(text);
    o.value = text;
    o.forceEnd = forceEnd;
    return attach(ctx, child, std::move(o));
}

void TooltipOwner::setText(const QString& text)
{
    // The factory must be replaced before setValue(), which may build the new content from it at
    // once.
    m_options.content = textContent(text);
    setValue(text);
}

TooltipOwner::TooltipOwner(TKD::UiContext& ctx, QWidget* child, Options options)
    : QObject(child), m_ctx(ctx), m_child(child), m_options(std::move(options))
{
    if (m_options.onTap) Link::attach(child, {m_options.onTap, nullptr, false, nullptr, nullptr});
    child->installEventFilter(this);
}

TooltipOwner::~TooltipOwner()
{
    if (m_shownId >= 1) OverlayLayer::hideTooltip(m_ctx, m_shownId);
}

TooltipOverlayItem* TooltipOwner::shownItem() const
{
    OverlayItem* t = OverlayLayer::tooltip(m_ctx);
    // The matching id proves that the item is the one tryShow() created, which is what makes the
    // static_cast valid.
    return t && m_shownId >= 1 && t->id() == m_shownId ? static_cast<TooltipOverlayItem*>(t) : nullptr;
}

void TooltipOwner::tryShow()
{
    if (m_shownId < 1) {
        // The dispose callback belongs to the item and may run after this owner is gone, so it
        // goes through a QPointer.
        QPointer<TooltipOwner> self(this);
        auto item =
            TooltipOverlayItem::create(m_ctx, OverlayAnchor(m_child), m_options.content ? m_options.content() : nullptr,
                                       m_options.direction, m_options.color, m_options.forceEnd, [self] {
                                           if (self) self->m_shownId = -1;
                                       });
        // The id is read before the item is moved away.
        m_shownId = item->id();
        OverlayLayer::showTooltip(m_ctx, std::move(item));
    }
    // This also runs when the tooltip is already up, so a pointer coming back to the owner cancels
    // the pending close.
    if (auto* item = shownItem()) item->onOwnerEnter();
}

void TooltipOwner::tryHide()
{
    if (auto* item = shownItem()) item->onOwnerExit();
}

void TooltipOwner::setValue(const QString& value)
{
    if (value == m_options.value) return;
    m_options.value = value;
    // While hidden, storing the key is enough, since the next show builds its content afresh.
    if (m_shownId < 1 || !shownItem()) return;
    OverlayLayer::updateTooltipWidget(m_ctx, m_shownId, m_options.content ? m_options.content() : nullptr);
}

bool TooltipOwner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_child) {
        if (event->type() == QEvent::Enter) tryShow();
        if (event->type() == QEvent::Leave) tryHide();
    }
    // Events are only observed; the child still handles them.
    return false;
}

} // namespace Tallik::Widgets
