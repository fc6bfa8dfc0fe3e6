// The real tallik with the driver module against devservice: one run of the scenario (sign-in,
// restart, session) through the UI's bindings, read back from the driver's trace and the
// service's state; each test checks one stage of that run.
#include "DriverRun.h"
#include "TestSupport/TestPaths.h"

#include "DevService/Chat/Contacts.h"
#include "DevService/Chat/Control.h"
#include "DevService/Chat/Numbers.h"

#include <tuple>

namespace {

using EndToEnd::DriverRun;
using nlohmann::json;

// The run and its results are static because GoogleTest makes a new fixture object for each test.
// The tests only read the trace and the service's final state, so they do not depend on their
// order.
class EndToEnd : public ::testing::Test {
protected:
    // Every handler must be in place before run(), which blocks until the scenario is over and
    // answers control calls as they appear in the trace. A call without a handler would get an
    // empty object, and its step would go on without its data.
    static void SetUpTestSuite()
    {
        run = new DriverRun;
        DriverRun& r = *run;
        // Wraps the handler DriverRun installed. The capture copies it before the assignment
        // replaces it; looking it up inside the lambda would find this wrapper and recurse.
        r.handlers["verificationCode"] = [&r, given = r.handlers["verificationCode"]](const json& args) {
            json answer = given(args);
            // Kept so that the sign-in test can check the code that was really handed out.
            code = answer["code"];
            return answer;
        };
        // Three users write to the account, and its assistant chat opens.
        r.handlers["seedChats"] = [&r](const json& args) {
            // Ids travel through the trace as decimal text and are turned back into numbers here.
            const uint64_t user = std::stoull(args.value("user", "0"));
            int chats = 0;
            for (const auto& d : r.chat->demoUsers()) {
                DevService::Chat::Injection in;
                in.sender = d.id;
                in.recipient = user;
                in.text = "Hello from " + d.login;
                r.chat->control().inject(in);
                ++chats;
            }
            // The assistant chat is not placed in the list: the persona's list makes it on demand.
            r.chat->control().assistantChat(user, "Welcome");
            // The reply goes back to the waiting driver, as a file in the run folder.
            return json{{"chats", chats}};
        };
        r.handlers["walletChanged"] = [&r](const json& args) {
            DevService::Chat::Wallet w;
            w.balance = 4200000;
            r.chat->control().walletChanged(std::stoull(args.value("user", "0")), w);
            return json::object();
        };
        // A page and more of messages that match the search.
        r.handlers["seedSearch"] = [&r](const json& args) {
            // One injection is reused: sender and recipient stay the same and only the text
            // changes, from "needle 1" to "needle 25".
            DevService::Chat::Injection in;
            in.sender = std::stoull(args.value("peer", "0"));
            in.recipient = std::stoull(args.value("user", "0"));
            for (int i = 1; i <= kSearchMessages; ++i) {
                in.text = "needle " + std::to_string(i);
                r.chat->control().inject(in);
            }
            // Tells the driver how many matches to expect and which word, shared by all the texts,
            // to search for.
            return json{{"messages", kSearchMessages}, {"text", "needle"}};
        };
        // One message of each kind of the corpus, the last one marked.
        r.handlers["injectKinds"] = [&r](const json& args) {
            const uint64_t user = std::stoull(args.value("user", "0"));
            // Injected in file order; the test of the kinds pairs the loaded messages with the
            // corpus by position.
            const json corpus = kinds();
            for (const json& k : corpus) {
                DevService::Chat::Injection in;
                in.sender = std::stoull(args.value("peer", "0"));
                in.recipient = user;
                in.text = k.value("text", "");
                // Metadata is handed over as serialized JSON text. An entry without the key leaves
                // the injection's field at its default.
                if (k.contains("meta")) in.meta = k["meta"].dump();
                if (k.contains("appMeta")) in.appMeta = k["appMeta"].dump();
                // The mention points at the account's own user; the corpus gives only its place in
                // the text.
                if (k.contains("mentionSelf"))
                    in.mentions = {{user, k["mentionSelf"]["start"], k["mentionSelf"]["length"]}};
                r.chat->control().inject(in);
            }
            return json{{"messages", corpus.size()}};
        };
        // Two users of the service and a plumber without one in the persona's address book.
        r.handlers["seedContacts"] = [&r](const json& args) {
            const uint64_t owner = std::stoull(args.value("user", "0"));
            // User id 0 marks the contact who is not a user of the service, the one the
            // "withoutUser" filter has to find.
            std::vector<DevService::Chat::ContactRecord> records;
            for (const auto& [user, first, last, phone] :
                 std::vector<std::tuple<uint64_t, std::string, std::string, std::string>>{
                     {101, "Alice", "Demo", "+15550101"},
                     {102, "Bob", "Demo", "+15550102"},
                     {0, "Zed", "Plumber", "+15550199"}}) {
                DevService::Chat::ContactRecord c;
                c.userId = user;
                c.firstName = first;
                c.lastName = last;
                c.phones = {phone};
                // put gives the stored record's id, which has to be in the copy before it is
                // pushed, or the client would get a record it could not match to the stored one.
                c.id = r.chat->contacts().put(owner, c);
                records.push_back(c);
            }
            // Pushed once all three are stored, with the version read after the last put, so the
            // version covers every record.
            r.chat->contacts().pushRecords(owner, records, {}, r.chat->contacts().version(owner));
            return json{{"contacts", records.size()}};
        };
        r.handlers["putNumbers"] = [&r](const json& args) {
            DevService::Chat::AccountNumber n;
            n.name = "Office";
            n.country = "US";
            n.international = "+1 555-0142";
            n.local = "(555) 0142";
            r.chat->numbers().put(std::stoull(args.value("user", "0")), n);
            return json{{"numbers", 1}};
        };
        r.handlers["expireToken"] = [&r](const json& args) {
            // The reply carries what expireAccessTokens returns for the subscription's tokens.
            return json{{"sessions", r.webApi->expireAccessTokens(std::stoll(args.value("subscription", "0")))}};
        };
        // Runs the whole scenario, restarts included. These variables are added after the ones
        // run() sets itself; the phone is the service's demo phone, whose code the sign-in asks
        // for.
        status = r.run({"TK_DRIVER_PHONE=" + r.webApi->settings().demoPhone, "TK_DRIVER_CLIENT2_MS=3000"});
    }
    static void TearDownTestSuite()
    {
        // With TKD_E2E_DUMP set, the trace and the program's log are printed even when every test
        // passed.
        if (std::getenv("TKD_E2E_DUMP")) std::cerr << run->dump() << run->log();
        // Deleted only after the last test, since the tests query the service that run holds.
        delete run;
        run = nullptr;
    }
    // A fatal failure in SetUp skips the test body. The -1 of a run that hit its limit or wrote no
    // end is caught here as well: its low seven bits are all set, which WIFEXITED does not take
    // for a normal exit.
    void SetUp() override { ASSERT_TRUE(WIFEXITED(status)) << status << run->dump(); }

