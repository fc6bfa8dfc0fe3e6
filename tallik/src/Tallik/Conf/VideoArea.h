#pragma once
// Tallik::Conf::VideoArea: the painted video of a tile or preview: the latest frame of a texture,
// drawn at a given size centred in the widget (clipped), over a blurred copy of the frame
// stretched to the widget where the video leaves it uncovered. It repaints when the shell says the
// texture has a new frame. GUI thread.
#include "TKD/TkdListener.h"

#include <QSizeF>
#include <QWidget>

#include <cstdint>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf {

class VideoArea : public QWidget {
public:
    VideoArea(TKD::UiContext& ctx, int64_t textureId, QSizeF videoSize, bool backdrop, QWidget* parent = nullptr);
    ~VideoArea() override;

    int64_t textureId() const { return m_texture; }
    QSizeF videoSize() const { return m_size; }
    bool hasBackdrop() const { return m_backdrop; }
    int framesSeen() const { return m_frames; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    int64_t m_texture;
    QSizeF m_size;
    bool m_backdrop;
    int m_frames = 0;
    TKD::TkdListenerPtr m_listener;
};

} // namespace Tallik::Conf
