#pragma once
// The call-flow store over an in-memory subscription list (flow id → configuration text) and a
// recording sender whose completions the test delivers; names from small tables.
#include "Profile/ProfileFixture.h"
#include "Tallik/App/TklUtilsImpl.h"
#include "Tallik/CallFlow/FlowMenuManager.h"
#include "Tallik/CallFlow/FlowNames.h"

#include <deque>
#include <map>
#include <vector>

namespace CallFlowSupport {

struct Sent {
    int64_t flowId;
    QString configuration;
    Tallik::CallFlow::FlowMenuManager::SendDone done;

    TallikRest::Json json() const { return TallikRest::Json::parse(configuration.toStdString()); }
};

class CallFlowFixture : public ProfileSupport::ProfileFixture {
protected:
    void SetUp() override
    {
        ProfileFixture::SetUp();
        // The main window's text hook, which fills the menus' automatic prompts.
        Tallik::App::TklUtilsImpl::init(ctx());
        Tallik::CallFlow::FlowMenuManager::Backend backend;
        backend.configurationFor = [this](int64_t id) -> std::optional<QString> {
            if (!haveList) return std::nullopt;
            auto it = configurations.find(id);
            return it == configurations.end() ? QString() : it->second;
        };
        backend.send = [this](int64_t id, const QString& text, Tallik::CallFlow::FlowMenuManager::SendDone done) {
            sent.push_back({id, text, std::move(done)});
        };
        store().setBackend(std::move(backend));
        TKD_FAKE_ON(tkd_genUUID, [this](void*) {
            uuids.push_back("0000-" + std::to_string(uuids.size()));
            return tkd_EString{uuids.back().data(), int32_t(uuids.back().size()), 0};
        });
        names.userName = [this](uint64_t id) { return userNames.count(id) ? userNames[id] : QString(); };
        names.numberName = [this](const QString& n) { return numberNames.count(n) ? numberNames[n] : QString(); };
        names.subscriptionName = [this](uint64_t id) { return flowNames.count(id) ? flowNames[id] : QString(); };
        Tallik::CallFlow::FlowNames::setForWindow(ctx(), names);
    }

    Tallik::CallFlow::FlowMenuManager& store() { return Tallik::CallFlow::FlowMenuManager::shared(ctx()); }

    // A flow with an empty "main" menu (and more menus by key and name), stored as text.
    void addFlow(int64_t id, std::vector<std::pair<QString, QString>> menus = {})
    {
        TKL::Ivr::IvrRootConfig root;
        root.putConfig("main", Tallik::CallFlow::FlowMenuManager::newMenu("Main menu"));
        for (auto& [key, name] : menus) root.putConfig(key, Tallik::CallFlow::FlowMenuManager::newMenu(name));
        configurations[id] = QString::fromStdString(root.toJson().dump());
    }

    // The store's log lines.
    std::vector<std::string> storeLogs(const std::string& level) const
    {
        std::vector<std::string> out;
        for (auto& l : logs(level))
            if (l.rfind("FlowMenuManager", 0) == 0) out.push_back(l);
        return out;
    }

    std::deque<std::string> uuids;
    bool haveList = true;
    std::map<int64_t, QString> configurations;
    std::vector<Sent> sent;
    std::map<uint64_t, QString> userNames, flowNames;
    std::map<QString, QString> numberNames;
    Tallik::CallFlow::FlowNames names;
};

} // namespace CallFlowSupport
