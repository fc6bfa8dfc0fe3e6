/*
 * Builds the audio page of the settings and keeps it in step with a MediaDevices object, which
 * holds the real values; the widgets only mirror them. User input goes from a widget's callback
 * straight to m_devices. Changes come back by two paths: onChanged runs refresh() for device names
 * and switches, while a repeating timer runs tick() for level meters and volumes. The constructor
 * lays out the widgets before it starts the timer, and the destructor detaches both paths.
 */
#include "Tallik/Settings/AudioSettings.h"

#include "TKD/UiContext.h"
#include "Tallik/Chat/Messages/SignAddress.h"
#include "Tallik/Widgets/Controls/TapBox.h"
#include "Tallik/Widgets/Controls/AssetIcon.h"
#include "Tallik/Widgets/Controls/Button.h"
#include "Tallik/Widgets/Controls/CheckBox.h"
#include "Tallik/Widgets/Layout/ChildLookup.h"
#include "Tallik/Widgets/Controls/ComboBox.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"
#include "Tallik/Widgets/Text/KitLabel.h"
#include "Tallik/Widgets/Controls/RoundLink.h"
#include "Tallik/Widgets/Controls/Slider2.h"
#include "Tallik/Widgets/Controls/TallikSwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Tallik::Settings {

using namespace Widgets;
using Type = MediaDevices::Type;

