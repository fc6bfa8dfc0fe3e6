#pragma once
// Tallik::Conf::Sis::SISPreview: the box of a monitor's live preview in the share selection: the
// monitor's picture at the tiles' texture size for the box (VideoSlot::calcTextureSize), centred;
// the texture id names the registered preview, drawn from the window's textures (a dark fill
// while it has no frame).
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISPreview : public QWidget {
public:
    SISPreview(TKD::UiContext& ctx, QSize box, QSize monitor, int64_t textureId, QWidget* parent = nullptr);

    int64_t textureId() const { return m_textureId; }
    // Another size or texture of the same monitor, painted in place.
    void setMonitor(QSize monitor, int64_t textureId);
    // Where the picture stands in the box.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QSize m_monitor;
    int64_t m_textureId;
};

} // namespace Tallik::Conf::Sis
