#pragma once
// Tallik::Chat::Messages::PreviewPicture: the picture of a link preview, loaded by address through
// the window's GiphyStore (downloaded once, kept with the store's other pictures). It takes no
// room and shows nothing while it loads or when the download or the decoding fails; then the
// picture at its own size, scaled down (never up) to the width and to 480 x 270, keeping its
// aspect. A picture not kept yet is asked for on the next turn, so that a row built only to be
// measured asks nothing. Its UI thread only.
#include "TKD/Lifetime.h"
#include "Tallik/Chat/Elements/Element.h"

#include <QByteArray>
#include <QString>

namespace TKD {
class UiContext;
}

namespace Tallik::Chat::Elements {
class ImageBox;
}

namespace Tallik::Chat::Messages {

class PreviewPicture : public Elements::Element {
public:
    static constexpr double kMaxWidth = 480;
    static constexpr double kMaxHeight = 270;

    PreviewPicture(TKD::UiContext& ctx, QString url);

    QSizeF layout(double width) override;

    const QString url;
    // The picture arrived and decoded.
    bool hasPicture() const { return m_box != nullptr; }

private:
    void take(const QByteArray& bytes);

    Elements::ImageBox* m_box = nullptr;
    TKD::Lifetime m_lifetime;
};

} // namespace Tallik::Chat::Messages
