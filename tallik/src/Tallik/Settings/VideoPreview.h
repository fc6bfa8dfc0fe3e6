#pragma once
// Tallik::Settings::VideoPreview: the camera preview's picture for the video settings. Declared
// here and defined by Conf, above Settings (Conf/VideoPreview.cpp), whose video area draws it, so
// Settings names no Conf widget.
#include "TKD/TkdVideoSlotInfo.h"

#include <QSize>

class QWidget;

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {

struct VideoPreview {
    // The picture of info's texture fitted into area and centred in it, a hidden child of parent.
    static QWidget* make(TKD::UiContext& ctx, const TKD::TkdVideoSlotInfo& info, QSize area, QWidget* parent);
    // Fits a picture make gave into another area, in place: what it shows stays.
    static void fit(QWidget* video, const TKD::TkdVideoSlotInfo& info, QSize area);
};

} // namespace Tallik::Settings
