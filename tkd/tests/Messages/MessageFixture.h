/*
 * Lets a test describe a native message as a plain struct and load a real ZazMessage from it.
 * add() moves the struct to the heap and gives out its address as the handle; the callbacks set by
 * script() turn a handle back into the struct with of() and answer from its fields. load() joins
 * the two steps. The strings and runs handed out point into the struct, so the fixture keeps every
 * added message until it is destroyed itself.
 */
#pragma once
// Messages over the fake core: a started context and native messages the test describes (record
// fields, texts, runs, reactions, call record, attachment files); tkd_zaz_msg_info and friends
// answer from them by handle.
#include "TKDFake/Core.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazMessage.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct FakeAtmFile {
    // Not explicit, so a file list can be written with names alone, as in {{"a.png"}, {"b.png"}}.
    FakeAtmFile(std::string name_ = {}) : name(std::move(name_)) {}
    std::string name, url, localPath, previewUrl, previewLocalPath;
    uint64_t size = 0;
    uint32_t width = 0, height = 0, previewWidth = 0, previewHeight = 0;
};

struct FakeMessage {
    // The upper 32 bits are the seconds that the model reports as its time.
    uint64_t ts = (uint64_t(1700000000) << 32) | 1;
    uint64_t party = 0;
    // Handed out as quotedTS; the tests also use it for the other user of a join, leave or history
    // record.
    uint64_t second = 0;
    uint32_t type = 0;
    uint32_t kind = 0;
    uint32_t flags = 0;
    uint32_t errorCode = 0;
    std::string text, meta, appMeta, altText;
    std::vector<tkd_zaz_TextPiece> runs, altRuns;
    // Overrides the run counts handed out (to hand out a bad one).
    std::optional<uint32_t> runCount, reactionCount;
    std::vector<tkd_zaz_MsgEmoji> reactions;
    tkd_zaz_CallMsg call{};
    uint32_t atmStatus = 1;
    std::optional<uint32_t> atmCount; // overrides the file count handed out
    std::vector<FakeAtmFile> files;
    std::vector<std::pair<std::string, std::string>> uploaderPaths; // file, preview
    std::string peerName, userData;

    tkd_zaz_MsgInfo info(bool withRuns) const
    {
        // The view borrows the string's bytes and gives their length without the terminator, so it
        // is valid while this message lives and the string isn't changed.
        auto view = [](const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; };
        tkd_zaz_MsgInfo r{};
        r.ts = ts;
        r.party = party;
        r.quotedTS = second;
        r.type = type;
        r.kind = kind;
        // The record has the number of reactions only; the entries are fetched one by one through
        // tkd_zaz_msg_emoji.
        r.reactions = reactionCount ? *reactionCount : uint32_t(reactions.size());
        r.flags = flags;
        r.text = view(text);
        r.meta = view(meta);
        r.appMeta = view(appMeta);
        r.altText = view(altText);
        // Without runs the pointers stay null and the counts 0 from the value-initialised record,
        // even if runCount is set.
        if (withRuns) {
            r.pieces = runs.empty() ? nullptr : runs.data();
            r.piecesCount = runCount ? *runCount : uint32_t(runs.size());
            r.altPieces = altRuns.empty() ? nullptr : altRuns.data();
            r.altPiecesCount = uint32_t(altRuns.size());
        }
        r.errorCode = errorCode;
        return r;
    }
};

class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows one application object per process and keeps referring to argc and argv, so
        // these are static and the object is shared by later tests and not deleted.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tkd_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        fake().reset();
        ctx = std::make_unique<TKD::UiContext>(1);
        ctx->start();
        script();
    }
    void TearDown() override
    {
        // The context goes first, so native calls made while it shuts down still find the script.
        ctx.reset();
        fake().reset();
    }
    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }

    // A native message: its handle is the FakeMessage's address.
    tkd_zaz_msg* add(FakeMessage m)
    {
        // Each message has its own allocation, so handles given out earlier stay valid as more are
        // added.
        m_msgs.push_back(std::make_unique<FakeMessage>(std::move(m)));
        return TKDFake::Handle{m_msgs.back().get()};
    }
    // Nothing checks the pointer, so it must be a handle that add() returned.
    static FakeMessage& of(void* h) { return *static_cast<FakeMessage*>(h); }

    std::shared_ptr<TKD::Zaz::ZazMessage> load(FakeMessage m, bool withRuns = true)
    {
        auto msg = std::make_shared<TKD::Zaz::ZazMessage>(*ctx, add(std::move(m)));
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(msg->load(withRuns));
        return msg;
    }

    std::vector<std::string> panics() const { return fake().logTexts("panic"); }

    std::unique_ptr<TKD::UiContext> ctx;

