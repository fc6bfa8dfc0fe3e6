#pragma once
// Tallik::Widgets::AvatarTileView: a control of a fixed size that paints one painter form (a
// default picture, a +N tile, a dot) into its rectangle, cut to the shapes a container adds.
#include "Tallik/Widgets/Avatars/AvatarClipTarget.h"

#include <QWidget>

#include <functional>

namespace Tallik::Widgets {

class AvatarTileView : public QWidget, public AvatarClipTarget {
public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    AvatarTileView(QSizeF size, Painter painter, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Painter m_painter;
};

} // namespace Tallik::Widgets
