/*
 * Chooses and builds the device model behind the settings screens. make and settingsOnly use the
 * context's factory when one is set, then try the native model, and fall back to an empty one when
 * an export is missing; over skips the factory and wraps the settings it is given. The native
 * model listens to its settings from construction to destruction and destroys them only when it
 * owns them.
 */
#include "Tallik/Settings/MediaDevices.h"

#include "TKD/MissingExport.h"
#include "TKD/UiContext.h"


namespace Tallik::Settings {

namespace {

struct Factory {
    explicit Factory(TKD::UiContext&) {}
    std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)> make;
};

// While the executable exports no media-settings bridge: no devices, nothing to choose.
class NoMediaDevices : public MediaDevices {
public:
    void refresh() override {}
    std::vector<Device> devices(Type) override { return {}; }
    Device current(Type) override { return {}; }
    void select(Type, const QString&) override {}
    int inVolume() override { return 0; }
    int outVolume() override { return 0; }
    void setInVolume(int) override {}
    void setOutVolume(int) override {}
};

} // namespace

std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)>& MediaDevices::factory(TKD::UiContext& ctx)
{
    return ctx.single<Factory>().make;
}

std::unique_ptr<MediaDevices> MediaDevices::make(TKD::UiContext& ctx)
{
    if (auto& f = factory(ctx)) return f(ctx);
    try {
        return std::make_unique<TkdMediaDevices>(ctx);
    } catch (const TKD::MissingExport&) {
        return std::make_unique<NoMediaDevices>();
    }
}

// A missing settings export leaves through the initializer and reaches make, which then returns
// the empty model. A missing preview export is caught here: the devices still work, the levels
// read 0 and the test sound does nothing.
TkdMediaDevices::TkdMediaDevices(TKD::UiContext& ctx) : m_ms(TKD::TkdMediaSettings::create(ctx))
{
    m_ms->addListener(this);
    try {
        m_preview = std::make_unique<TKD::TkdAudioPreview>(ctx);
    } catch (const TKD::MissingExport&) {
        m_preview.reset();
    }
}

TkdMediaDevices::TkdMediaDevices(TKD::UiContext&, std::shared_ptr<TKD::TkdMediaSettings> ms, bool owned)
    : m_ms(std::move(ms)), m_owned(owned)
{
    m_ms->addListener(this);
}

std::unique_ptr<MediaDevices> MediaDevices::over(TKD::UiContext& ctx, std::shared_ptr<TKD::TkdMediaSettings> ms)
{
    if (!ms) return nullptr;
    return std::make_unique<TkdMediaDevices>(ctx, std::move(ms));
}

std::unique_ptr<MediaDevices> MediaDevices::settingsOnly(TKD::UiContext& ctx)
{
    if (auto& f = factory(ctx)) return f(ctx);
    try {
        return std::make_unique<TkdMediaDevices>(ctx, TKD::TkdMediaSettings::create(ctx), true);
    } catch (const TKD::MissingExport&) {
        return std::make_unique<NoMediaDevices>();
    }
}

TkdMediaDevices::~TkdMediaDevices()
{
    m_preview.reset();
    // The listener goes before the settings are destroyed, so they hold no pointer to this object
    // afterwards.
    m_ms->delListener(this);
    if (m_owned) m_ms->destroy();
}

} // namespace Tallik::Settings
