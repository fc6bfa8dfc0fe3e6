#pragma once
// Tallik::Conf::VideoArea: the painted video of a tile or preview: the latest frame of a texture,
// drawn at a given size centred in the widget (clipped), over a blurred copy of the frame
// stretched to the widget where the video leaves it uncovered. When the shell says the texture has
// a new frame, a shown area has the frame read, scaled and drawn into a picture of its size off the
// GUI thread (an opaque frame by libyuv straight into the picture's rows) and repaints with that
// picture; a paint without a picture of its size (the first, one after a resize) draws the latest
// frame itself; a hidden area keeps no picture. The worker draws into the area's own pixels (the
// picture not shown and the scaled images), kept while their size stays, so frames allocate none.
// While its picture fits, three opaque children blit the parts of it inside the tile's rounded
// corners, so a frame repaints what lies beneath only in the corners. GUI thread.
#include "TKD/Lifetime.h"
#include "TKD/TkdListener.h"
#include "Tallik/Conf/TileShape.h"

#include <QImage>
#include <QSizeF>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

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
    // The video drawn at another size: until a picture of that size comes, the paint draws the
    // frame itself.
    void setVideoSize(QSizeF size);
    bool hasBackdrop() const { return m_backdrop; }
    int framesSeen() const { return m_frames; }
    // Pictures the workers drew and this area took so far.
    int picturesTaken() const { return m_pictures; }
    const QImage& picture() const { return m_picture; }

    // The pixels a worker draws a frame into: the picture and the scaled frame and backdrop images.
    struct Scratch {
        // Where a picture's frames are drawn: frames of one layout cover the same pixels.
        struct Layout {
            QSize pixels;
            qreal ratio = 0;
            QRectF area;
            QPoint at;
            QSizeF size;
            bool backdrop = false;
            bool operator==(const Layout&) const = default;
        };
        QImage picture, small, backdrop, video;
        Layout pictureLayout; // the layout picture was last drawn in
    };

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void prepareFrame();
    void takeFrame(bool drawn, Scratch scratch);
    QRect pictureRect() const; // what a picture covers: the area with a backdrop, else the video
    QSize pixelSize() const;
    bool pictureFits() const;  // the picture has the area's size in device pixels
    const TileShape& shape();  // the tile's shape at the area's size
    // Whether a paint would reach the area or its bands (not covered or scrolled away).
    bool reached() const;
    // The bands shown over the picture's parts inside the corners while it fits, else hidden.
    void placeBands();

    TKD::UiContext& m_ctx;
    int64_t m_texture;
    QSizeF m_size;
    bool m_backdrop;
    int m_frames = 0;
    int m_pictures = 0;
    TKD::TkdListenerPtr m_listener;
    QImage m_picture;         // the latest frame drawn opaque over pictureRect, in device pixels
    Scratch::Layout m_pictureLayout;
    Scratch m_scratch;        // kept for the next frame while no worker has it
    bool m_preparing = false; // a worker draws a frame
    bool m_again = false;     // a newer frame came meanwhile
    std::optional<TileShape> m_shape; // of the last paint's size
    std::array<QWidget*, 3> m_bands{}; // children, shown while the picture fits
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Conf