AudioSettings::AudioSettings(TKD::UiContext& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_devices(MediaDevices::make(ctx))
{
    setObjectName("audioSettings");
    m_devices->onChanged = [this] { refresh(); };
    // The layout installs itself on this widget; build() fetches it through layout() and casts it
    // without a check, so it has to exist first.
    new QVBoxLayout(this);
    build();
    m_timer = ctx.scheduler().every(kTickMs, [this] { tick(); });
}

AudioSettings::~AudioSettings()
{
    // The timer and onChanged both hold a lambda that captures this, so both are detached before
    // the members go away.
    m_ctx.scheduler().cancel(m_timer);
    m_devices->onChanged = nullptr;
}

// Marks the entry whose id equals the current device's id; if none matches, the list comes back
// with no entry marked.
std::vector<ComboBoxItem> AudioSettings::getDevices(MediaDevices& devices, Type type)
{
    const QString current = devices.current(type).id;
    std::vector<ComboBoxItem> items;
    for (const auto& d : devices.devices(type)) items.push_back({d.name, d.id, d.id == current});
    return items;
}

void AudioSettings::tick()
{
    // The meters are updated ahead of the hold check, so they keep moving while the volume handles
    // are held.
    if (m_in) m_in->setVal2(m_devices->micLevel());
    if (m_out) m_out->setVal2(m_devices->speakerLevel());
    // One counter serves both sliders: moving either stops both from being overwritten. With a
    // hold of 3, three ticks count down and return, and the fourth writes the volumes again.
    // Without it, a tick during a drag could pull the handle back to the volume the device still
    // reports.
    if (m_sliderHold > 0) {
        --m_sliderHold;
        return;
    }
    if (m_in) m_in->setVal1(m_devices->inVolume() / 100.0);
    if (m_out) m_out->setVal1(m_devices->outVolume() / 100.0);
}

void AudioSettings::playTest()
{
    m_devices->testOut(m_devices->current(Type::audioOutput).id);
}

// Uses the two combo boxes unchecked, so build() must have created them. Volumes are left out here
// because tick() polls them.
void AudioSettings::refresh()
{
    m_inDevices->setText(shownName(m_devices->current(Type::audioInput).name));
    m_outDevices->setText(shownName(m_devices->current(Type::audioOutput).name));
    if (m_autoLevel) m_autoLevel->setValue(m_devices->autoLevel());
    if (m_noise) m_noise->setValue(m_devices->noiseReduction());
}

void AudioSettings::build()
{
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const TextLook look{15, QFont::Normal, KitColors::darkText};
    auto label = [&](const QString& text) {
        column->addSpacing(8);
        column->addWidget(KitLabel::make(text, KitFont::semibold(14), QColor::fromRgba(KitColors::darkText)));
    };
    // The helper itself captures by reference, as it is used only inside build(). The callbacks it
    // hands to the box outlive this call, so they take type by value. The device list is passed as
    // a function and read from m_devices whenever the box calls it.
    auto combo = [&](Type type, const char* name) {
        auto* box = new ComboBox(
            m_ctx, shownName(m_devices->current(type).name), [this, type] { return getDevices(*m_devices, type); },
            [this, type](const QString& id) {
                if (type == Type::audioInput) m_devices->previewIn(id);
                if (type == Type::audioOutput) m_devices->previewOut(id);
                m_devices->select(type, id);
            },
            look);
        box->setObjectName(name);
        column->addWidget(box);
        return box;
    };
    label("Recording devices");
    m_inDevices = combo(Type::audioInput, "audioInputDevices");
    QWidget* autoLevel = CheckBox::withRightLabel(
        m_ctx, Qt::AlignLeft, m_devices->autoLevel(),
        [this](bool on) {
            m_devices->setAutoLevel(on);
            // Reads the state back, so the box shows what m_devices reports rather than just what
            // was clicked.
            refresh();
        },
        "Automatically adjust level");
    autoLevel->setObjectName("audioAutoLevel");
    // The factory returns the whole labelled row; the box inside it is looked up because refresh()
    // sets its value.
    m_autoLevel = Widgets::childOf<CheckBox>(autoLevel, "box");
    column->addWidget(autoLevel);
    label("Input volume");
    m_in = new Slider2(m_devices->inVolume() / 100.0, [this](double v) {
        // The slider works in 0 to 1 and the device in whole percent; the cast drops the fraction,
        // so 0.456 is stored as 45.
        m_devices->setInVolume(int(v * 100));
        m_sliderHold = kSliderHold;
    });
    m_in->setObjectName("audioInputVolume");
    column->addWidget(m_in);
    column->addSpacing(8);
    auto* noise = TallikSwitch::buildWithInfo(
        "Noise reduction",
        [this](bool on) {
            m_devices->setNoiseReduction(on);
            refresh();
        },
        m_devices->noiseReduction());
    noise->setObjectName("audioNoiseReduction");
    m_noise = Widgets::childOf<TallikSwitch>(noise);
    column->addWidget(noise);
    auto* vendor = new QWidget;
    vendor->setObjectName("audioNoiseVendor");
    auto* vh = new QHBoxLayout(vendor);
    vh->setContentsMargins(0, 0, 0, 0);
    vh->setSpacing(8);
    vh->addWidget(KitLabel::make("Powered by", KitFont::regular(13), QColor::fromRgba(KitColors::grey)));
    vh->addWidget(new AssetIcon(m_ctx, "assets/img/krisp.svg", {60, 20}));
    // Lets the tap callback capture the context itself instead of this; the context must outlive
    // the widget.
    TKD::UiContext& ctx = m_ctx;
    vh->addWidget(new Widgets::TapBox(KitLabel::make("Learn more", KitFont::semibold(13),
                                                      QColor::fromRgba(KitColors::accent)),
                                       [&ctx] {
                                           const QString url = ctx.setting("TK_NOISE_REDUCTION_URL");
                                           // An address that openable() rejects is not opened, and
                                           // the tap then does nothing.
                                           if (Chat::Messages::SignAddress::openable(url)) ctx.tkd.openUrl(url);
                                       }));
    vh->addStretch();
    column->addWidget(vendor);
    label("Playback devices");
    m_outDevices = combo(Type::audioOutput, "audioOutputDevices");
    label("Output volume");
    m_out = new Slider2(m_devices->outVolume() / 100.0, [this](double v) {
        m_devices->setOutVolume(int(v * 100));
        m_sliderHold = kSliderHold;
    });
    m_out->setObjectName("audioOutputVolume");
    auto* outRow = new QHBoxLayout;
    outRow->setSpacing(10);
    auto* play = Button::roundAction(m_ctx, "assets/img/play.svg", [this] { playTest(); });
    play->setObjectName("audioTestSound");
    play->setFixedSize(24, 24);
    outRow->addWidget(play);
    // The stretch factor gives the slider all the width left beside the fixed-size play button.
    outRow->addWidget(m_out, 1);
    column->addLayout(outRow);
    column->addStretch();
}

} // namespace Tallik::Settings
