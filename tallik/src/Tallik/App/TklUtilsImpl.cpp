/*
 * Keeps one text helper per context and lends it to the request library through a lambda with a
 * raw pointer, so the helper must outlive the hook.
 */
#include "Tallik/App/TklUtilsImpl.h"

#include "TKD/UiContext.h"

#include <QVariant>

#include <memory>

namespace Tallik::App {

namespace {

struct Slot {
    explicit Slot(TKD::UiContext&) {}
    std::unique_ptr<TklUtilsImpl> utils;
};

} // namespace

void TklUtilsImpl::init(TKD::UiContext& ctx)
{
    Slot& slot = ctx.single<Slot>();
    if (!slot.utils) slot.utils = std::make_unique<TklUtilsImpl>();
    TKL::TklUtils& library = ctx.single<TKL::TklUtils>();
    if (!library.loc)
        library.loc = [utils = slot.utils.get()](const QString& text, const Args& args) {
            return utils->loc(text, args);
        };
}

TklUtilsImpl* TklUtilsImpl::instance(TKD::UiContext& ctx)
{
    Slot* slot = ctx.findSingle<Slot>();
    return slot ? slot->utils.get() : nullptr;
}

QString TklUtilsImpl::loc(const QString& text, const Args& args) const
{
    QString out = text;
    // With name = Ann, "Hi @[name]" becomes "Hi Ann", at every occurrence. A value that contains a
    // later entry's placeholder is itself filled in.
    for (const auto& [name, value] : args) out.replace("@[" + name + "]", value.toString());
    return out;
}

} // namespace Tallik::App