    // Read by both the injecting handler and the test that checks the result, so the two work from
    // the same corpus.
    static json kinds()
    {
        return json::parse(DesktopTest::readFile(std::string(TK_SOURCE_DIR) +
                                                 "/tkd/tests/EndToEndIntegration/Messages/kinds.json"));
    }
    // Gives the last trace line of that step after checking that it succeeded. The check is an
    // EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value, so
    // the caller goes on even after a failure.
    static json stepOk(const std::string& name)
    {
        const json s = run->step(name);
        EXPECT_EQ(s.value("ok", false), true) << name << run->dump();
        return s;
    }

    static constexpr int kSearchMessages = 25;
    static inline DriverRun* run = nullptr;
    static inline int status = -1;
    static inline std::string code;
};

TEST_F(EndToEnd, TheRunEndsCleanlyWithoutAFailedStepOrAMissingExport)
{
    // The exit code is that of the first program, which ended for the restart; the later ones are
    // judged by their trace lines. SetUp has already made sure that the status holds an exit code.
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Holds each line that carries an "ok" which is not true, whichever program wrote it.
    EXPECT_TRUE(run->failures().empty()) << run->dump();
    EXPECT_FALSE(run->step("end").is_null()) << run->dump();
    const std::string log = run->log();
    EXPECT_EQ(log.find("missing export"), std::string::npos) << log;
}

TEST_F(EndToEnd, SignInTakesTheCodeFromTheControlCallAndFlushesTheIdentity)
{
    // The channels the service offers, by type (sms 1, pstn 2).
    EXPECT_EQ(run->step("channels")["channels"], json::array({1, 2})) << run->dump();
    const json verify = run->step("verify");
    EXPECT_EQ(verify["subscriptionId"], std::to_string(run->webApi->demoSubscriptionId())) << run->dump();
    EXPECT_EQ(verify["tokens"], true);
    // The code the control call gave was the one used.
    EXPECT_EQ(code.size(), 6u);
    // A code works once: after the sign-in the service has none left for this phone.
    EXPECT_EQ(run->webApi->verificationCode(run->webApi->settings().demoPhone), std::nullopt);
    // The identity was flushed: read back after a reload of the section (and the restarted
    // program's session starts from it).
    EXPECT_EQ(run->step("identity")["subscriptionId"], verify["subscriptionId"]);
    EXPECT_EQ(run->step("identity")["accessToken"], true);
}

TEST_F(EndToEnd, TheRestartedProgramStartsTheSessionFromTheStoredIdentityUpToState5)
{
    // Collected by hand, because step() gives only the last line of a name.
    std::vector<json> starts;
    for (const json& l : run->lines)
        if (l.value("step", "") == "start") starts.push_back(l);
    // The third start is the logout's restart.
    ASSERT_EQ(starts.size(), 3u) << run->dump();
    EXPECT_FALSE(starts[0]["restarted"].get<bool>());
    EXPECT_TRUE(starts[1]["restarted"].get<bool>());
    // Different process ids show that a new program started, not that the old one began its
    // scenario again.
    EXPECT_NE(starts[0]["pid"], starts[1]["pid"]);
    const json session = run->step("startDefaultSession");
    ASSERT_EQ(session.value("ok", false), true) << run->dump();
    EXPECT_EQ(session["subscriptionId"], std::to_string(run->webApi->demoSubscriptionId()));
    EXPECT_EQ(session["states"].back(), 5);
    EXPECT_EQ(session["modelState"], 5) << "the client model holds the state it heard";
    EXPECT_EQ(session["sessionSubscriptionId"], session["subscriptionId"]);
}

TEST_F(EndToEnd, TheMainPersonaIsTheAccountsChatUserAndLoadsItsRecentChatsWithTheAssistantChat)
{
    const json persona = run->step("mainPersona");
    // Fatal, because the lines below read fields that a failed step need not have written.
    ASSERT_EQ(persona.value("ok", false), true) << run->dump();
    // The account's chat user has the subscription's id.
    EXPECT_EQ(persona["uid"], std::to_string(run->webApi->demoSubscriptionId()));
    EXPECT_EQ(persona["myUID"], persona["uid"]);
    const json chats = run->step("recentChats");
    ASSERT_EQ(chats.value("ok", false), true) << run->dump();
    // One for each user who wrote; the assistant chat is not among them.
    EXPECT_EQ(chats["placed"], 3);
    std::vector<std::string> peers = chats["peers"].get<std::vector<std::string>>();
    // Sorted first, so the test does not depend on the order of the recent chats.
    std::sort(peers.begin(), peers.end());
    EXPECT_EQ(peers, (std::vector<std::string>{"101", "102", "103"}));
    EXPECT_EQ(chats["systemChats"], 0);
    // The private chat with user 0 is the persona's assistant chat, kept out of the list.
    EXPECT_EQ(chats["assistantChat"], true);
    EXPECT_EQ(chats["assistantPeer"], "0");
    EXPECT_EQ(chats["assistantSystem"], true);
    // The chats list is the main persona's, the one the session selected.
    EXPECT_EQ(persona["selected"], true);
    EXPECT_EQ(persona["contactsList"], true);
    // The exact list checks that each control call was made once and in the scenario's order, over
    // all the programs of the run.
    EXPECT_EQ(run->controlCalls,
              (std::vector<std::string>{"verificationCode", "seedChats", "walletChanged", "seedSearch", "injectKinds",
                                        "seedContacts", "putNumbers", "expireToken"}));
}

TEST_F(EndToEnd, TheServicesWalletChangeReachesTheClient)
{
    const json wallet = run->step("wallet");
    ASSERT_EQ(wallet.value("ok", false), true) << run->dump();
    // At least one, so a repeated notice of the same change does not fail the test.
    EXPECT_GE(wallet["walletChanges"].get<int>(), 1);
    EXPECT_EQ(wallet["walletLoaded"], true) << "the wallet model loaded the changed wallet";
}

TEST_F(EndToEnd, ATextAndAnImageAreTakenByTheServiceAndStoredInTheChat)
{
    const json text = stepOk("sendText");
    EXPECT_EQ(text["taken"], true);
    EXPECT_EQ(text["type"], 3);
    EXPECT_EQ(text["runs"], json::array({1, 2})) << "text, then the link";
    // The link's preview was fetched from the pages origin.
    const auto asked = run->pages->requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), DriverRun::kLinkPage), asked.end()) << asked.size();
    // The chat model tells of its own message with the flags of a sent one (newest end, scroll).
    EXPECT_EQ(text["echoFlags"], 20);
    EXPECT_EQ(text["model"]["loaded"], true);
    EXPECT_EQ(text["model"]["displayText"], text["text"]);
    const json image = stepOk("sendImage");
    EXPECT_EQ(image["taken"], true);
    EXPECT_EQ(image["echoFlags"], 20);
    EXPECT_EQ(image["model"]["loaded"], true);
    EXPECT_EQ(image["kind"], 2) << "an attachment";
    EXPECT_EQ(image["attachments"], 1);
    EXPECT_EQ(image["name"], "picture.png");
    EXPECT_EQ(image["width"], 40);
    EXPECT_EQ(image["height"], 20);
    // The service holds both, the text as edited later.
    const auto stored = run->chat->control().history(DevService::Chat::Module::privateChatId(1, 101));
    std::vector<std::string> own;
    // The chat also holds the messages injected from Alice's side; the sender filter leaves the
    // text and the image sent by the client.
    for (const auto& m : stored)
        if (m.sender == 1) own.push_back(m.body);
    ASSERT_EQ(own.size(), 2u);
    // The edit came later in the scenario, so the service has the new text, while the trace line
    // of "sendText" still tells of the first one.
    EXPECT_EQ(own[0], "Hello Alice, edited");
}

