#pragma once
// Tallik::Conf::Sis::SISWidget: the share selection's frame in the window's overlay: a white box
// with rounded corners holding the monitors page ("Select an option to share", 600 x 170 at
// most, its width following the panels as the monitors come) or the applications page ("Select
// what to share", 720 x 480, under a title bar with its close button). "Choose apps" reopens the
// frame centred on the applications page (and tells onReopened of the new frame). A share that
// starts, and every close button, remove the frame.
#include "TKD/TkdCallSessionImpl.h"

#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

namespace TKD {
class UiContext;
}

namespace Tallik::Conf::Sis {

class SISWidget : public QWidget {
public:
    enum class Page { panels, apps };
    using CallPtr = std::shared_ptr<TKD::TkdCallSessionImpl>;

    SISWidget(TKD::UiContext& ctx, CallPtr call, Page page, QWidget* parent = nullptr);

    // The frame's size for a page.
    static QSize getWidgetSize(Page page);
    static QString titleOf(Page page);
    // Shown above the anchor: left edge 10 right of its left edge, bottom 10 above its top.
    static SISWidget* showAboveLeft(TKD::UiContext& ctx, QWidget* anchor, CallPtr call);
    // Replaces the frame shown before with one centred in the window; returns its overlay id (and
    // the frame through made).
    static int64_t showCenter(TKD::UiContext& ctx, CallPtr call, Page page, SISWidget** made = nullptr);

    // Told the frame that takes this one's place on the applications page.
    std::function<void(SISWidget* fresh)> onReopened;

    Page page() const { return m_page; }
    QWidget* view() const { return m_view; }
    // The overlay id showCenter gave the frame (0 for a frame shown otherwise).
    int64_t overlayId() const { return m_overlayId; }

protected:
    bool event(QEvent* event) override;

private:
    // Has the overlay place the frame anew at its content's size.
    void refit();

    TKD::UiContext& m_ctx;
    Page m_page;
    QWidget* m_view = nullptr;
    int64_t m_overlayId = 0;
};

} // namespace Tallik::Conf::Sis
