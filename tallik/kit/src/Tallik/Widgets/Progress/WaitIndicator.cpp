/*
 * Builds spinner widgets and swaps a view with a veil inside its box layout. The painting and
 * building functions keep no state; for veils the caller's QPointer is the state, null meaning
 * uncovered, and veilInPlace() both reads and updates it. The widgets from build(), center() and
 * overlay() are created without a parent argument here, while veilHolder() passes its parent on.
 */
#include "Tallik/Widgets/Progress/WaitIndicator.h"

#include "Tallik/Widgets/Progress/CircularProgressPainter.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Progress/Spinner.h"
#include "Tallik/Widgets/Overlay/Veil.h"
#include "Tallik/Widgets/Layout/DropWidget.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QPainter>

#include <optional>

namespace Tallik::Widgets {

void WaitIndicator::paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms)
{
    const qreal inset = stroke / 2;
    CircularProgressPainter::at(CircularProgressPainter::positionAt(int64_t(ms)), std::nullopt, color, stroke)
        .paint(p, rect.adjusted(inset, inset, -inset, -inset));
}

QWidget* WaitIndicator::build(TKD::UiContext& ctx, int size)
{
    return new Spinner(ctx, size, kStroke, QColor::fromRgba(KitColors::accent));
}

QWidget* WaitIndicator::center(TKD::UiContext& ctx, int size)
{
    auto* w = new QWidget;
    w->setObjectName("waitCenter");
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(build(ctx, size), 0, Qt::AlignCenter);
    return w;
}

QWidget* WaitIndicator::overlay(TKD::UiContext& ctx, int size, int alpha, QWidget* child)
{
    QColor white(Qt::white);
    white.setAlpha(alpha);
    // A size of 0 or less gives a veil without a spinner.
    return new Veil(child, white, size > 0 ? build(ctx, size) : nullptr);
}

void WaitIndicator::veilInPlace(TKD::UiContext& ctx, QWidget* content, QPointer<QWidget>& veil, bool on, int size)
{
    // Nothing to do if the wanted state already holds. A veil destroyed elsewhere clears the
    // QPointer and so counts as uncovered.
    if (!content || on == (veil != nullptr)) return;
    // Whichever widget now sits in the holder leads to its layout: the veil while covered, else
    // the content. Without a parent that has a box layout the call changes nothing.
    QWidget* shown = veil ? veil.data() : content;
    auto* holder = shown->parentWidget() ? qobject_cast<QBoxLayout*>(shown->parentWidget()->layout()) : nullptr;
    if (!holder) return;
    if (on) {
        // The veil takes the content as its child (which takes it out of the holder's layout) and
        // its place in the holder, with the same stretch.
        const int at = holder->indexOf(content);
        // Index and stretch have to be read before overlay(), since afterwards the content is no
        // longer in this layout to be found.
        const int stretch = holder->stretch(at);
        QWidget* made = overlay(ctx, size, kVeilAlpha, content);
        holder->removeWidget(content);
        holder->insertWidget(at, made, stretch);
        veil = made;
        // Changing a widget's parent hides it, so the content has to be shown again.
        content->show();
        made->show();
        return;
    }
    // The content takes the veil's place again; the veil goes without it.
    QWidget* old = veil;
    veil = nullptr;
    replaceInLayout(holder, old, content);
}

QWidget* WaitIndicator::veilHolder(TKD::UiContext& ctx, QWidget* content, QPointer<QWidget>& veil, bool on, int size,
                                   QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* l = new QVBoxLayout(holder);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(content);
    // A pointer left over from an earlier holder would make veilInPlace() take the content as
    // covered and return without laying a veil.
    veil = nullptr;
    veilInPlace(ctx, content, veil, on, size);
    return holder;
}

} // namespace Tallik::Widgets
