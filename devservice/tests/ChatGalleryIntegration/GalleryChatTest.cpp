// The gallery chat: one message of every kind from both users of a private chat, stored with the
// metadata the client reads, its files real bytes behind public storage links; and the control
// socket's command that fills it.
#include "ChatIntegration/ChatTestSupport.h"
#include "WebApiIntegration/WebApiSupport.h"

#include "DevService/Chat/Control.h"
#include "DevService/Chat/GalleryCommand.h"
#include "DevService/CommandLine.h"
#include "DevService/Control.h"
#include "DevService/Storage/Module.h"

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The order matters: a name's index here is its message's position within one sender's run, and
// the tests below use such positions as plain numbers (3 file, 4 picture, 5 contact, 6 voicemail,
// 8 payment, 11 podcast, 19 giphy). A kind inserted in the middle shifts them.
const char* const kKinds[] = {"text",         "quote",         "forward", "file",        "picture",    "contact",
                              "voicemail",    "poll",          "payment", "invoice",     "nda",        "podcast",
                              "spcRecording", "confRecording", "email",   "meetingInfo", "chatInvite", "smsInvite",
                              "dropBoxSign",  "giphy",         "call"};
// 21 kinds, so a filled chat holds 42 messages, the number the control command reports.
constexpr size_t kPerSender = sizeof kKinds / sizeof kKinds[0];

// One message of the history with its entries unpacked. An entry the message lacks leaves an empty
// string or a null Json.
struct Stored {
    uint64_t stamp = 0, sender = 0;
    std::string text, altText, mentions;
    Json meta, appMeta;
};

Json parsed(const std::string& text)
{
    // Json::parse throws on empty input, so an absent entry becomes null, which the tests check
    // with is_null().
    return text.empty() ? Json() : Json::parse(text);
}

class GalleryChat : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<DevService::Server>(DevService::Server::Options{dir.path});
        DevService::Chat::Settings settings;
        settings.announceDemo = false;
        chat = DevService::Chat::install(*server, settings);
        storage = DevService::Storage::install(*server);
        control = std::make_unique<DevService::Control>(*server);
        DevService::Chat::addGalleryCommand(*control, *chat);
        // The gallery needs a file store for its attachments; without one it throws, as the
        // IsRefused test shows.
        chat->control().setFileStore(DevService::Chat::storageFiles(storage));
        server->start();
        alice = chat->user("alice")->id;
        bob = chat->user("bob")->id;
    }
    // The server stops before anything is released, and it is destroyed last because the control
    // socket, storage and chat were set up on it.
    void TearDown() override
    {
        server->stop();
        control.reset();
        storage.reset();
        chat.reset();
        server.reset();
    }
    std::vector<Stored> stored()
    {
        std::vector<Stored> out;
        for (const auto& m : chat->control().history(DevService::Chat::Module::privateChatId(alice, bob), 500)) {
            const auto es = ChatTest::entries(m.entries, 0);
            // Returns the value of an entry by its number, or an empty string when the message has
            // none, so absent and empty look the same here.
            auto text = [&](uint32_t id) {
                const ChatTest::Entry* e = ChatTest::find(es, id);
                return e ? e->value : std::string();
            };
            // The values follow the field order of Stored: entry 15 is the text, 57 the
            // alternative text, 105 the mentions, 16 the message metadata and 64 the application
            // metadata.
            out.push_back({m.stamp, m.sender, text(15), text(57), text(105), parsed(text(16)), parsed(text(64))});
        }
        return out;
    }
    // The bytes behind a public storage link.
    WebApiTest::Reply download(const std::string& uri)
    {
        const std::string prefix = "https://127.0.0.1:";
        // An EXPECT and not an ASSERT, because the fatal macros can only be used in functions that
        // return void.
        EXPECT_EQ(uri.rfind(prefix, 0), 0u) << uri;
        const size_t slash = uri.find('/', prefix.size());
        const auto port = static_cast<uint16_t>(std::stoi(uri.substr(prefix.size(), slash - prefix.size())));
        return WebApiTest::request(*server, WebApiTest::http::verb::get, uri.substr(slash), {}, {}, port);
    }

    DevServiceTest::TempDir dir;
    std::unique_ptr<DevService::Server> server;
    std::shared_ptr<DevService::Chat::Module> chat;
    std::shared_ptr<DevService::Storage::Module> storage;
    std::unique_ptr<DevService::Control> control;
    uint64_t alice = 0, bob = 0;
};

// The "type" the client reads for a kind, and where (16 message metadata, 64 application metadata).
struct Expected {
    // 0 means that the kind has no metadata type to check.
    uint32_t entry;
    const char* type;
};

