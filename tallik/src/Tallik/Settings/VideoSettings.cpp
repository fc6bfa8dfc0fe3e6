/*
 * Runs a camera picker over the section's own MediaDevices, and a native preview fitted to the
 * space at hand. Device changes arrive through onChanged and go to rebuild, which updates the
 * picker and then the preview. The timer and resizes go straight to rebuildPreview, which compares
 * a key of texture, frame and area so that it replaces the video only when it must. The destructor
 * lets go of preview and devices first, then restarts the camera of a running call.
 */
#include "Tallik/Settings/VideoSettings.h"

#include "TKD/TkdCallSessionImpl.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdVideoPreview.h"
#include "TKD/UiContext.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/VideoPreview.h"
#include "Tallik/Settings/VirtualBackgroundSelector.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"

#include <QAbstractScrollArea>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace Tallik::Settings {

using namespace Widgets;

namespace {

// Keeps the call getter per context. It is empty until setWindowCall, so it has to be tested
// before it is called.
struct WindowCallSeam {
    explicit WindowCallSeam(TKD::UiContext&) {}
    VideoSettings::WindowCall call;
};

} // namespace

void VideoSettings::setWindowCall(TKD::UiContext& ctx, WindowCall call)
{
    ctx.single<WindowCallSeam>().call = std::move(call);
}

VideoSettings::VideoSettings(TKD::UiContext& ctx, QWidget* parent) : VideoSettings(ctx, 0, parent)
{
}

