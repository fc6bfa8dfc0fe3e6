#pragma once
// Tallik::Conf::Sis::SISPreview: the box of a monitor's live preview in the share selection: the
// monitor's picture fitted (aspect kept) and centred in the box; the texture id names the
// registered preview, drawn from the window's textures (a dark fill while it has no frame).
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

    // The monitor's size fitted into box with its aspect kept.
    static QSize fitted(QSize box, QSize monitor);
    int64_t textureId() const { return m_textureId; }
    QSize pictureSize() const { return fitted(size(), m_monitor); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TKD::UiContext& m_ctx;
    QSize m_monitor;
    int64_t m_textureId;
};

} // namespace Tallik::Conf::Sis
