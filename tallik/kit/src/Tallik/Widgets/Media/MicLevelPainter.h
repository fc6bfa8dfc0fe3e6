#pragma once
// Tallik::Widgets::MicLevelPainter: the microphone level 0..1 as one green bar growing up from the
// bottom, as wide as the canvas, with round caps; nothing at level 0.
#include <QPainter>
#include <QSizeF>

namespace Tallik::Widgets {

struct MicLevelPainter {
    double level = 0;

    void paint(QPainter& p, const QSizeF& size) const;
    bool shouldRepaint(const MicLevelPainter& old) const { return old.level != level; }
};

} // namespace Tallik::Widgets
