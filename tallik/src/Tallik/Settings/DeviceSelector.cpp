/*
 * Builds a popup of clickable device rows and shows it near the button it belongs to. Both open
 * overloads refresh the device model, construct the popup, which reads the lists, the current ids
 * and the switches once while it is built, and hand it to place, which sizes and shows it. The
 * rows are not updated afterwards: a click acts on the model, the call or a dialog and then
 * removes the popup, so the next opening reads the state anew. The popup holds the model by
 * reference, so the model must outlive it, either by the caller's care or by shared ownership.
 */
#include "Tallik/Settings/DeviceSelector.h"
#include "Tallik/Widgets/Layout/RoundBox.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/VideoSettings.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Dialogs/DialogWidget.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;
using Type = MediaDevices::Type;

// Only decides what is shown; a fallback id is not selected in the model. With devices "a" and
// "b", the current id "b" gives "b", a vanished "c" gives "a", and an empty list gives an empty
// id.
QString DeviceSelector::tickedId(const std::vector<MediaDevices::Device>& devices, const QString& currentId)
{
    for (const auto& d : devices)
        if (d.id == currentId) return currentId;
    return devices.empty() ? QString() : devices.front().id;
}

// Any type other than audioInput takes the video branch, so the popup is meant to be opened for a
// microphone or a camera; the speakers come along with the microphones. The call matters only in
// the audio branch.
DeviceSelector::DeviceSelector(TKD::UiContext& ctx, MediaDevices& devices, Type type, QWidget* parent, const Call& call)
    : QWidget(parent), m_ctx(ctx), m_devices(devices)
{
    setObjectName("deviceSelector");
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto title = [&](const QString& text) {
        column->addWidget(KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText)));
    };
    title(type == Type::audioInput ? "Select a Microphone" : "Select a Video source");
    buildDevicesList(column, type);
    auto divider = [&] {
        auto* line = new QWidget;
        line->setFixedHeight(1);
        // A plain widget paints its palette's Window colour only with auto fill on; without this
        // the line would not show.
        line->setAutoFillBackground(true);
        QPalette p = line->palette();
        p.setColor(QPalette::Window, QColor::fromRgba(KitColors::paleDivider));
        line->setPalette(p);
        column->addSpacing(4);
        column->addWidget(line);
        column->addSpacing(4);
    };
    // The row actions copy this pointer instead of capturing the popup, so they reach the model
    // without going through a member.
    MediaDevices* d = &m_devices;
    if (type == Type::audioInput) {
        divider();
        title("Select a Speaker");
        buildDevicesList(column, Type::audioOutput);
        divider();
        // Read once for both the tick and the action: when the row shows a tick, a click calls
        // setNoiseReduction(false), even if the setting changed elsewhere while the popup was
        // open.
        const bool on = d->noiseReduction();
        addItem(
            column, "Noise reduction by", on, [d, on] { d->setNoiseReduction(!on); }, "deviceNoiseReduction",
            "assets/img/krisp-k.png");
        if (call) {
            divider();
            // The popup outlives no call: a call gone by the click does nothing.
            std::weak_ptr<TKD::TkdCallSessionImpl> weak = call;
            // The label and the action share this one reading. With kAudioOn set, the row says
            // "Leave computer audio" and a click calls turnAudio(false).
            const bool audio = call->sessionFlags() & TKD::TkdCallSessionImpl::kAudioOn;
            addItem(
                column, audio ? "Leave computer audio" : "Start audio", false,
                [weak, audio] {
                    if (const auto c = weak.lock()) c->turnAudio(!audio);
                },
                "deviceCallAudio");
            // ctx is itself a reference, so the capture refers to the caller's context and stays
            // valid after the constructor returns, as long as that context lives.
            addItem(
                column, "Audio settings ...", false, [&ctx] { showAudioSettings(ctx); }, "deviceAudioSettings");
        }
    } else {
        divider();
        const bool on = d->virtualBackgroundOn();
        addItem(
            column, "Virtual background", on, [d, on] { d->turnVirtualBackground(!on); }, "deviceVirtualBackground");
        divider();
        addItem(
            column, "Video settings ...", false, [&ctx] { showVideoSettings(ctx); }, "deviceVideoSettings");
    }
    // A white rounded box with the popup's shadow.
    auto* box = new RoundBox(body, QMargins(), kRadius, Qt::white, RoundBox::popupShadow());
    box->setObjectName("deviceSelectorBox");
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
}

