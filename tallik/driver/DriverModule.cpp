// The end-to-end driver module: the UI module's own entry points, and the scripted scenario
// (TKD::Driver::Scenario) when the environment names its run folder: its steps in window 1, its
// second-window part in window 2. The module's entry
// source is compiled in here with its create entry renamed, so the driver runs exactly the
// program's start and end paths.
#define tkapp_create tkdAppCreate
#include "AppModule.cpp"
#undef tkapp_create

#include "TKD/Driver/Scenario.h"

extern "C" {

__attribute__((visibility("default"))) tkapp_Instance* tkapp_create(const tkapp_HostTable* table, void* parent,
                                                                    int32_t argc, const char* const* argv)
{
    tkapp_Instance* instance = tkdAppCreate(table, parent, argc, argv);
    if (!instance || instance->ctx->windowId() > 2 || !TKD::Driver::Scenario::configured()) return instance;
    TKD::UiContext& ctx = *instance->ctx;
    ctx.guard("Driver start", [&] { ctx.single<TKD::Driver::Scenario>().start(); });
    return instance;
}

} // extern "C"
