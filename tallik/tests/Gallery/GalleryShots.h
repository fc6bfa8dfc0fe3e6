#pragma once
// Grabs of whole screens and kit controls at pixel ratios 1 and 2 into <build>/grabs/gallery/, and
// goldens: committed ratio-1 pictures in goldens/ that a grab must match within a tolerance.
// TK_UPDATE_GOLDENS=1 rewrites the goldens from the grabs instead of comparing.
#include <QColor>
#include <QImage>
#include <QString>

class QWidget;

namespace Gallery {

// How far a picture is from a reference.
struct Comparison {
    bool sameSize = false;
    int differing = 0; // pixels whose largest channel difference exceeds the tolerance
    int total = 0;
    int largest = 0; // the largest channel difference seen
    QImage diff;     // the reference faded, differing pixels red (empty when the sizes differ)

    bool within(double fraction) const { return sameSize && differing <= fraction * total; }
};

inline constexpr int kTolerance = 24;          // per channel, of 255
inline constexpr double kMaxDiffering = 0.005; // of the pixels

Comparison compare(const QImage& actual, const QImage& expected, int tolerance = kTolerance);

// <build>/grabs/gallery
QString grabDir();
// <source>/tallik/tests/Gallery/goldens
QString goldenDir();
bool updatingGoldens();

// w with its children drawn over fill at a pixel ratio, at w's size.
QImage render(QWidget& w, int dpr, QColor fill = Qt::white);
// Writes w at ratio 1 and 2 to <name>.png and <name>@2x.png; returns the ratio-1 picture.
QImage shoot(QWidget& w, const QString& name, QColor fill = Qt::white);
// shoot, then the ratio-1 picture against goldens/<name>.png (or rewrites it when updating); a
// mismatch writes <name>.actual.png and <name>.diff.png beside the grabs and fails naming them.
void golden(QWidget& w, const QString& name, QColor fill = Qt::white);
// The same for a picture already made.
void matchGolden(const QImage& shot, const QString& name);

} // namespace Gallery
