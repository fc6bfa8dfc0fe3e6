#pragma once
// Tallik::Widgets::WaitIndicator: the kit's circular wait indicator, alone, centred or on a white
// veil over a view. Static factories only; the arc is CircularProgressPainter's.
#include <QColor>
#include <QPointer>

#include <cstdint>

class QPainter;
class QRectF;
class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Widgets {

class WaitIndicator {
public:
    static constexpr int kVeilAlpha = 144;
    static constexpr int kStroke = 2;

    // The indeterminate spinner at time ms inside rect (the stroke within it), stroke wide.
    static void paint(QPainter& p, const QRectF& rect, qreal stroke, QColor color, uint64_t ms);

    // size x size, stroke kStroke, accent.
    static QWidget* build(TKD::UiContext& ctx, int size);
    // The same, centred in the space given.
    static QWidget* center(TKD::UiContext& ctx, int size);
    // A white veil at alpha with the indicator centred (none when size is not above 0); over child
    // when given, taking the pointer input meant for it.
    static QWidget* overlay(TKD::UiContext& ctx, int size, int alpha = kVeilAlpha, QWidget* child = nullptr);
    // Puts content, which stays the same widget, under a veil (on) or takes it out again in the
    // place it has in its holder's box layout; veil is the veil over it, none while uncovered.
    static void veilInPlace(TKD::UiContext& ctx, QWidget* content, QPointer<QWidget>& veil, bool on, int size);
    // A holder of content under parent, for veilInPlace, with the veil laid on when on.
    static QWidget* veilHolder(TKD::UiContext& ctx, QWidget* content, QPointer<QWidget>& veil, bool on, int size,
                               QWidget* parent);
};

} // namespace Tallik::Widgets
