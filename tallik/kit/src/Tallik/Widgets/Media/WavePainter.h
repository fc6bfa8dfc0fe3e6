#pragma once
// Tallik::Widgets::WavePainter: an audio waveform as vertical bars from the bottom edge, the played
// ones (position x count above the bar's index) in light blue, the rest grey. It draws in the size
// it was made with.
#include <QSizeF>

#include <vector>

class QPainter;

namespace Tallik::Widgets {

struct WavePainter {
    std::vector<int> samples; // 0 to 255
    double position = 0;      // fraction played
    QSizeF size;

    // The size handed in is ignored: the painter keeps its own.
    void paint(QPainter& p, QSizeF = {}) const;
    bool shouldRepaint(const WavePainter& old) const;
    // Whether bar i shows as played.
    bool played(int i) const { return position * double(samples.size()) > double(i); }
};

} // namespace Tallik::Widgets
