#include "Tallik/Settings/MediaDevices.h"

#include "TKD/UiContext.h"

namespace Tallik::Settings {

namespace {

struct Factory {
    explicit Factory(TKD::UiContext&) {}
    std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)> make;
};

} // namespace

std::function<std::unique_ptr<MediaDevices>(TKD::UiContext&)>& MediaDevices::factory(TKD::UiContext& ctx)
{
    return ctx.single<Factory>().make;
}

std::unique_ptr<MediaDevices> MediaDevices::make(TKD::UiContext& ctx)
{
    if (auto& f = factory(ctx)) return f(ctx);
    return std::make_unique<TkdMediaDevices>(ctx);
}

TkdMediaDevices::TkdMediaDevices(TKD::UiContext& ctx) : m_ms(TKD::TkdMediaSettings::create(ctx))
{
    m_ms->addListener(this);
}

TkdMediaDevices::~TkdMediaDevices()
{
    m_ms->delListener(this);
    m_ms->destroy();
}

} // namespace Tallik::Settings
