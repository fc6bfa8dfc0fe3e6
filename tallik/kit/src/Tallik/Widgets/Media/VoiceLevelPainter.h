#pragma once
// Tallik::Widgets::VoiceLevelPainter: three round-capped vertical bars around the centre line for
// a speaking level 0..1 (green), three grey dots at level 0.
#include <QPainter>
#include <QSizeF>

namespace Tallik::Widgets {

struct VoiceLevelPainter {
    double level = 0;

    // Paints on a canvas of size at the painter's origin.
    void paint(QPainter& p, const QSizeF& size) const;
    bool shouldRepaint(const VoiceLevelPainter& old) const { return old.level != level; }
};

} // namespace Tallik::Widgets