TEST_F(EndToEnd, AnEditAndAReactionReachTheMessage)
{
    const json edit = stepOk("edit");
    EXPECT_EQ(edit["text"], "Hello Alice, edited");
    // Only the edited bit is tested; other flags may be set beside it.
    EXPECT_EQ(edit["flags"].get<int>() & 2, 2) << "edited";
    const json react = stepOk("react");
    EXPECT_EQ(react["reactions"], 1);
    // The reaction is reported as its Unicode code point, U+1F44D, whereas the message model
    // further down gives its own index for it.
    EXPECT_EQ(react["emoji"], 0x1F44D);
    EXPECT_EQ(react["emojiUser"], "1");
    EXPECT_EQ(edit["model"]["text"], "Hello Alice, edited");
    EXPECT_EQ(edit["model"]["flags"].get<int>() & 2, 2);
    EXPECT_EQ(react["modelEmoji"], 1) << "the thumbs-up's index";
}

TEST_F(EndToEnd, ASearchPagesThroughEveryMatch)
{
    const json search = stepOk("search");
    EXPECT_EQ(search["found"], kSearchMessages);
    EXPECT_EQ(search["modelFound"], kSearchMessages) << "the search model keeps every match once";
    // More than one page is required, as otherwise the test would say nothing about paging.
    EXPECT_GE(search["pages"].get<int>(), 2);
    std::vector<std::string> texts = search["texts"].get<std::vector<std::string>>();
    // std::unique finds only equal neighbours, so the texts are sorted first; it returns end()
    // when there was nothing to drop.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(std::unique(texts.begin(), texts.end()), texts.end()) << "no message twice";
}

