/*
 * Both routes to a picture, kept bytes taken in the constructor and others requested on a later
 * scheduler turn, end in take, which adds the image box that layout measures.
 */
#include "Tallik/Chat/Messages/PreviewPicture.h"

#include "Tallik/Chat/Elements/ImageBox.h"
#include "Tallik/Chat/Messages/GiphyStore.h"

#include "TKD/Scheduler.h"
#include "TKD/UiContext.h"

#include <QImage>

#include <memory>

namespace Tallik::Chat::Messages {

PreviewPicture::PreviewPicture(TKD::UiContext& ctx, QString address) : url(std::move(address))
{
    if (const QByteArray* kept = ctx.single<GiphyStore>().findPicture(url)) {
        take(*kept);
        return;
    }
    const TKD::Lifetime::Token alive = m_lifetime.token();
    // The element can go before the turn runs or before the bytes arrive, so the token is checked
    // at both points.
    ctx.scheduler().after(0, [this, alive, &ctx] {
        if (alive.expired()) return;
        ctx.single<GiphyStore>().picture(url, [this, alive](const QByteArray& bytes) {
            if (!alive.expired()) take(bytes);
        });
    });
}

void PreviewPicture::take(const QByteArray& bytes)
{
    // The first decoded picture stays. Bytes that do not decode add no box, and layout keeps
    // giving 0 x 0.
    if (m_box) return;
    QImage image = QImage::fromData(bytes);
    if (image.isNull()) return;
    auto box = std::make_unique<Elements::ImageBox>(QSizeF(image.size()), QSizeF(kMaxWidth, kMaxHeight));
    box->setImage(std::move(image));
    m_box = box.get();
    add(std::move(box));
    relayout();
    repaint();
}

QSizeF PreviewPicture::layout(double width)
{
    const QSizeF s = m_box ? m_box->layout(width) : QSizeF(0, 0);
    setSize(s);
    return s;
}

} // namespace Tallik::Chat::Messages
