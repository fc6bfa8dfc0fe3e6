#pragma once
// Tallik::Settings::VirtualBackgroundTile: one virtual-background tile: the thumbnail cover-fitted
// into a 90 x 60 area inside a 3-pixel border, lit while the pointer is over it or while its effect
// is the model's current one; a user picture carries a close mark that deletes its file (removeFile).
// A click logs the pick and runs the tile's action with its effect. The model is the selector's,
// which outlives its tiles. Thread: UI thread.
#include "Tallik/Settings/BackgroundImage.h"

#include <QPixmap>
#include <QWidget>

#include <functional>

namespace TKD {
class UiContext;
}

namespace Tallik::Settings {

class MediaDevices;

class VirtualBackgroundTile : public QWidget {
public:
    static constexpr int kWidth = 90, kHeight = 60, kBorder = 3;
    static constexpr int kCloseSize = 18, kCloseInset = 5;
    using Action = std::function<void(const QString& effect)>;

    VirtualBackgroundTile(TKD::UiContext& ctx, BackgroundImage image, MediaDevices& ms, Action action,
                          QWidget* parent = nullptr);

    const BackgroundImage& image() const { return m_image; }
    // Deletes the picture at path; the current effect's picture gives way to "blur".
    void removeFile(const QString& path);
    // Lights the tile (a pick shows at once) or not.
    void setCurrent(bool current);

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TKD::UiContext& m_ctx;
    BackgroundImage m_image;
    MediaDevices& m_ms;
    Action m_action;
    QPixmap m_picture;
    bool m_current = false;
};

} // namespace Tallik::Settings
