#include "Tallik/Settings/DeviceSelector.h"

#include "TKD/UiContext.h"
#include "Tallik/Groups/GroupTap.h"
#include "Tallik/Widgets/AssetIcon.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"
#include "Tallik/Widgets/OverlayLayer.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;
using Type = MediaDevices::Type;

QString DeviceSelector::tickedId(const std::vector<MediaDevices::Device>& devices, const QString& currentId)
{
    for (const auto& d : devices)
        if (d.id == currentId) return currentId;
    return devices.empty() ? QString() : devices.front().id;
}

DeviceSelector::DeviceSelector(TKD::UiContext& ctx, MediaDevices& devices, Type type, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_devices(devices)
{
    setObjectName("deviceSelector");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(4);
    auto title = [&](const QString& text) {
        column->addWidget(KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText)));
    };
    title(type == Type::audioInput ? "Select a Microphone" : "Select a Video source");
    addDevices(column, type);
    if (type == Type::audioInput) {
        title("Select a Speaker");
        addDevices(column, Type::audioOutput);
    }
}

void DeviceSelector::addDevices(QVBoxLayout* column, Type type)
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
        auto* tap = new Groups::GroupTap(row, [self, type, id = d.id] {
            if (!self) return;
            self->m_devices.select(type, id);
            OverlayLayer::removeWidget(self->m_ctx, self);
        });
        tap->setObjectName("device." + d.id);
        column->addWidget(tap);
    }
}

void DeviceSelector::open(TKD::UiContext& ctx, QWidget* anchor, Type type, MediaDevices& devices)
{
    devices.refresh();
    auto* popup = new DeviceSelector(ctx, devices, type);
    popup->adjustSize();
    if (!anchor) return OverlayLayer::showDialog(ctx, popup), void();
    QWidget* window = anchor->window();
    const QPoint topLeft = anchor->mapTo(window, QPoint(0, 0));
    OverlayLayer::showAt(ctx, QPointF(topLeft.x() + 10, topLeft.y() - 10 - popup->height()), popup);
}

} // namespace Tallik::Settings
