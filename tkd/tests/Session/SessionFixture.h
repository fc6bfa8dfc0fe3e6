#pragma once
// A UI context on a manual clock over the fake core, with the configuration made and the identity
// section kept in a map (the setters store, the getters answer), and helpers for fake handles.
#include "../Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/UiContext.h"

#include <map>
#include <memory>
#include <string>

class SessionFixture : public FakeFixture {
public:
    static tkd_EString view(const std::string& s) { return tkd_EString{s.data(), static_cast<int32_t>(s.size()), 0}; }

protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        auto clock = std::make_unique<TKD::ManualScheduler>();
        scheduler = clock.get();
        TKD_FAKE_ON(tkd_appTime, [this]() -> uint64_t { return scheduler->now(); });
        TKD_FAKE_ON(tkd_cfg_create, [this](void*, const tkd_cfg_Link* link) -> void* {
            if (link) cfgLink = *link;
            return &cfgObject;
        });
        keepIdentity();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(clock));
        ctx->start();
        TKD::TkdAppConfig::of(*ctx).init();
    }
    void TearDown() override
    {
        ctx.reset();
        FakeFixture::TearDown();
    }

    // The identity's texts live in stored; a setter overwrites, a getter answers a view of it.
    void keepIdentity()
    {
        text<decltype(&::tkd_cfg_identity_getSubscriptionId), decltype(&::tkd_cfg_identity_setSubscriptionId)>(
            "tkd_cfg_identity_getSubscriptionId", "tkd_cfg_identity_setSubscriptionId", "subscriptionId");
        text<decltype(&::tkd_cfg_identity_getWSToken), decltype(&::tkd_cfg_identity_setWSToken)>(
            "tkd_cfg_identity_getWSToken", "tkd_cfg_identity_setWSToken", "wsToken");
        text<decltype(&::tkd_cfg_identity_getSelectedPersona), decltype(&::tkd_cfg_identity_setSelectedPersona)>(
            "tkd_cfg_identity_getSelectedPersona", "tkd_cfg_identity_setSelectedPersona", "selectedPersona");
        text<decltype(&::tkd_cfg_identity_getSelectedNumber), decltype(&::tkd_cfg_identity_setSelectedNumber)>(
            "tkd_cfg_identity_getSelectedNumber", "tkd_cfg_identity_setSelectedNumber", "selectedNumber");
        fake().on<decltype(&::tkd_cfg_identity_getDeviceId)>("tkd_cfg_identity_getDeviceId",
                                                             [this](void*) { return view(stored["deviceId"]); });
    }

    // The UTF-8 text behind a native string handle of the fake.
    std::string textOf(void* handle) const
    {
        const std::string* s = TKDFake::Core::instance().text(handle);
        return s ? *s : std::string();
    }

    // The names of the calls made since index from, in order, that start with prefix.
    std::vector<std::string> callsSince(size_t from, const std::string& prefix) const
    {
        std::vector<std::string> out;
        const auto& calls = TKDFake::Core::instance().calls();
        for (size_t i = from; i < calls.size(); ++i)
            if (calls[i].name.rfind(prefix, 0) == 0) out.push_back(calls[i].name);
        return out;
    }
    size_t mark() const { return TKDFake::Core::instance().calls().size(); }

    std::map<std::string, std::string> stored;
    int cfgObject = 0;
    tkd_cfg_Link cfgLink{};
    TKD::ManualScheduler* scheduler = nullptr;
    std::unique_ptr<TKD::UiContext> ctx;

private:
    template <class Get, class Set>
    void text(const char* getter, const char* setter, std::string key)
    {
        fake().on<Get>(getter, [this, key](void*) { return view(stored[key]); });
        fake().on<Set>(setter, [this, key](void*, void* str) { stored[key] = textOf(str); });
    }
};
