/*
 * Connects the request library's callback slots to the context's log and client. init makes one
 * instance per context, and the lambdas it stores in the library hold a raw pointer to it, so the
 * instance must live as long as the library can call them.
 */
#include "Tallik/App/TklEnvironmentImpl.h"

#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKL/TklEnvironment.h"
#include "Tallik/App/TklUtilsImpl.h"

#include <memory>

namespace Tallik::App {

namespace {

struct Slot {
    explicit Slot(TKD::UiContext&) {}
    std::unique_ptr<TklEnvironmentImpl> env;
};

} // namespace

void TklEnvironmentImpl::init(TKD::UiContext& ctx)
{
    Slot& slot = ctx.single<Slot>();
    TKL::TklEnvironment& library = ctx.single<TKL::TklEnvironment>();
    // The refresh hook stands for all four: if it is already set, the log hooks are left alone too
    // and no instance is made.
    if (!slot.env && !library.requestAccessTokenRefresh) {
        slot.env = std::make_unique<TklEnvironmentImpl>(ctx);
        TklEnvironmentImpl* env = slot.env.get();
        library.requestAccessTokenRefresh = [env] { env->requestAccessTokenRefresh(); };
        library.debug = [env](const QString& text) { env->debug(text); };
        library.info = [env](const QString& text) { env->info(text); };
        library.error = [env](const QString& text) { env->error(text); };
    }
    // Runs on each call, outside the check above, because it guards its own slots.
    TklUtilsImpl::init(ctx);
}

TklEnvironmentImpl* TklEnvironmentImpl::instance(TKD::UiContext& ctx)
{
    Slot* slot = ctx.findSingle<Slot>();
    return slot ? slot->env.get() : nullptr;
}

void TklEnvironmentImpl::debug(const QString& text)
{
    m_ctx.log.debug(text);
}
void TklEnvironmentImpl::info(const QString& text)
{
    m_ctx.log.info(text);
}
void TklEnvironmentImpl::error(const QString& text)
{
    m_ctx.log.error(text);
}

void TklEnvironmentImpl::requestAccessTokenRefresh()
{
    info("On access token refresh requested (tkl)");
    // Without a client the requests wait until a token arrives.
    if (TKD::Zaz::ZazClient* client = TKD::Zaz::ZazClient::single(m_ctx)) client->requestTokenRefresh();
}

} // namespace Tallik::App