VideoSettings::VideoSettings(TKD::UiContext& ctx, int contentWidth, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_devices(MediaDevices::settingsOnly(ctx))
{
    // A width of 0, as the other constructor passes, leaves m_contentWidth unset, which selects
    // the dialog layout below.
    if (contentWidth > 0) m_contentWidth = contentWidth;
    setObjectName("videoSettings");
    m_devices->onChanged = [this] { rebuild(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_previewArea = new QWidget;
    m_previewArea->setObjectName("videoPreviewArea");
    m_previewArea->setFixedHeight(0);
    outer->addWidget(m_previewArea);
    outer->addSpacing(m_contentWidth ? 32 : 16);
    auto* controls = new QWidget;
    controls->setObjectName("videoControls");
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_source = new QWidget;
    new QVBoxLayout(m_source);
    column->addWidget(m_source);
    column->addWidget(new VirtualBackgroundSelector(ctx, false));
    if (m_contentWidth) {
        // As wide as the space allows up to the content width, centred.
        controls->setMaximumWidth(*m_contentWidth);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        // Stretch 1000 against 1 and 1 gives the controls nearly all the width until their maximum
        // stops them: with a maximum of 600 in a width of 1000, about 200 remains on each side.
        row->addWidget(controls, 1000);
        row->addStretch(1);
        outer->addLayout(row);
    } else {
        outer->addWidget(controls);
    }
    outer->addStretch();
    m_preview = TKD::TkdVideoPreview::create(ctx);
    // A new texture or frame size redraws the preview; its frames repaint the video themselves.
    m_timer = ctx.scheduler().every(kRefreshMs, [this] {
        if (m_preview && m_preview->refresh()) rebuildPreview();
    });
    rebuild();
}

VideoSettings::~VideoSettings()
{
    // The timer goes first, since its callback uses m_preview through a bare this. onChanged is
    // cleared for the same reason before the devices are released.
    if (m_timer) m_ctx.scheduler().cancel(m_timer);
    if (m_preview) m_preview->destroy();
    m_preview.reset();
    m_devices->onChanged = nullptr;
    m_devices.reset();
    std::shared_ptr<TKD::TkdCallSessionImpl> call;
    if (m_ctx.windowId() == 1) {
        TKD::TkdUserSession* user = TKD::TkdUserSession::current(m_ctx);
        call = user ? std::dynamic_pointer_cast<TKD::TkdCallSessionImpl>(user->activeCall()) : nullptr;
    } else if (auto* seam = m_ctx.findSingle<WindowCallSeam>(); seam && seam->call) {
        call = seam->call();
    }
    // A call whose camera is off is left alone, so closing the settings does not switch it on.
    if (call && (call->sessionFlags() & TKD::TkdCallSessionImpl::kCameraOn)) {
        call->turnWebCam(false);
        call->turnWebCam(true);
    }
}

// For 640 x 700 the width decides: min(432, 360) gives 640 x 360. For 640 x 500 the height does:
// min(232, 360) gives 232. At a height of 268 or less the result is 0 high, and no video is shown.
QSize VideoSettings::previewSize(int width, int height)
{
    const int w = std::max(0, width);
    return {w, std::max(0, std::min(height - 268, w * 9 / 16))};
}

// The nearest scroll area upward counts. Its viewport is the visible part, while height() in a
// page would include what is scrolled out of sight.
int VideoSettings::availableHeight() const
{
    // In a page the scroll area's view is the space; in a dialog the section's own height.
    for (QWidget* p = parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QAbstractScrollArea*>(p)) return area->viewport()->height();
    return height();
}

void VideoSettings::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    rebuildPreview();
}

// With an unchanged key the video stays untouched; if only the area differs, fit adapts it. A new
// texture or frame replaces it, and without a texture or any room it is just removed.
void VideoSettings::rebuildPreview()
{
    const QSize area = previewSize(width(), availableHeight());
    m_previewArea->setFixedHeight(area.height());
    const TKD::TkdVideoSlotInfo info = m_preview ? m_preview->info() : TKD::TkdVideoSlotInfo{};
    // The same texture and frame: the video shown stays, fitted into another area in place.
    const auto key = std::make_tuple(info.textureId, info.width, info.height, area);
    if (m_video && m_videoKey == key) return;
    if (m_video && m_videoKey && !area.isEmpty() && std::get<0>(*m_videoKey) == info.textureId &&
        std::get<1>(*m_videoKey) == info.width && std::get<2>(*m_videoKey) == info.height) {
        m_videoKey = key;
        VideoPreview::fit(m_video, info, area);
        return;
    }
    m_videoKey = key;
    if (m_video) {
        // deleteLater waits for the event loop, so hide takes the old picture away at once.
        m_video->hide();
        m_video->deleteLater();
    }
    if (info.textureId == 0 || area.isEmpty()) return;
    QWidget* video = VideoPreview::make(m_ctx, info, area, m_previewArea);
    video->setObjectName("videoPreview");
    video->show();
    m_video = video;
}

QString VideoSettings::shownCamera(const QString& current, const std::vector<MediaDevices::Device>& cameras)
{
    if (!current.isEmpty()) return current;
    return cameras.empty() ? QString() : cameras.front().name;
}

// The first call makes the combo box, later ones only set its text; both end by bringing the
// preview up to date.
void VideoSettings::rebuild()
{
    const auto type = MediaDevices::Type::videoInput;
    if (m_sourceBox) {
        // An open list stays open; it lists the devices of the moment it opened.
        m_sourceBox->setText(shownCamera(m_devices->current(type).name, m_devices->devices(type)));
        rebuildPreview();
        return;
    }
    auto* column = static_cast<QVBoxLayout*>(m_source->layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(KitLabel::make("Video source", KitFont::semibold(14), QColor::fromRgba(KitColors::darkText)));
    auto* box = new ComboBox(
        m_ctx, shownCamera(m_devices->current(type).name, m_devices->devices(type)),
        [this, type] { return AudioSettings::getDevices(*m_devices, type); },
        [this, type](const QString& id) { m_devices->select(type, id); },
        TextLook{15, QFont::Normal, KitColors::darkText});
    box->setObjectName("videoInputDevices");
    column->addWidget(box);
    m_sourceBox = box;
    rebuildPreview();
}

} // namespace Tallik::Settings
