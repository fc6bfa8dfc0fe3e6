#pragma once
// TKD::Nic::NICView: a widget that shows the picture at a web address at a given logical size:
// a placeholder until the shared model has decoded it, then the picture (faded in when it came
// late). Subclasses with a failure look hear of a failed load. Attaches to the model when first shown and whenever its address or size changes.
// A view ends before its context. Thread: the GUI thread only.
#include "TKD/Nic/NICViewState.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace TKD {
class UiContext;
}

namespace TKD::Nic {

class NICView : public QWidget {
public:
    // Paints what shows while there is no picture; called with an empty text.
    using PlaceholderBuilder = std::function<void(QPainter&, const QRectF&, const QString&)>;
    // Paints the picture: image, need-scale, the target rectangle and the opacity.
    using ImageBuilder = std::function<void(QPainter&, const QImage&, bool needScale, const QRectF&, double opacity)>;

    NICView(UiContext& ctx, const QString& url, double width, double height, PlaceholderBuilder placeholderBuilder,
            ImageBuilder imageBuilder = createImageWidget, QWidget* parent = nullptr);
    ~NICView() override;

    // The default picture painter: fit "cover", centred across, halfway between the centre and
    // the top down; smooth filtering when need scale holds.
    static void createImageWidget(QPainter& painter, const QImage& image, bool needScale, const QRectF& rect,
                                  double opacity);

    // A new configuration: re-attaches only when the address or the size changed; redraws always.
    void setConfig(const QString& url, double width, double height, PlaceholderBuilder placeholderBuilder,
                   ImageBuilder imageBuilder = createImageWidget);

    const QString& url() const { return m_url; }
    double viewWidth() const { return m_width; }
    double viewHeight() const { return m_height; }
    const PlaceholderBuilder& placeholderBuilder() const { return m_placeholderBuilder; }
    const ImageBuilder& imageBuilder() const { return m_imageBuilder; }
    NICViewState& state() { return m_state; }
    // Told when the picture's load failed; the placeholder stays.
    virtual void loadFailed() {}

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applySize();

    QString m_url;
    double m_width;
    double m_height;
    PlaceholderBuilder m_placeholderBuilder;
    ImageBuilder m_imageBuilder;
    NICViewState m_state;
};

} // namespace TKD::Nic