// Looks a kind up in a fixed table. An empty type with entry 16, as for "forward", means the
// metadata is an object without a type. A name that is not in the table makes at() throw, so a new
// kind in kKinds needs a row here as well.
Expected expectedOf(const std::string& kind)
{
    static const std::map<std::string, Expected> table = {
        {"text", {0, ""}},
        {"quote", {16, "quote"}},
        {"forward", {16, ""}},
        {"file", {16, "attachment"}},
        {"picture", {16, "attachment"}},
        {"contact", {16, "attachment"}},
        {"voicemail", {64, "voicemail"}},
        {"poll", {64, "poll"}},
        {"payment", {64, "payment_intent"}},
        {"invoice", {64, "ex:invoice"}},
        {"nda", {64, "ex:nda"}},
        {"podcast", {64, "podcast"}},
        {"spcRecording", {16, "SPCRecording"}},
        {"confRecording", {16, "ConfRecording"}},
        {"email", {64, "email"}},
        {"meetingInfo", {64, "meeting-info"}},
        {"chatInvite", {64, "chat-invite"}},
        {"smsInvite", {64, "invite-to-tallik"}},
        {"dropBoxSign", {64, "ex:dropboxsign"}},
        {"giphy", {64, "giphy"}},
        {"call", {16, "MRX"}},
    };
    return table.at(kind);
}

} // namespace

TEST_F(GalleryChat, EveryKindIsStoredWithItsMetadataTypeFromBothSenders)
{
    const std::vector<uint64_t> stamps = chat->control().galleryChat(alice, bob);
    const std::vector<Stored> messages = stored();
    // Both sizes are fatal checks because the code below indexes messages and stamps without
    // testing bounds.
    ASSERT_EQ(messages.size(), 2 * kPerSender);
    ASSERT_EQ(stamps.size(), messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        const Stored& m = messages[i];
        // The first sender's 21 messages come before the second's, so index 29 is kind 29 % 21 =
        // 8, the payment, sent by bob.
        const std::string kind = kKinds[i % kPerSender];
        SCOPED_TRACE(kind + " #" + std::to_string(i));
        EXPECT_EQ(m.stamp, stamps[i]);
        EXPECT_EQ(m.sender, i < kPerSender ? alice : bob);
        const Expected e = expectedOf(kind);
        const Json& carrier = e.entry == 16 ? m.meta : m.appMeta;
        if (e.entry != 0) {
            ASSERT_TRUE(carrier.is_object());
            // The default "" makes a missing type equal to the empty one expected of a forward.
            EXPECT_EQ(carrier.value("type", ""), e.type);
        }
        // Kinds of the application metadata carry no message metadata, and the other way round.
        if (e.entry == 64) {
            EXPECT_TRUE(m.meta.is_null());
        } else if (e.entry == 16) {
            EXPECT_TRUE(m.appMeta.is_null());
        }
    }

    // The text mentions the peer (UTF-8 bytes of "@Bob Demo") and previews its link; the quote
    // and the forward name it.
    const Stored& text = messages[0];
    // Exactly one mention: eight bytes of user id, then four of start and four of length. The
    // copies below take these fields out of the string without relying on its alignment.
    ASSERT_EQ(text.mentions.size(), 16u);
    uint64_t user = 0;
    uint32_t start = 0, length = 0;
    std::memcpy(&user, text.mentions.data(), 8);
    std::memcpy(&start, text.mentions.data() + 8, 4);
    std::memcpy(&length, text.mentions.data() + 12, 4);
    EXPECT_EQ(user, bob);
    // The start and length count bytes, which is also how substr counts.
    EXPECT_EQ(text.text.substr(start, length), "@Bob Demo");
    EXPECT_EQ(text.appMeta["urls"][0]["url"], "https://example.org/gallery");
    const Stored& quote = messages[1];
    EXPECT_EQ(quote.meta["sentTS"], text.stamp);
    // A quote carries the quoted text in its alternative text, while a forward has it as its own
    // text.
    EXPECT_EQ(quote.altText, text.text);
    const Stored& forward = messages[2];
    EXPECT_EQ(forward.meta["forward"]["msg_ts"], text.stamp);
    EXPECT_EQ(forward.text, text.text);
    // A payment tile names its sender as the payer.
    EXPECT_EQ(messages[kPerSender + 8].appMeta["from"], bob);
    // Index 21 + 19 = 40, the giphy of the second sender.
    EXPECT_EQ(messages[kPerSender + 19].appMeta["giphy"]["id"], "tk01");
}

