#include "Tallik/Settings/VideoPreview.h"

#include "Tallik/Conf/VideoArea.h"
#include "Tallik/Conf/VideoSlot.h"

namespace Tallik::Settings {

QWidget* VideoPreview::make(TKD::UiContext& ctx, const TKD::TkdVideoSlotInfo& info, QSize area, QWidget* parent)
{
    const QSizeF fit = Conf::VideoSlot::calcTextureSize(area.width(), area.height(), info.width, info.height);
    auto* video = new Conf::VideoArea(ctx, info.textureId, fit, false, parent);
    video->setGeometry(int((area.width() - fit.width()) / 2), int((area.height() - fit.height()) / 2), int(fit.width()),
                       int(fit.height()));
    return video;
}

} // namespace Tallik::Settings
