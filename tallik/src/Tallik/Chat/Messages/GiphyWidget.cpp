/*
 * Shows a spinner until a record is known, then a placeholder, then the picture's frames. take()
 * swaps the spinner for the record and asks the store for the bytes, and setPicture() turns them
 * into a QMovie that reads from m_buffer, which in turn reads m_bytes, so the three are replaced
 * together. The animation is driven by painting: paint() schedules one wake, and the wake advances
 * the frame and repaints, which schedules the next. Callbacks check the lifetime token before they
 * touch the widget.
 */
#include "Tallik/Chat/Messages/GiphyWidget.h"

#include "Tallik/Chat/Elements/ImageBox.h"
#include "Tallik/Chat/Elements/Spinner.h"
#include "Tallik/Chat/Messages/GiphyStore.h"
#include "Tallik/Chat/Messages/MsgColors.h"

#include "TKD/Nic/GifScan.h"
#include "TKD/Tkd.h"
#include "TKD/UiContext.h"
#include "TKL/Giphy/GiphyClient.h"

#include <QMovie>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace Tallik::Chat::Messages {

using TKL::Giphy::GiphyRecord;

namespace {
constexpr double kSpinnerStroke = 4;
// A frame without a delay of its own, or one under kMinFrameMs (as browsers read them), shows this long.
constexpr int kDefaultFrameMs = 100;
// Decoded frames kept for replay at most; a picture that would take more decodes each frame as
// it is shown.
constexpr uint64_t kMaxCachedFrameBytes = 64ull << 20;
constexpr int kMinFrameMs = 20;
} // namespace

GiphyWidget::GiphyWidget(TKD::UiContext& ctx, QString id) : gifId(std::move(id)), m_ctx(ctx)
{
    auto& store = ctx.single<GiphyStore>();
    if (const GiphyRecord* r = store.find(gifId)) {
        take(*r);
        return;
    }
    add(std::make_unique<Elements::Spinner>(ctx, kSpinnerSize, kSpinnerStroke, QColor(MsgColors::accent)));
    // The request goes out on the next turn: a row built only to be measured and dropped asks nothing.
    TKD::Lifetime::Token alive = m_lifetime.token();
    ctx.scheduler().after(0, [this, alive] {
        if (alive.expired() || _gif) return;
        _client = std::make_shared<TKL::Giphy::GiphyClient>(m_ctx, m_ctx.tkd.giphyKey());
        m_ctx.single<GiphyStore>().fetch(_client, gifId, [this, alive](const GiphyRecord& r) {
            if (alive.expired()) return;
            take(r);
            // The size changes from the spinner's to the record's, so a repaint alone would not
            // do.
            relayout();
            repaint();
        });
    });
}

GiphyWidget::GiphyWidget(TKD::UiContext& ctx, const GiphyRecord& record) : gifId(record.id), m_ctx(ctx)
{
    take(record);
}

GiphyWidget::~GiphyWidget()
{
    stop();
    m_movie.reset();
}

void GiphyWidget::stop() const
{
    if (m_wake) m_ctx.scheduler().cancel(*m_wake);
    m_wake.reset();
}

QSizeF GiphyWidget::recordSize(const GiphyRecord& record)
{
    bool okW = false, okH = false;
    const double w = record.width.trimmed().toDouble(&okW), h = record.height.trimmed().toDouble(&okH);
    if (!okW || !okH || !(w > 0) || !(h > 0) || w > 1e5 || h > 1e5) return {};
    return {w, h};
}

void GiphyWidget::take(const GiphyRecord& record)
{
    m_children.clear();
    _gif = record;
    TKD::Lifetime::Token alive = m_lifetime.token();
    // With the bytes already kept, the callback runs before picture() returns.
    m_ctx.single<GiphyStore>().picture(record.url, [this, alive, url = record.url](const QByteArray& bytes) {
        if (alive.expired()) return;
        setPicture(url, bytes);
        repaint();
    });
}