void DeviceSelector::addItem(QVBoxLayout* column, const QString& text, bool ticked, std::function<void()> action,
                             const char* name, const QString& icon)
{
    auto* row = new QWidget;
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(6);
    // An unticked row reserves the tick's 12 pixels, so its text does not move to the left edge.
    if (ticked)
        l->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-check.svg", {12, 12},
                                   QColor::fromRgba(KitColors::accent)));
    else
        l->addSpacing(12);
    l->addWidget(KitLabel::make(text, KitFont::regular(14), QColor::fromRgba(KitColors::darkText)));
    if (!icon.isEmpty()) l->addWidget(new AssetIcon(m_ctx, icon, {16, 16}));
    l->addStretch();
    // The action runs first and may itself bring the popup down, so the popup is tracked by a
    // QPointer and removed only if it still exists. The context is captured separately, so the
    // removal needs no member of the popup.
    QPointer<DeviceSelector> self(this);
    TKD::UiContext& ctx = m_ctx;
    auto* tap = new Widgets::TapBox(row, [self, &ctx, action] {
        if (action) action();
        if (self) OverlayLayer::removeWidget(ctx, self);
    });
    tap->setObjectName(name);
    column->addWidget(tap);
}

void DeviceSelector::showAudioSettings(TKD::UiContext& ctx)
{
    DialogWidgetOptions o;
    o.width = 600;
    o.minSize = QSize(600, 500);
    o.maxSize = QSize(600, 650);
    o.scrollDirection = Qt::Vertical;
    OverlayLayer::showDialog(ctx, new DialogWidget(ctx, new AudioSettings(ctx), "Audio settings", o));
}

DialogWidget* DeviceSelector::showVideoSettings(TKD::UiContext& ctx)
{
    DialogWidgetOptions o;
    o.width = 650;
    o.minSize = QSize(650, 500);
    o.maxSize = QSize(650, 720);
    auto* dialog = new DialogWidget(ctx, new VideoSettings(ctx), "Video settings", o);
    OverlayLayer::showDialog(ctx, dialog);
    return dialog;
}

// Adds one row per device of type and nothing for an empty list. The tick is matched by id, not by
// name, so two devices with the same name stay distinct.
void DeviceSelector::buildDevicesList(QVBoxLayout* column, Type type)
{
    const auto list = m_devices.devices(type);
    const QString ticked = tickedId(list, m_devices.current(type).id);
    for (const auto& d : list) {
        auto* row = new QWidget;
        auto* l = new QHBoxLayout(row);
        l->setContentsMargins(4, 4, 4, 4);
        l->setSpacing(6);
        if (d.id == ticked)
            l->addWidget(new AssetIcon(m_ctx, "assets/img/chevron-check.svg", {12, 12},
                                       QColor::fromRgba(KitColors::accent)));
        else
            l->addSpacing(12);
        l->addWidget(KitLabel::make(d.name, KitFont::regular(14), QColor::fromRgba(KitColors::darkText)), 1);
        QPointer<DeviceSelector> self(this);
        // The type and id are copied because the list is local to this method. Unlike in addItem,
        // the guard comes first, since the model is reached through the popup.
        auto* tap = new Widgets::TapBox(row, [self, type, id = d.id] {
            if (!self) return;
            self->m_devices.select(type, id);
            OverlayLayer::removeWidget(self->m_ctx, self);
        });
        tap->setObjectName("device." + d.id);
        column->addWidget(tap);
    }
}

void DeviceSelector::open(TKD::UiContext& ctx, QWidget* anchor, Type type, MediaDevices& devices, const Call& call)
{
    // Must precede the construction, which reads the lists only once. The caller keeps devices
    // alive while the popup is open.
    devices.refresh();
    place(ctx, anchor, new DeviceSelector(ctx, devices, type, nullptr, call));
}

void DeviceSelector::open(TKD::UiContext& ctx, QWidget* anchor, Type type, std::shared_ptr<MediaDevices> devices,
                          const Call& call)
{
    if (!devices) return;
    devices->refresh();
    auto* popup = new DeviceSelector(ctx, *devices, type, nullptr, call);
    // The popup's reference already points at this same object; moving the shared pointer moves
    // only the ownership, so the reference stays valid and the model lives at least as long as the
    // popup.
    popup->m_kept = std::move(devices);
    place(ctx, anchor, popup);
}

void DeviceSelector::place(TKD::UiContext& ctx, QWidget* anchor, DeviceSelector* popup)
{
    // The height is used below to put the popup above the anchor, so the size has to be settled
    // first. For an anchor at (200, 600) in its window and a popup 300 high, the position is (210,
    // 290) and the bottom edge lies at 590. Without an anchor the popup is shown as a dialog.
    popup->adjustSize();
    if (!anchor) return OverlayLayer::showDialog(ctx, popup), void();
    QWidget* window = anchor->window();
    const QPoint topLeft = anchor->mapTo(window, QPoint(0, 0));
    OverlayLayer::showAt(ctx, QPointF(topLeft.x() + 10, topLeft.y() - 10 - popup->height()), popup);
}

} // namespace Tallik::Settings