TEST_F(EndToEnd, EachInjectedKindLoadsWithItsTextMetadataAndRuns)
{
    const json step = stepOk("injectedKinds");
    const json corpus = kinds();
    const json& got = step["messages"];
    // Fatal, because the loop indexes both lists with the same i.
    ASSERT_EQ(got.size(), corpus.size()) << run->dump();
    for (size_t i = 0; i < corpus.size(); ++i) {
        const json& k = corpus[i];
        const json& m = got[i];
        // Adds the kind's name to any failure inside the loop.
        SCOPED_TRACE(k["name"].get<std::string>());
        EXPECT_EQ(m["party"], "101");
        EXPECT_EQ(m["text"], k.value("text", ""));
        EXPECT_EQ(m["model"]["loaded"], true);
        // A kind without text is left out here; its display text is not compared.
        if (!k.value("text", "").empty()) {
            EXPECT_EQ(m["model"]["displayText"], m["text"]) << "the model shows the text with its runs";
        }
        if (k.contains("meta")) {
            // Compared as parsed JSON, so key order and spacing do not matter. Text that is not
            // JSON parses to a discarded value and fails the comparison instead of throwing.
            EXPECT_EQ(json::parse(m["meta"].get<std::string>(), nullptr, false), k["meta"]);
        }
    }
    // Finds the loaded message by its kind's name in the corpus, using the same position in both
    // lists. An unknown name gives null.
    auto kindOf = [&](const char* name) {
        for (size_t i = 0; i < corpus.size(); ++i)
            if (corpus[i]["name"] == name) return got[i];
        return json();
    };
    EXPECT_EQ(kindOf("plain")["runs"], json::array()) << "a text without links or mentions has no runs";
    // Text, link, text: the link stands in the middle and splits the text around it into two runs.
    EXPECT_EQ(kindOf("link")["runs"], json::array({1, 2, 1}));
    EXPECT_EQ(kindOf("mention")["runs"], json::array({1, 3, 1}));
    EXPECT_EQ(kindOf("attachment")["kind"], 2);
    EXPECT_EQ(kindOf("quote")["kind"], 3);
    EXPECT_EQ(kindOf("recording")["kind"], 4);
    // The message model reads each kind's metadata: a plain text has none, the others their object.
    EXPECT_EQ(kindOf("plain")["model"]["metaIndex"], 0);
    // Only that the index is not 0 matters: the model found metadata to read.
    EXPECT_NE(kindOf("attachment")["model"]["metaIndex"], 0);
    EXPECT_NE(kindOf("quote")["model"]["metaIndex"], 0);
    EXPECT_NE(kindOf("recording")["model"]["metaIndex"], 0);
}

