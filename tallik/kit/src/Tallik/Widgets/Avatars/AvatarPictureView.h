#pragma once
// Tallik::Widgets::AvatarPictureView: the network picture view of an avatar tile: the painter
// form of the default picture until the picture is decoded, then the picture in the tile's
// shape, both cut to the shapes a container adds.
#include "TKD/Nic/NICView.h"
#include "Tallik/Widgets/Avatars/AvatarClipTarget.h"

#include <functional>

namespace Tallik::Widgets {

class AvatarPictureView : public TKD::Nic::NICView, public AvatarClipTarget {
public:
    // Paints the shaped picture (image, need-scale, rectangle, opacity).
    using Shape = std::function<void(QPainter&, const QImage&, bool, const QRectF&, double)>;
    using Placeholder = std::function<void(QPainter&, const QRectF&)>;

    AvatarPictureView(TKD::UiContext& ctx, const QString& url, QSizeF size, Placeholder placeholder, Shape shape,
                      QWidget* parent = nullptr);
};

} // namespace Tallik::Widgets
