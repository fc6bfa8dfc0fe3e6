#pragma once
// Tallik::Chat::GiphyPreview: the message editor's preview of a chosen GIF: a GiphyWidget of the
// id at its own size (the spinner until the record is there), with a small round close button (a
// red cross on white) at its top right that reports onClose. It hosts the element itself and takes
// the element's size. Its window's UI thread only.
#include "Tallik/Chat/Elements/Element.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}
namespace Tallik::Chat::Messages {
class GiphyWidget;
}

namespace Tallik::Chat {

class GiphyPreview : public QWidget, public Elements::ElementHost {
public:
    static constexpr int kClose = 20;
    static constexpr int kMaxWidth = 400;

    GiphyPreview(TKD::UiContext& ctx, const QString& gifId, std::function<void()> onClose, QWidget* parent = nullptr);
    ~GiphyPreview() override;

    Messages::GiphyWidget& gif() const { return *m_gif; }
    QWidget* closeButton() const { return m_close; }

    void requestRepaint(const Elements::Element&) override { update(); }
    void requestRelayout(const Elements::Element&) override { relayoutGif(); }
    QRectF globalRect(const Elements::Element& element) const override;
    bool isInCacheArea(const Elements::Element&) const override { return isVisible(); }
    bool isOnScreen(const Elements::Element&) const override { return isShownInWindow(*this); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void relayoutGif();

    std::unique_ptr<Messages::GiphyWidget> m_gif;
    QWidget* m_close = nullptr;
};

} // namespace Tallik::Chat
