/*
 * Builds a video area without a backdrop and fits it, centred, into a given box.
 */
#include "Tallik/Settings/VideoPreview.h"

#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Conf/VideoSlot.h"

namespace Tallik::Settings {

QWidget* VideoPreview::make(TKD::UiContext& ctx, const TKD::TkdVideoSlotInfo& info, QSize area, QWidget* parent)
{
    const QSizeF size = Conf::VideoSlot::calcTextureSize(area.width(), area.height(), info.width, info.height);
    auto* video = new Conf::VideoArea(ctx, info.textureId, size, false, parent);
    fit(video, info, area);
    return video;
}

void VideoPreview::fit(QWidget* video, const TKD::TkdVideoSlotInfo& info, QSize area)
{
    // The cast is unchecked: the widget must be one that make returned.
    auto* shown = static_cast<Conf::VideoArea*>(video);
    const QSizeF fit = Conf::VideoSlot::calcTextureSize(area.width(), area.height(), info.width, info.height);
    shown->setVideoSize(fit);
    // A 1280 x 720 video in 400 x 300 becomes 400 x 225 at (0, 37).
    shown->setGeometry(int((area.width() - fit.width()) / 2), int((area.height() - fit.height()) / 2), int(fit.width()),
                       int(fit.height()));
}

} // namespace Tallik::Settings