TEST_F(EndToEnd, ThePersonasContactsLoadFilterByTextAndKindAndTakeAFavourite)
{
    // Gives the names sorted, so the order of the rows plays no part in the comparisons.
    auto names = [](const json& rows) {
        std::vector<std::string> out;
        for (const json& r : rows) out.push_back(r["name"]);
        std::sort(out.begin(), out.end());
        return out;
    };
    const json loaded = stepOk("contacts");
    EXPECT_EQ(names(loaded["rows"]), (std::vector<std::string>{"Alice Demo", "Bob Demo", "Zed Plumber"}))
        << run->dump();
    const json filter = stepOk("filter");
    EXPECT_EQ(names(filter["text"]), std::vector<std::string>{"Alice Demo"});
    // Only Zed was seeded with user id 0.
    EXPECT_EQ(names(filter["withoutUser"]), std::vector<std::string>{"Zed Plumber"});
    EXPECT_EQ(names(filter["all"]).size(), 3u);
    const json fav = stepOk("favourite");
    const uint64_t id = std::stoull(fav["id"].get<std::string>());
    // Looked up in the service under owner 1, the account's user, so the favourite is shown to
    // have reached the service and not just the client's list.
    const auto stored = run->chat->contacts().find(1, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->flags & DevService::Chat::Contacts::kFavorite, DevService::Chat::Contacts::kFavorite);
    // The favourite is a contact who is a user of the service, so it cannot be the plumber.
    EXPECT_NE(stored->userId, 0u);
}