void GiphyWidget::setPicture(const QString& url, const QByteArray& bytes)
{
    // The old movie reads from m_buffer, so it goes before the buffer is closed and the bytes are
    // replaced.
    m_movie.reset();
    m_buffer.close();
    m_bytes = bytes;
    m_buffer.setBuffer(&m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(&m_buffer, QByteArray("gif"));
    const TKD::Nic::GifScan scan =
        TKD::Nic::GifScan::of(reinterpret_cast<const uint8_t*>(m_bytes.constData()), size_t(m_bytes.size()));
    movie->setCacheMode(scan.decodedBytes() <= kMaxCachedFrameBytes ? QMovie::CacheAll : QMovie::CacheNone);
    // An unreadable picture returns here with m_movie empty, so the placeholder stays.
    if (!movie->isValid() || !movie->jumpToFrame(0)) return;
    const int shown = m_ctx.single<GiphyStore>().shownFrame(url);
    if (shown > 0 && shown < movie->frameCount() && !movie->jumpToFrame(shown)) movie->jumpToFrame(0);
    m_url = url;
    m_movie = std::move(movie);
}

int GiphyWidget::currentFrame() const
{
    return m_movie ? m_movie->currentFrameNumber() : -1;
}

QSizeF GiphyWidget::layout(double width)
{
    QSizeF s;
    if (!_gif) {
        for (auto& c : m_children) c->layout(width);
        s = {kSpinnerSize, kSpinnerSize};
    } else {
        s = m_box ? *m_box : recordSize(*_gif);
        if (s.isEmpty()) s = {kSpinnerSize, kSpinnerSize};
        // A record of 200 x 150 in a width of 100 becomes 100 x 75; a set box is taken as it is,
        // even when wider.
        if (!m_box && width > 0 && s.width() > width) s = {width, s.height() * width / s.width()};
    }
    setSize(s);
    return s;
}

void GiphyWidget::wakeForNextFrame() const
{
    // A pending wake is left alone, so several paints within one delay advance the picture once.
    if (m_wake || !m_movie || m_movie->frameCount() == 1) return;
    const int delay = m_movie->nextFrameDelay();
    TKD::Lifetime::Token alive = m_lifetime.token();
    m_wake = m_ctx.scheduler().after(delay >= kMinFrameMs ? delay : kDefaultFrameMs, [this, alive] {
        if (alive.expired()) return;
        // Cleared before the on-screen test, or the next paint would take the spent wake for a
        // pending one and the picture would stay still.
        m_wake.reset();
        // Off screen it rests at the shown frame; the next paint starts it again.
        Elements::ElementHost* h = host();
        if (!h || !h->isOnScreen(*this)) return;
        // When no next frame loads, the loop begins again at frame 0.
        if (!m_movie->jumpToNextFrame() && !m_movie->jumpToFrame(0)) return;
        m_ctx.single<GiphyStore>().setShownFrame(m_url, m_movie->currentFrameNumber());
        repaint();
    });
}

void GiphyWidget::paint(QPainter& painter) const
{
    if (!_gif) return paintChildren(painter);
    const QRectF box(QPointF(0, 0), size());
    QPainterPath clip;
    clip.addRoundedRect(box, kRadius, kRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_movie) {
        painter.fillPath(clip, QColor::fromRgba(Elements::ImageBox::kPlaceholder));
        painter.restore();
        return;
    }
    // One repaint per frame, at the frame's own delay.
    wakeForNextFrame();
    const QImage frame = m_movie->currentImage();
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!frame.isNull()) {
        // Cropped to fill the box, centred.
        const double scale = std::max(box.width() / frame.width(), box.height() / frame.height());
        // A 200 x 100 frame in a 100 x 100 box has scale max(0.5, 1) = 1 and starts at x = -50, so
        // 50 px are cut on each side.
        const QSizeF drawn(frame.width() * scale, frame.height() * scale);
        const QRectF target(QPointF((box.width() - drawn.width()) / 2, (box.height() - drawn.height()) / 2), drawn);
        painter.drawImage(target, frame);
    }
    painter.restore();
}

} // namespace Tallik::Chat::Messages
