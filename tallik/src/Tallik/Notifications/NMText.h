#pragma once
// Tallik::Notifications::NMText: a notification sentence made of runs, each regular or semibold in
// its own colour, shown as one wrapping label (the runs' texts are shown as typed, never as markup).
#include <QRgb>
#include <QString>

#include <vector>

class QLabel;

namespace Tallik::Notifications {

struct NMText {
    struct Run {
        QString text;
        bool semibold = false;
        QRgb color = 0;
    };
    using Runs = std::vector<Run>;

    // The runs' texts joined.
    static QString plain(const Runs& runs);
    // The label's rich text: one span per run.
    static QString markup(const Runs& runs);
    static QLabel* label(const Runs& runs, int pixelSize = 14);
};

} // namespace Tallik::Notifications
