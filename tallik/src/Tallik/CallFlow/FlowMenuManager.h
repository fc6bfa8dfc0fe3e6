#pragma once
// Tallik::CallFlow::FlowMenuManager: the window's store of the call flows being edited, one record
// per flow id. A flow enters it read from its subscription's configuration text and leaves it when
// its page closes. Readers get copies: editor pages change their copy and hand it back through
// updateFlow (or an operation built on it), which replaces the record and sends the whole
// configuration; a refused send only shows the error: the record keeps the edit, and the next send
// carries it again. The backend (the subscription list and the configuration request by default) is
// replaceable for tests. Thread: the UI thread.
#include "TKD/TallikError.h"
#include "TKL/Ivr/IvrWidget.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TKD {
class UiContext;
}

namespace Tallik::CallFlow {

class FlowMenuManager {
public:
    using MenuEntry = TKL::Ivr::IvrRootConfig::Entry;
    using OptionEntry = TKL::Ivr::IvrExtensions::Entry;
    using SendDone = std::function<void(const std::optional<TKD::TallikError>&)>;

    struct Backend {
        // The configuration text of a flow ("" for an unknown id); none without a subscription list.
        std::function<std::optional<QString>(int64_t flowId)> configurationFor;
        // Replaces the flow's configuration on the service; done is called once, later.
        std::function<void(int64_t flowId, const QString& configuration, SendDone done)> send;
    };

    static constexpr const char* kUpdateFailed = "Failed to apply menu configuration.";

    explicit FlowMenuManager(TKD::UiContext& ctx);
    ~FlowMenuManager();
    static FlowMenuManager& shared(TKD::UiContext& ctx);

    void setBackend(Backend backend) { m_backend = std::move(backend); }

    // A copy of the flow's record, read in on first use; none (logged) when it cannot be read.
    std::optional<TKL::Ivr::IvrWidget> flowForId(int64_t flowId);
    bool holds(int64_t flowId) const;
    void finalizeFlow(int64_t flowId);
    void updateFlow(TKL::Ivr::IvrWidget flow);
    // Makes flow the store's record for its id without sending it: an edit held in memory until a save.
    void holdFlow(TKL::Ivr::IvrWidget flow);
    void saveMenu(TKL::Ivr::IvrWidget flow, const MenuEntry& menu);
    // After "Delete" is confirmed, removes the option (and the entry under key) and updates.
    void deleteExtension(const OptionEntry& option, TKL::Ivr::IvrWidget flow, MenuEntry menu,
                         std::function<void()> done, std::optional<int> key = std::nullopt);
    // After "Delete" is confirmed, removes the menu and the options that lead to it, and updates.
    void deleteMenu(TKL::Ivr::IvrWidget flow, const MenuEntry& menu, std::function<void()> done);
    static TKL::Ivr::IvrWidget removeMenuReferences(const TKL::Ivr::IvrWidget& flow, const QString& menuKey);
    // Asks a name, then adds an empty menu under a new UUID and updates.
    void addNewMenu(TKL::Ivr::IvrWidget flow, std::function<void()> done);
    // The empty menu addNewMenu adds.
    static TKL::Ivr::IvrConfig newMenu(const QString& name);
    // The text sent for a flow: its serialized configuration, checked to read back as one object.
    static std::optional<QString> configurationText(const TKL::Ivr::IvrWidget& flow);

private:
    Backend defaultBackend();

    TKD::UiContext& m_ctx;
    Backend m_backend;
    std::vector<TKL::Ivr::IvrWidget> m_flows;
    // Cleared when the store goes, so late completions do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace Tallik::CallFlow
