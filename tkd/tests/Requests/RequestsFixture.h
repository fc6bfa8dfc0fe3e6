/*
 * Gives the request tests a clock they set by hand and native replies they fire themselves. The
 * scripted creates return new handles, setLink fills the twin maps under those handles, and the
 * complete and fail helpers look a handle up there and call its link. They pass the reference id
 * the twin holds at that moment, so a request that was given a new id in between is still found.
 */
#pragma once
// A started window context over the fake core whose request twins behave as native ones do: each
// create hands out a fresh handle, setLink keeps the link and takes its index as reference id,
// setRefId/getRefId keep the id. Tests fire the kept callbacks.
#include "Frame/FakeFixture.h"
#include "TKD/UiContext.h"

#include <deque>
#include <map>
#include <memory>
#include <string>

class RequestsFixture : public FakeFixture {
protected:
    // The native side of one request. The id stays -1 until a link is set.
    template <class Link>
    struct Twin {
        Link link{};
        int32_t refId = -1;
    };

    void SetUp() override
    {
        FakeFixture::SetUp();
        ctx = std::make_unique<TKD::UiContext>(1);
        ctx->start();
        // Reads the member at each call, so a test moves time by assigning nowMs.
        TKD_FAKE_ON(tkd_appTime, [this]() -> uint64_t { return nowMs; });
        scriptApi();
        scriptRest();
    }
    void TearDown() override
    {
        // The context runs on the fake core, so it has to go first.
        ctx.reset();
        FakeFixture::TearDown();
    }

    void* newHandle()
    {
        // The address of a new element is the handle. A deque leaves existing elements in place
        // when it grows; a vector would move them and leave old handles dangling.
        handles.push_back(0);
        return &handles.back();
    }
    // A text view of bytes that live as long as the test.
    tkd_EString view(const std::string& text)
    {
        // A deque again, because the view points into the stored string. Short strings keep their
        // bytes inside the object, so moving it would break the view.
        texts.push_back(text);
        return {texts.back().data(), static_cast<int32_t>(texts.back().size()), 0};
    }
    static std::string arg(const void* p) { return TKDFake::describeArg(p); }
    static std::string quoted(const std::string& text) { return "\"" + text + "\""; }
    // Arguments of the latest call of that name. The result is also empty when there was no such
    // call, so tests that expect none use count instead.
    std::vector<std::string> argsOf(const std::string& name) const
    {
        const TKDFake::Call* c = fake().last(name);
        return c ? c->args : std::vector<std::string>{};
    }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    // at() throws for a handle that was never linked, so a test cannot fire a reply on a request
    // that has no link.
    void apiComplete(void* h) { apiTwins.at(h).link.onCompleted(apiTwins.at(h).refId); }
    void apiFail(void* h, tkd_zaz_error* error) { apiTwins.at(h).link.onFailed(apiTwins.at(h).refId, error); }
    void restComplete(void* h) { restTwins.at(h).link.onCompleted(restTwins.at(h).refId); }
    void restFail(void* h, int32_t type, int32_t code, const std::string& description, const std::string& message)
    {
        // The link takes the description before the message.
        restTwins.at(h).link.onFailed(restTwins.at(h).refId, type, code, view(description), view(message));
    }

    std::unique_ptr<TKD::UiContext> ctx;
    uint64_t nowMs = 0;
    std::deque<int> handles;
    std::deque<std::string> texts;
    std::map<void*, Twin<tkd_zaz_api_Link>> apiTwins;
    std::map<void*, Twin<tkd_rest_Link>> restTwins;

private:
    void scriptApi()
    {
        // Accepts whatever arguments a create has, so one lambda serves them all. The explicit
        // void* return type matches the creates.
        auto make = [this](auto...) -> void* { return newHandle(); };
        TKD_FAKE_ON(tkd_zaz_api_gii_create, make);
        TKD_FAKE_ON(tkd_zaz_api_ulr_create, make);
        TKD_FAKE_ON(tkd_zaz_api_wl_create, make);
        TKD_FAKE_ON(tkd_zaz_api_wtu_create, make);
        TKD_FAKE_ON(tkd_zaz_api_wsat_create, make);
        TKD_FAKE_ON(tkd_zaz_api_cca_create, make);
        TKD_FAKE_ON(tkd_zaz_api_ccd_create, make);
        TKD_FAKE_ON(tkd_zaz_api_chn_create, make);
        TKD_FAKE_ON(tkd_zaz_api_mai_create, make);
        TKD_FAKE_ON(tkd_zaz_api_mri_create, make);
        TKD_FAKE_ON(tkd_zaz_api_setLink, [this](void* h, const tkd_zaz_api_Link* link) {
            // Stored by value, so the link can be fired after the caller's own copy is gone.
            apiTwins[h].link = *link;
            apiTwins[h].refId = static_cast<int32_t>(link->index);
        });
        TKD_FAKE_ON(tkd_zaz_api_setRefId, [this](void* h, int32_t id) { apiTwins[h].refId = id; });
        TKD_FAKE_ON(tkd_zaz_api_getRefId, [this](void* h) { return apiTwins[h].refId; });
    }
    void scriptRest()
    {
        auto make = [this](auto...) -> void* { return newHandle(); };
        TKD_FAKE_ON(tkd_rest_gac_create, make);
        TKD_FAKE_ON(tkd_rest_rvc_create, make);
        TKD_FAKE_ON(tkd_rest_vcr_create, make);
        TKD_FAKE_ON(tkd_rest_signup_create, make);
        TKD_FAKE_ON(tkd_rest_cqr_create, make);
        TKD_FAKE_ON(tkd_rest_pqr_create, make);
        TKD_FAKE_ON(tkd_rest_cn_create, make);
        TKD_FAKE_ON(tkd_rest_su_create, make);
        TKD_FAKE_ON(tkd_rest_spu_create, make);
        TKD_FAKE_ON(tkd_rest_spnu_create, make);
        TKD_FAKE_ON(tkd_rest_srr_create, make);
        TKD_FAKE_ON(tkd_rest_wcr_create, make);
        TKD_FAKE_ON(tkd_rest_wuc_create, make);
        TKD_FAKE_ON(tkd_rest_dsrr_create, make);
        TKD_FAKE_ON(tkd_rest_fu_create, make);
        TKD_FAKE_ON(tkd_rest_setLink, [this](void* h, const tkd_rest_Link* link) {
            restTwins[h].link = *link;
            restTwins[h].refId = static_cast<int32_t>(link->refId);
        });
        TKD_FAKE_ON(tkd_rest_setRefId, [this](void* h, int32_t id) { restTwins[h].refId = id; });
        TKD_FAKE_ON(tkd_rest_getRefId, [this](void* h) { return restTwins[h].refId; });
    }
};