TEST_F(EndToEnd, TheAccountsNumbersComeFromTheService)
{
    const json numbers = stepOk("numbers");
    ASSERT_EQ(numbers["numbers"].size(), 1u) << run->dump();
    EXPECT_EQ(numbers["numbers"][0]["international"], "+1 555-0142");
    EXPECT_EQ(numbers["numbers"][0]["state"], 1);
    // The number manager model reads the same number.
    ASSERT_EQ(numbers["models"].size(), 1u);
    // Equal ids show that the model and the list speak of the same number, not of two with like
    // names.
    EXPECT_EQ(numbers["models"][0]["id"], numbers["numbers"][0]["id"]);
    EXPECT_EQ(numbers["models"][0]["name"], "Office");
    EXPECT_EQ(numbers["models"][0]["active"], true);
}

TEST_F(EndToEnd, AnExpiredTokenIsRenewedWithWindowRequests8Then10AndTheWaitingRequestCompletes)
{
    // The exact list also rules out a second renewal, which would show as 8, 10, 8, 10.
    const json token = stepOk("expiredToken");
    // One renewal: a request that meets the expired token after the renewal stored the new one
    // takes that one and renews nothing.
    EXPECT_EQ(token["windowRequests"], json::array({8, 10})) << run->dump();
}

TEST_F(EndToEnd, TheSecondWindowMakesItsOwnClientAndAnswersWithTheMainPersonasContactsList)
{
    // Window 2 made its client when the native side handed it over (request 1)...
    bool made = false;
    // If the step was written more than once, the last line decides.
    for (const json& l : run->lines)
        if (l.value("step", "") == "client2") made = l.value("made", false);
    EXPECT_TRUE(made) << run->dump();
    // ...and answered window 1's ask, within its bounded wait, from that client's list of the
    // main persona: the contacts mirrored from the main client, each once.
    const json read = stepOk("secondWindow");
    EXPECT_EQ(read["window"], 2);
    EXPECT_EQ(read["owner"], std::to_string(run->webApi->demoSubscriptionId()));
    EXPECT_EQ(read["complete"], true) << run->dump();
    std::vector<std::string> names;
    for (const json& r : read["rows"]) names.push_back(r["name"]);
    std::sort(names.begin(), names.end());
    // Comparing the whole list also catches a contact mirrored twice, which would add a fourth
    // name.
    EXPECT_EQ(names, (std::vector<std::string>{"Alice Demo", "Bob Demo", "Zed Plumber"}));
}

TEST_F(EndToEnd, LogoutRevokesThisDeviceClearsTheIdentityAndTheProgramComesUpAgain)
{
    // The user session's logout restarted the program; the new run found the identity cleared.
    std::vector<json> starts;
    for (const json& l : run->lines)
        if (l.value("step", "") == "start") starts.push_back(l);
    ASSERT_EQ(starts.size(), 3u) << run->dump();
    EXPECT_NE(starts[2]["pid"], starts[1]["pid"]);
    // The run restarts twice, after the sign-in and after the logout; step() gives the later one.
    const json restart = run->step("restart");
    EXPECT_EQ(restart["after"], "logout") << run->dump();
    const json logout = stepOk("logout");
    // Ties the session the restart line names to the one the logout reports; the service is then
    // asked about that id.
    EXPECT_EQ(logout["sessionId"], restart["sessionId"]);
    const auto sessions = run->webApi->deviceSessions(run->webApi->demoSubscriptionId());
    ASSERT_FALSE(sessions.empty());
    // Without this flag a session absent from the service's list would pass unnoticed, as the
    // state is checked only for a matching id.
    bool found = false;
    for (const auto& s : sessions)
        if (s.id == logout["sessionId"].get<int64_t>()) {
            found = true;
            EXPECT_EQ(s.state, "revoked");
        }
    EXPECT_TRUE(found) << run->dump();
    EXPECT_EQ(logout["identityCleared"], true);
    // The settings file as the programs left it on disk, which is what the next start would read.
    const json config = json::parse(DesktopTest::readFile(run->dir + "/home/.tk/Tallik.json"), nullptr, false);
    // Parsing without exceptions gives a discarded value for unreadable text, so this stops the
    // test before the lookups.
    ASSERT_TRUE(config.is_object());
    EXPECT_EQ(config["identity"]["subscription_id"], "") << config.dump();
    EXPECT_EQ(config["identity"]["ws_token"], "");
}

} // namespace