TEST_F(GalleryChat, ItsFilesDownloadFromTheirPublicLinks)
{
    // The users are given in the opposite order to the test above, while stored() still asks for
    // the chat of alice and bob. Both orders must lead to the same private chat.
    chat->control().galleryChat(bob, alice);
    const std::vector<Stored> messages = stored();
    ASSERT_EQ(messages.size(), 2 * kPerSender);
    // Visits the first message of each sender, 0 and 21; m then points at that sender's run, so
    // m[4] is its picture.
    for (size_t i = 0; i < messages.size(); i += kPerSender) {
        const Stored* m = &messages[i];
        SCOPED_TRACE(i);
        // File, picture (and its preview), contact card: bytes of the stated size.
        for (const Stored* a : {m + 3, m + 4, m + 5}) {
            const WebApiTest::Reply r = download(a->meta["publishURI"]);
            ASSERT_EQ(r.status, 200);
            EXPECT_EQ(r.body.size(), a->meta["size"].get<size_t>());
        }
        // The eight bytes that open every PNG file.
        EXPECT_EQ(download(m[4].meta["publishURI"]).body.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
        EXPECT_EQ(download(m[4].meta["preview"]["publishURI"]).status, 200);
        EXPECT_GT(m[4].meta["width"].get<int>(), 0);
        EXPECT_EQ(m[4].meta["width"], m[4].meta["height"]);
        EXPECT_EQ(m[5].meta["name"], "Ann Lee.vcf");
        EXPECT_EQ(download(m[5].meta["publishURI"]).body.rfind("BEGIN:VCARD\r\n", 0), 0u);

        // The voicemail: MPEG frames of 384 bytes each, 24 ms, as long as stated; its transcript.
        const Json& vm = m[6].appMeta["voicemail"];
        const std::string mp3 = download(vm["url"]).body;
        // The duration is in seconds and the division truncates to whole frames: 3 s give 3000 /
        // 24 = 125 frames, or 48000 bytes.
        ASSERT_EQ(mp3.size(), vm["duration"].get<size_t>() * 1000 / 24 * 384);
        for (size_t at = 0; at < mp3.size(); at += 384)
            ASSERT_EQ(mp3.substr(at, 4), std::string("\xFF\xFB\x94\xC0", 4)) << "frame at " << at;
        // The transcript is a file of its own behind a second link.
        EXPECT_NE(download(vm["transcript_url"]).body.find("call me back"), std::string::npos);
        // The podcast's logo is the stored picture.
        EXPECT_EQ(download(m[11].appMeta["logo"]).status, 200);
    }
}

TEST_F(GalleryChat, TheControlCommandFillsTheChatOfTwoUsers)
{
    struct Case {
        const char* line;
        const char* answer;
    };
    // One good command, then an unknown user, the same user twice and a missing user. The good one
    // shows that a user can be named by login or by id.
    const Case cases[] = {
        {"gallery-chat alice 102", "ok 42 gallery messages in the chat of alice and 102"},
        {"gallery-chat alice nobody", "error no user nobody"},
        {"gallery-chat alice alice", "error the gallery needs two users"},
        {"gallery-chat alice", "error usage: gallery-chat <user> <user>"},
    };
    for (const Case& c : cases) EXPECT_EQ(DevService::Control::send(dir.path, c.line), c.answer) << c.line;
    // Still one gallery's worth, so the three refused commands added nothing to this chat.
    EXPECT_EQ(stored().size(), 2 * kPerSender);
}

TEST(GalleryChatWithoutFiles, IsRefused)
{
    DevServiceTest::TempDir dir;
    DevService::Server server(DevService::Server::Options{dir.path});
    DevService::Chat::Settings settings;
    settings.announceDemo = false;
    auto chat = DevService::Chat::install(server, settings);
    server.start();
    // No file store is set here. The empty history afterwards shows that the refusal comes before
    // any message is stored, not halfway through the gallery.
    EXPECT_THROW(chat->control().galleryChat(101, 102), std::logic_error);
    EXPECT_TRUE(chat->control().history(DevService::Chat::Module::privateChatId(101, 102)).empty());
    server.stop();
}

TEST(GalleryChatCommandLine, TakesTwoUsersBeforeTheOptions)
{
    struct Case {
        std::vector<std::string> args;
        std::string first, second, error;
    };
    // In the last case "--port" stands where the second user belongs and must be read as an
    // option, not as a name.
    const Case cases[] = {
        {{"gallery-chat", "alice", "102", "--data-dir", "/d"}, "alice", "102", ""},
        {{"gallery-chat", "alice"}, "", "", "gallery-chat: two users (ids or logins) are needed"},
        {{"gallery-chat", "alice", "--port", "1"}, "", "", "gallery-chat: two users (ids or logins) are needed"},
    };
    for (const Case& c : cases) {
        const auto cl = DevService::CommandLine::parse(c.args, {"/default"});
        EXPECT_EQ(cl.error, c.error) << c.args.size();
        // After an error the other fields are not examined.
        if (!c.error.empty()) continue;
        EXPECT_EQ(cl.command, "gallery-chat");
        EXPECT_EQ(cl.operand, c.first);
        EXPECT_EQ(cl.secondOperand, c.second);
        // The folder given on the command line wins over the default passed to parse().
        EXPECT_EQ(cl.options.dataDir, "/d");
    }
}
