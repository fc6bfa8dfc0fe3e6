/*
 * SetUp brings up the fake call world and then a started context, and TearDown takes them down in
 * reverse. A test that needs a list calls makeList after SetUp. The listeners it installs write
 * one text per event into heard, so a test can compare the order of events across the list and its
 * collections in one vector.
 */
#pragma once
// A main-window context over the fake core with fake call bridges (CallWorld), a call list made
// over the window's queue, and recorders of what the list's and the collections' listeners hear.
#include "Frame/FakeFixture.h"
#include "TKD/ManualScheduler.h"
#include "TKD/TkdCSListImpl.h"
#include "TKD/UiContext.h"
#include "TKDFake/CallBridgeFake.h"

#include <memory>
#include <string>
#include <vector>

class CallBridgeFixture : public FakeFixture {
protected:
    void SetUp() override
    {
        FakeFixture::SetUp();
        // The world exists before the context starts and outlives it in TearDown, so both steps
        // run against the fake bridges.
        world = std::make_unique<TKDFake::CallBridge::CallWorld>();
        ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(),
                                               std::make_unique<TKD::ManualScheduler>());
        ctx->start();
    }
    void TearDown() override
    {
        // The list was made over the context's queue, so it is let go before the context.
        list.reset();
        ctx.reset();
        world.reset();
        FakeFixture::TearDown();
    }

    // The window's list, with recorders on the list and on both collections.
    void makeList()
    {
        list = TKD::TkdCSListImpl::create(*ctx, ctx->channel.queue(), true);
        auto l = std::make_shared<TKD::TkdCSListListener>();
        l->onNewCall = [this](const TKD::TkdCallSessionPtr& c) { heard.push_back("new " + id(c)); };
        l->onCallChanged = [this](const TKD::TkdCallSessionPtr& c) { heard.push_back("changed " + id(c)); };
        // The list's text carries the end reason, as in "ended 11 2"; the collection recorder
        // leaves it out.
        l->onCallEnded = [this](const TKD::TkdCallSessionPtr& c, int32_t r) {
            heard.push_back("ended " + id(c) + " " + std::to_string(r));
        };
        // This event brings an object id, not a session: a call made by make(5, 11) reads
        // "finished 5", while its other texts say 11.
        l->onCallFinished = [this](uint32_t objectId) { heard.push_back("finished " + std::to_string(objectId)); };
        list->addListener(l);
        list->phone().addListener(recorder("phone"));
        // The host lobby has no recorder, so a call that joins it leaves just the list's own "new
        // 11" in heard.
        list->otherDevice().addListener(recorder("other"));
    }
    // The name goes in front of each text, as in "phone added 11", to tell the sources apart. It
    // is captured by value because the callbacks outlive this call.
    std::shared_ptr<TKD::TkdCSCListener> recorder(const std::string& name)
    {
        auto l = std::make_shared<TKD::TkdCSCListener>();
        l->onNewCall = [this, name](const TKD::TkdCallSessionPtr& c) { heard.push_back(name + " added " + id(c)); };
        l->onCallChanged = [this, name](const TKD::TkdCallSessionPtr& c) {
            heard.push_back(name + " changed " + id(c));
        };
        l->onCallEnded = [this, name](const TKD::TkdCallSessionPtr& c, int32_t) {
            heard.push_back(name + " ended " + id(c));
        };
        l->onCallRemoved = [this, name](const TKD::TkdCallSessionPtr& c) {
            heard.push_back(name + " removed " + id(c));
        };
        return l;
    }
    // A null session reads "none", so a listener or a search that yields null can still be
    // compared as text.
    static std::string id(const TKD::TkdCallSessionPtr& c) { return c ? c->sessionId().toStdString() : "none"; }
    static std::vector<std::string> ids(const std::vector<TKD::TkdCallSessionPtr>& calls)
    {
        std::vector<std::string> out;
        for (const auto& c : calls) out.push_back(id(c));
        return out;
    }
    std::vector<std::string> panics() const { return fake().logTexts("panic"); }
    // Gives a handle the text it has in recorded arguments, so the two can be compared.
    static std::string named(const void* handle) { return fake().describe(handle); }

    std::unique_ptr<TKDFake::CallBridge::CallWorld> world;
    std::unique_ptr<TKD::UiContext> ctx;
    std::shared_ptr<TKD::TkdCSListImpl> list;
    std::vector<std::string> heard;
};