private:
    void script()
    {
        TKD_FAKE_ON(tkd_zaz_msg_info, [](void* h, int32_t withRuns) { return of(h).info(withRuns != 0); });
        TKD_FAKE_ON(tkd_zaz_msg_emoji, [](void* h, uint32_t i) {
            const FakeMessage& m = of(h);
            // An index past the list gives a zeroed reaction, so a raised reactionCount can't read
            // outside the vector.
            return i < m.reactions.size() ? m.reactions[i] : tkd_zaz_MsgEmoji{};
        });
        TKD_FAKE_ON(tkd_zaz_msg_parseCallMsg, [](void* h) { return of(h).call; });
        TKD_FAKE_ON(tkd_zaz_msg_peerName, [](void* h) {
            const std::string& s = of(h).peerName;
            return tkd_EString{s.data(), int32_t(s.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_msg_userData, [](void* h) {
            const std::string& s = of(h).userData;
            return tkd_EString{s.data(), int32_t(s.size()), 0};
        });
        // The native attachment view is the message itself.
        TKD_FAKE_ON(tkd_zaz_atm_create, [](void* h) { return h; });
        TKD_FAKE_ON(tkd_zaz_atm_status, [](void* a) { return of(a).atmStatus; });
        TKD_FAKE_ON(tkd_zaz_atm_itemsCount, [](void* a) {
            const FakeMessage& m = of(a);
            return m.atmCount ? *m.atmCount : uint32_t(m.files.size());
        });
        TKD_FAKE_ON(tkd_zaz_atm_item, [](void* a, int32_t i) {
            // at() throws for an index outside the list; a negative one becomes a huge size_t and
            // throws as well.
            const FakeAtmFile& f = of(a).files.at(size_t(i));
            auto view = [](const std::string& s) { return tkd_EString{s.data(), int32_t(s.size()), 0}; };
            tkd_zaz_AtmItem r{};
            r.preview.width = f.previewWidth;
            r.preview.height = f.previewHeight;
            r.preview.url = view(f.previewUrl);
            r.preview.localPath = view(f.previewLocalPath);
            r.size = f.size;
            r.width = f.width;
            r.height = f.height;
            r.value = 77; // a native type code that disagrees with the name
            r.name = view(f.name);
            r.url = view(f.url);
            r.localPath = view(f.localPath);
            return r;
        });
        // The return type is spelled out because the two branches, nullptr and h, must meet in one
        // pointer type. Null says that the message has no uploader.
        TKD_FAKE_ON(tkd_zaz_msg_uad, [](void* h) -> void* { return of(h).uploaderPaths.empty() ? nullptr : h; });
        TKD_FAKE_ON(tkd_zaz_uad_filePath, [](void* u, int32_t i) {
            const auto& p = of(u).uploaderPaths;
            // There may be fewer paths than files; the remaining files get an empty view.
            if (size_t(i) >= p.size()) return tkd_EString{};
            return tkd_EString{p[size_t(i)].first.data(), int32_t(p[size_t(i)].first.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_uad_previewPath, [](void* u, int32_t i) {
            const auto& p = of(u).uploaderPaths;
            if (size_t(i) >= p.size()) return tkd_EString{};
            return tkd_EString{p[size_t(i)].second.data(), int32_t(p[size_t(i)].second.size()), 0};
        });
    }

    std::deque<std::unique_ptr<FakeMessage>> m_msgs;
};
