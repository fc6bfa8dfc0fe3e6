/*
 * Keeps the call flows under edit in memory and sends their configuration to the service. A flow
 * is parsed on first request, handed out as a copy, changed by the caller and given back, either
 * to holdFlow, which only replaces the record, or to updateFlow, which also serializes and sends
 * it. The save, delete and add operations all build a changed flow and end in updateFlow. A flow
 * handed back replaces the whole record, so callers should start from a recent copy or they undo
 * edits held since.
 */
#include "Tallik/CallFlow/FlowMenuManager.h"

#include "TKD/Rest/TkdRESTWidgetUpdateConfiguration.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/UiContext.h"
#include "TKL/Ivr/IvrUtils.h"
#include "Tallik/Widgets/Dialogs/TallikConfirmDialog.h"
#include "Tallik/Widgets/Dialogs/TallikInputDialog.h"
#include "Tallik/Widgets/Dialogs/TallikWarningDialog.h"

#include <algorithm>
#include <exception>

namespace Tallik::CallFlow {

using TallikRest::Json;
using TKL::Ivr::IvrConfig;
using TKL::Ivr::IvrPrompt;
using TKL::Ivr::IvrPrompts;
using TKL::Ivr::IvrRootConfig;
using TKL::Ivr::IvrWidget;

FlowMenuManager::FlowMenuManager(TKD::UiContext& ctx) : m_ctx(ctx), m_backend(defaultBackend()) {}

FlowMenuManager::~FlowMenuManager()
{
    *m_alive = false;
}

FlowMenuManager& FlowMenuManager::shared(TKD::UiContext& ctx)
{
    return ctx.single<FlowMenuManager>();
}

// The functions capture this, which holds because the store owns the backend; the list is looked
// up at each call, so a list that appears later is found.
FlowMenuManager::Backend FlowMenuManager::defaultBackend()
{
    Backend b;
    b.configurationFor = [this](int64_t flowId) -> std::optional<QString> {
        auto list = TKD::TkdSubscriptionList::current(m_ctx);
        if (!list) return std::nullopt;
        return list->configurationFor(uint64_t(flowId));
    };
    b.send = [this](int64_t flowId, const QString& configuration, SendDone done) {
        auto request = TKD::Rest::TkdRESTWidgetUpdateConfiguration::create(m_ctx, configuration, uint64_t(flowId));
        // The request keeps itself in the window's registry until it ends.
        request->start([done = std::move(done)](const std::optional<TKD::Rest::TkdRESTError>& error) {
            done(error ? std::optional<TKD::TallikError>(*error) : std::nullopt);
        });
    };
    return b;
}

// A held record wins over the subscription's text, so unsent edits are what the caller gets. Each
// failure below is thrown to the one catch, which logs it and returns none; nothing is stored
// then, so the next call tries to read again.
std::optional<IvrWidget> FlowMenuManager::flowForId(int64_t flowId)
{
    for (const IvrWidget& w : m_flows)
        if (w.widgetId == flowId) return w;
    try {
        std::optional<QString> text = m_backend.configurationFor ? m_backend.configurationFor(flowId) : std::nullopt;
        if (!text) throw std::runtime_error("no subscription list");
        if (text->isEmpty()) throw std::runtime_error("no configuration for " + std::to_string(flowId));
        const Json json = Json::parse(text->toStdString());
        if (!json.is_object()) throw TallikRest::JsonTypeError("the configuration is not an object");
        IvrWidget w{flowId, IvrRootConfig::fromJson(json)};
        // Stored only once parsing has succeeded; the caller gets its own copy, and changes to it
        // reach the store only through holdFlow or updateFlow.
        m_flows.push_back(w);
        return w;
    } catch (const std::exception& e) {
        m_ctx.log.error("FlowMenuManager::flowForId Parsing failed " + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

bool FlowMenuManager::holds(int64_t flowId) const
{
    return std::any_of(m_flows.begin(), m_flows.end(), [&](const IvrWidget& w) { return w.widgetId == flowId; });
}

// Drops the record without sending it: edits that were only held are lost, and the next flowForId
// reads the configuration text anew.
void FlowMenuManager::finalizeFlow(int64_t flowId)
{
    if (!holds(flowId)) return;
    std::erase_if(m_flows, [&](const IvrWidget& w) { return w.widgetId == flowId; });
    m_ctx.log.info("FlowMenuManager::finalize " + QString::number(flowId));
}

std::optional<QString> FlowMenuManager::configurationText(const IvrWidget& flow)
{
    const std::string text = flow.config.toJson().dump();
    // With exceptions turned off, unreadable text gives a discarded value instead of a throw, and
    // the caller gets none.
    const Json back = Json::parse(text, nullptr, false);
    if (back.is_discarded() || !back.is_object()) return std::nullopt;
    return QString::fromStdString(text);
}

void FlowMenuManager::holdFlow(IvrWidget flow)
{
    // The id is read before flow is moved from. Erasing before adding keeps one record per id,
    // which flowForId relies on, as it returns the first match.
    const int64_t id = flow.widgetId;
    std::erase_if(m_flows, [&](const IvrWidget& w) { return w.widgetId == id; });
    m_flows.push_back(std::move(flow));
}

void FlowMenuManager::updateFlow(IvrWidget flow)
{
    // Automatic prompts are brought up to date first, so the record and the sent text both carry
    // them.
    TKL::Ivr::IvrUtils::updateAutoPrompts(m_ctx, flow);
    const int64_t id = flow.widgetId;
    // The record is replaced before the text is checked, so the edit is kept even when there is
    // nothing to send.
    holdFlow(flow);
    const std::optional<QString> text = configurationText(flow);
    if (!text || !m_backend.send) {
        m_ctx.log.error("FlowMenuManager::update " + QString::number(id) + " has no configuration to send");
        return;
    }
    // A local reference lets the completion use the context without capturing this, which may be
    // gone when the answer comes.
    TKD::UiContext& ctx = m_ctx;
    m_backend.send(id, *text, [&ctx, alive = std::weak_ptr<bool>(m_alive)](const std::optional<TKD::TallikError>& e) {
        auto live = alive.lock();
        if (!live || !*live || !e) return;
        Widgets::TallikWarningDialog::showError(ctx, kUpdateFailed, *e);
    });
    m_ctx.log.info("FlowMenuManager::update " + QString::number(id));
}

// Replaces one menu of the given flow and sends the flow whole, other menus included. The flow
// should therefore be the current record, as FlowMenuOption ensures with currentFlow.
void FlowMenuManager::saveMenu(IvrWidget flow, const MenuEntry& menu)
{
    flow.config.removeConfig(menu.first);
    flow.config.putConfig(menu.first, menu.second);
    updateFlow(std::move(flow));
}

// The dialog's action works on the flow and menu copied at the call, not on the store's record at
// the moment of confirming. The second key serves an option moved but not yet saved: opened on 3
// and now on 5, it is passed as option 5 with key 3, and both entries go.
void FlowMenuManager::deleteExtension(const OptionEntry& option, IvrWidget flow, MenuEntry menu,
                                      std::function<void()> done, std::optional<int> key)
{
    const int own = option.first;
    Widgets::TallikConfirmDialog::push(
        m_ctx, {"Delete option", "Are you sure you want to delete this extension?", "Cancel", "Delete",
                [this, own, key, flow = std::move(flow), menu = std::move(menu), done = std::move(done)]() mutable {
                    menu.second.extensions.remove(own);
                    if (key) menu.second.extensions.remove(*key);
                    saveMenu(std::move(flow), menu);
                    if (done) done();
                }});
}

void FlowMenuManager::deleteMenu(IvrWidget flow, const MenuEntry& menu, std::function<void()> done)
{
    Widgets::TallikConfirmDialog::push(m_ctx,
                                       {"Delete menu", "Are you sure you want to delete this menu?", "Cancel", "Delete",
                                        [this, key = menu.first, flow = std::move(flow), done = std::move(done)] {
                                            // References go first and the menu after, both on one
                                            // copy, so a single send carries a flow whose removed
                                            // options and menu disappear together.
                                            IvrWidget next = removeMenuReferences(flow, key);
                                            next.config.removeConfig(key);
                                            updateFlow(std::move(next));
                                            if (done) done();
                                        }});
}

// Works on a clone, so the caller's flow stays as it was. An option that leads to the menu is
// removed whole, not just its redirect: one that plays a message and then goes to menuKey
// disappears along with its message.
IvrWidget FlowMenuManager::removeMenuReferences(const IvrWidget& flow, const QString& menuKey)
{
    IvrWidget next{flow.widgetId, flow.config.clone()};
    for (auto& [id, menu] : next.config.ivrs.entries()) {
        for (const auto& [key, option] : menu.extensions.asIterable()) {
            const bool leads = option.redirectMenuKey == menuKey ||
                               (option.redirectAfterMessage && option.redirectAfterMessage->key == menuKey);
            if (leads) menu.extensions.remove(key);
        }
    }
    return next;
}

IvrConfig FlowMenuManager::newMenu(const QString& name)
{
    // The menu starts without options; its one prompt has no text yet, only the preference for
    // automatic text.
    IvrConfig menu;
    menu.displayName = name;
    IvrPrompt prompt;
    prompt.prefer = "text_auto";
    menu.prompts.put(IvrPrompts::menu, prompt);
    return menu;
}

void FlowMenuManager::addNewMenu(IvrWidget flow, std::function<void()> done)
{
    Widgets::TallikInputDialog::present(
        m_ctx, "Add new menu",
        [this, flow = std::move(flow), done = std::move(done)](const QString& name) mutable {
            // The key is made when the name is submitted and the name is only for display, so two
            // menus may bear the same name without replacing each other.
            flow.config.putConfig(m_ctx.tkd.genUUID(), newMenu(name));
            updateFlow(std::move(flow));
            if (done) done();
        },
        "Add a placeholder for the new menu now.\nYou'll be able to finish its configuration later.", "Add new menu");
}

} // namespace Tallik::CallFlow
