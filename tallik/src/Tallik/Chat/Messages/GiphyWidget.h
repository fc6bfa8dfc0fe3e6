#pragma once
// Tallik::Chat::Messages::GiphyWidget: an animated image of the GIF service by id, as an element
// (a bubble's content, the editor's preview, the picker's cells). Without its record it is a
// 100 x 100 spinner in the accent colour; with it, the record's fixed-width rendition at its size
// (scaled down to a narrower width), clipped to 16 px corners: a placeholder until the bytes
// arrive, then the frames of a QMovie. Each frame shows for its own delay: a paint wakes the
// element once that delay is over, and the wake moves to the next frame and repaints while the
// element is on screen in a shown window; otherwise it rests at the shown frame until the next
// paint. A frame without a delay, or with one under 20 ms, shows for 100 ms. A view built again
// (its item's drawing rebuilt) goes on from the frame the picture's views last showed.
// Records come from the window's GiphyStore (fetched once per id and run; a record not there is
// asked for on the next turn, so that a row built only to be measured asks nothing). Its UI thread
// only.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"
#include "TKD/Scheduler.h"

#include "TKL/Giphy/GiphyRecord.h"

#include <QBuffer>
#include <QByteArray>

#include <memory>
#include <optional>

class QMovie;

namespace TKD {
class UiContext;
}
namespace TKL::Giphy {
class GiphyClient;
}

namespace Tallik::Chat::Messages {

class GiphyWidget : public Elements::Element {
public:
    static constexpr double kSpinnerSize = 100;
    static constexpr double kRadius = 16;

    // Takes the record from the store or asks the GIF service for it.
    GiphyWidget(TKD::UiContext& ctx, QString gifId);
    // A record at hand (the picker's pages).
    GiphyWidget(TKD::UiContext& ctx, const TKL::Giphy::GiphyRecord& record);
    ~GiphyWidget() override;

    QSizeF layout(double width) override;
    void paint(QPainter& painter) const override;

    // The record's size from its texts (0 x 0 when they hold no positive numbers).
    static QSizeF recordSize(const TKL::Giphy::GiphyRecord& record);
    // Draws the picture into box instead of at its own size (cropped to fill; the picker's cells).
    void setBox(QSizeF box) { m_box = box; }

    const QString gifId;
    const std::optional<TKL::Giphy::GiphyRecord>& gif() const { return _gif; }
    bool hasPicture() const { return m_movie != nullptr; }
    bool isPlaying() const { return m_wake.has_value(); }
    int currentFrame() const;

private:
    void take(const TKL::Giphy::GiphyRecord& record);
    void setPicture(const QString& url, const QByteArray& bytes);
    // Wakes after the shown frame's delay (once; nothing for a still picture).
    void wakeForNextFrame() const;
    void stop() const;

    TKD::UiContext& m_ctx;
    std::shared_ptr<TKL::Giphy::GiphyClient> _client;
    std::optional<TKL::Giphy::GiphyRecord> _gif;
    std::optional<QSizeF> m_box;
    QString m_url;
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<QMovie> m_movie;
    mutable std::optional<TKD::Scheduler::Id> m_wake;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
