#include "Tallik/Settings/VideoSettings.h"

#include "TKD/UiContext.h"
#include "Tallik/Widgets/ClearLayout.h"
#include "Tallik/Settings/AudioSettings.h"
#include "Tallik/Settings/VirtualBackgroundSelector.h"
#include "Tallik/Widgets/ComboBox.h"
#include "Tallik/Widgets/KitColors.h"
#include "Tallik/Widgets/KitFont.h"
#include "Tallik/Widgets/KitLabel.h"

#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;

VideoSettings::VideoSettings(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_devices(MediaDevices::make(ctx))
{
    setObjectName("videoSettings");
    m_devices->onChanged = [this] { rebuild(); };
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    m_source = new QWidget;
    new QVBoxLayout(m_source);
    outer->addWidget(m_source);
    outer->addWidget(new VirtualBackgroundSelector(ctx, false));
    outer->addStretch();
    rebuild();
}

VideoSettings::~VideoSettings()
{
    m_devices->onChanged = nullptr;
}

void VideoSettings::rebuild()
{
    auto* column = static_cast<QVBoxLayout*>(m_source->layout());
    Widgets::clearLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(KitLabel::make("Camera", KitFont::semibold(14), QColor::fromRgba(KitColors::darkText)));
    const auto type = MediaDevices::Type::videoInput;
    auto* box = new ComboBox(
        m_ctx, AudioSettings::shownName(m_devices->current(type).name),
        [this, type] { return AudioSettings::getDevices(*m_devices, type); },
        [this, type](const QString& id) { m_devices->select(type, id); },
        TextLook{15, QFont::Normal, KitColors::darkText});
    box->setObjectName("videoInputDevices");
    column->addWidget(box);
}

} // namespace Tallik::Settings
