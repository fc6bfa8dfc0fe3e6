// One context over the fake core with every hook table wired by UiContext::start: the client's
// personas hold the real list models, and chats, meetings, wallet loads, sign-in results and the
// web-API token reach the session's models.
#include "../Session/FakeAccount.h"
#include "TKD/Rest/TkdIdentityWriter.h"
#include "TKD/TkdAppConfig.h"
#include "TKD/TkdAppConfigIdentity.h"
#include "TKD/TkdDeviceSessionList.h"
#include "TKD/TkdMainRequests.h"
#include "TKD/TkdNotificationCenter.h"
#include "TKD/TkdSubscriptionList.h"
#include "TKD/TkdUserSession.h"
#include "TKD/TkdWallet.h"
#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazChatsList.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"
#include "TKD/Zaz/ZazMeetingsManager.h"
#include "TKD/Zaz/ZazPersona.h"
#include "TKD/Zaz/ZazPhoneHistory.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"
#include "TKD/Zaz/ZazSendMsgTask.h"
#include "TKD/Zaz/ZazState.h"
#include "TKD/Zaz/ZazUsersList.h"
#include "TKDFake/MeetingsFake.h"
#include "TallikRest/AccessToken.h"
#include "TallikRest/RestApi.h"
#include "TallikRest/RestWiring.h"
#include "TallikRest/ServerRequest.h"

#include <algorithm>
#include <map>

using TKD::TkdNotificationCenter;
using TKD::TkdUserSession;
using TKD::TkdWallet;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazClient;
using TKD::Zaz::ZazPersona;
using TKD::Zaz::ZazState;

namespace {

// The native lists of one persona: their handles are these fields' addresses.
struct NativeLists {
    // The values are never used, only the addresses. Five separate fields give each list its own
    // handle, so a model built over the wrong list shows up in a comparison.
    int users = 0, contacts = 0, chats = 0, history = 0, meetings = 0;
};

} // namespace

class Wiring : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        account.add(100, {"+15550001"});
        account.add(200, {"+15550002"});
        account.script();
        listsOf<decltype(&::tkd_zaz_per_usersList)>("tkd_zaz_per_usersList", &NativeLists::users);
        listsOf<decltype(&::tkd_zaz_per_contacts)>("tkd_zaz_per_contacts", &NativeLists::contacts);
        listsOf<decltype(&::tkd_zaz_per_chatsList)>("tkd_zaz_per_chatsList", &NativeLists::chats);
        listsOf<decltype(&::tkd_zaz_per_phoneHistory)>("tkd_zaz_per_phoneHistory", &NativeLists::history);
        listsOf<decltype(&::tkd_zaz_per_meetings)>("tkd_zaz_per_meetings", &NativeLists::meetings);
        TKD_FAKE_ON(tkd_zaz_cli_pnm, [this](void*) -> void* { return &pnm; });
        // The link is copied, so a test can call its callbacks later. A null link is ignored and
        // leaves the last copy in place.
        TKD_FAKE_ON(tkd_zaz_mm_setLink, [this](void* m, const tkd_zaz_mm_Link* l) {
            if (l) meetingLinks[m] = *l;
        });
        // A chat that did not go through chatOf() has no entry here, so operator[] adds one and
        // the owner reads as 0.
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [this](void* c) -> uint64_t { return chatOwner[c]; });
        // The native lists keep the reference id of their link, as the core does.
        TKD_FAKE_ON(tkd_zaz_ul_setLink, [this](void* l, const tkd_zaz_UsersListLink* k) { refIds[l] = k->refId; });
        TKD_FAKE_ON(tkd_zaz_cnl_setLink, [this](void* l, const tkd_zaz_ContactsListLink* k) { refIds[l] = k->refId; });
        // A list that was never given a link answers -1, which keeps it apart from a list whose
        // link carries reference id 0.
        TKD_FAKE_ON(tkd_zaz_ul_refId, [this](void* l) { return refIds.count(l) ? refIds[l] : -1; });
        TKD_FAKE_ON(tkd_zaz_cnl_refId, [this](void* l) { return refIds.count(l) ? refIds[l] : -1; });
    }

    // Starts the session from the stored identity; the client reports its second persona.
    TkdUserSession& startSession()
    {
        // The identity has to be stored before the session starts, because the default session is
        // started from it. The persona report comes last, since it goes through the callbacks that
        // the client registers during the start.
        stored["subscriptionId"] = "77";
        stored["wsToken"] = "tok";
        TkdUserSession::startDefaultSession(*ctx);
        account.clientLink.callbacks.onPersonaAdded(0, 200);
        return *TkdUserSession::current(*ctx);
    }
    // Valid only after startSession(): the client pointer is dereferenced without a check.
    ZazClient& client() { return *ZazState::of(*ctx).client(); }
    std::shared_ptr<ZazPersona> persona(uint64_t uid) { return client().findPersona(uid); }
    NativeLists& native(uint64_t uid)
    {
        // The loop must take each persona by reference, because its address is the key under which
        // the list hooks file the lists. A copy would have another address and yield a fresh,
        // unrelated entry.
        for (auto& p : account.personas)
            if (p.uid == uid) return lists[&p];
        throw std::logic_error("no persona");
    }
    // A chat model over a native chat of persona owner.
    std::shared_ptr<ZazChat> chatOf(int& handle, uint64_t owner)
    {
        // The owner is recorded before the model is made, so a model that asks for its owner while
        // being built already gets the right one. The address of the caller's int is the native
        // handle, so that int must stay alive as long as the model may use it.
        chatOwner[&handle] = owner;
        return ZazChat::byImpl(*ctx, TKDFake::Handle{&handle});
    }

    FakeAccount account{fake()};
    // Keyed by the persona's native address. A std::map keeps its elements in place when others
    // are added, so the field addresses handed out as handles stay valid.
    std::map<void*, NativeLists> lists;
    std::map<void*, tkd_zaz_mm_Link> meetingLinks;
    std::map<void*, uint64_t> chatOwner;
    std::map<void*, int32_t> refIds;
    int pnm = 0;

private:
    template <class Fn>
    void listsOf(const char* name, int NativeLists::*field)
    {
        // The first request for a persona creates its NativeLists entry and later ones find it
        // again, so a given persona and list always yield the same handle.
        fake().on<Fn>(name, [this, field](void* p) -> void* { return &(lists[p].*field); });
    }
};

TEST_F(Wiring, ClientStartsWithTwoPersonasWhoseListsAreTheRealModels)
{
    startSession();
    ASSERT_EQ(client().personas().size(), 2u);
    for (uint64_t uid : {100u, 200u}) {
        SCOPED_TRACE(uid);
        const std::shared_ptr<ZazPersona> p = persona(uid);
        ASSERT_TRUE(p);
        NativeLists& n = native(uid);
        ASSERT_TRUE(p->usersList() && p->contactsList() && p->chatsList() && p->phoneHistory() && p->meetings());
        // Comparing addresses shows more than that a list exists: it shows that the model wraps
        // this persona's own native list and not the other persona's.
        EXPECT_EQ(static_cast<const void*>(p->usersList()->handle()), static_cast<const void*>(&n.users));
        EXPECT_EQ(static_cast<const void*>(p->contactsList()->handle()), static_cast<const void*>(&n.contacts));
        EXPECT_EQ(static_cast<const void*>(p->chatsList()->handle()), static_cast<const void*>(&n.chats));
        EXPECT_EQ(static_cast<const void*>(p->phoneHistory()->handle()), static_cast<const void*>(&n.history));
        EXPECT_EQ(static_cast<const void*>(p->meetings()->handle()), static_cast<const void*>(&n.meetings));
        EXPECT_EQ(p->meetings()->personaId(), uid);
    }
    ASSERT_TRUE(client().pnm());
    EXPECT_EQ(static_cast<const void*>(client().pnm()->handle()), static_cast<const void*>(&pnm));
    // The selected persona's two contact filters and the session's lists are made too.
    EXPECT_TRUE(ZazState::of(*ctx).contactsFilter());
    EXPECT_TRUE(ZazState::of(*ctx).suggestedFilter());
    EXPECT_TRUE(TkdUserSession::current(*ctx)->subscriptions());
    EXPECT_TRUE(TkdUserSession::current(*ctx)->deviceSessions());
    // The main persona's chats list is the selected one.
    EXPECT_TRUE(persona(100)->chatsList()->selected());
    EXPECT_FALSE(persona(200)->chatsList()->selected());
}

TEST_F(Wiring, UnreadChatCountsForItsOwnerPersonaAndTheBadge)
{
    startSession();
    int native = 0;
    const std::shared_ptr<ZazChat> chat = chatOf(native, 200);
    int unread = 3;
    // The hook captures unread by reference, so setting the variable to 0 further down changes the
    // native answer without installing a new hook.
    TKD_FAKE_ON(tkd_zaz_chat_calcUnreadMessages, [&](void*) -> uint32_t { return static_cast<uint32_t>(unread); });
    chat->calcUnreadMessages();
    // The counter is of chats, not messages: three unread messages in one chat make 1. The same 1
    // reaches the notification center and, as text, the badge.
    EXPECT_EQ(persona(200)->unreadChats(), 1);
    EXPECT_EQ(persona(100)->unreadChats(), 0);
    EXPECT_EQ(TkdNotificationCenter::of(*ctx).unreadChats(), 1);
    EXPECT_EQ(fake().last("tkd_setBadgeCount")->args.at(0), "1");
    unread = 0;
    // Recounting is what carries the new value on. With 0 unread the chat drops out of its
    // persona's count, the total and the badge.
    chat->calcUnreadMessages();
    EXPECT_EQ(persona(200)->unreadChats(), 0);
    EXPECT_EQ(TkdNotificationCenter::of(*ctx).unreadChats(), 0);
    EXPECT_EQ(fake().last("tkd_setBadgeCount")->args.at(0), "0");
}

TEST_F(Wiring, MeetingAlertReachesTheNotificationCenter)
{
    startSession();
    TKDFake::Meetings::MeetingWorld world;
    TKDFake::Meetings::FakeMeeting& m = world.add({.id = 9, .hostId = 5, .startTime = 100, .status = 3});
    // The link is looked up by the address of persona 200's meetings field, the handle its
    // meetings manager was made over. at() throws if no link was ever set for it, so missing
    // wiring fails here.
    const tkd_zaz_mm_Link& link = meetingLinks.at(&native(200).meetings);
    link.onMeetingAdded(link.index, TKDFake::Handle{&m});
    EXPECT_EQ(TkdNotificationCenter::of(*ctx).meetingAlerts(), 1);
    EXPECT_EQ(TkdNotificationCenter::of(*ctx).alertedMeetingsFor(200), 1);
    EXPECT_EQ(fake().last("tkd_setBadgeCount")->args.at(0), "1");
    // Removing the meeting has to take its alert back; otherwise the count would keep a meeting
    // that no longer exists.
    link.onMeetingRemoved(link.index, TKDFake::Handle{&m});
    EXPECT_EQ(TkdNotificationCenter::of(*ctx).meetingAlerts(), 0);
}

TEST_F(Wiring, WalletLoadsThroughTheClientsWalletRequest)
{
    startSession();
    // Two separate variables give the wallet request and the net client different handles, so the
    // argument check below can tell them apart.
    int request = 0, net = 0;
    tkd_zaz_api_Link link{};
    TKD_FAKE_ON(tkd_zaz_cli_netClient, [&](void*) -> void* { return &net; });
    TKD_FAKE_ON(tkd_zaz_api_wl_create, [&](void*, void*) -> void* { return &request; });
    TKD_FAKE_ON(tkd_zaz_api_setLink, [&](void*, const tkd_zaz_api_Link* l) { link = *l; });
    TKD_FAKE_ON(tkd_zaz_api_wl_state, [](void*) { return tkd_zaz_WalletState{1234, 500, 2000}; });
    // The card hook returns views into these strings, so they must outlive the call. Being static
    // also lets the hook's lambda use them without a capture.
    static const std::string type = "visa", name = "Ann", digits = "4242";
    TKD_FAKE_ON(tkd_zaz_api_wl_cardInfo, [](void*) {
        return tkd_zaz_CreditCardInfo{SessionFixture::view(type), SessionFixture::view(name),
                                      SessionFixture::view(digits)};
    });
    TkdWallet& wallet = TkdWallet::instance(*ctx);
    // Counted as a difference, so wallet requests made earlier, while the session started, do not
    // disturb the check.
    const size_t before = fake().count("tkd_zaz_api_wl_create");
    account.clientLink.callbacks.onWalletChanged(0);
    ASSERT_EQ(fake().count("tkd_zaz_api_wl_create"), before + 1);
    // The request must be created on the net client that the client handed out, so the first
    // argument is compared with the description of net.
    EXPECT_EQ(fake().last("tkd_zaz_api_wl_create")->args.at(0), fake().describe(&net));
    ASSERT_NE(link.onCompleted, nullptr);
    // Completion is reported by hand through the captured link, with its own index as the
    // argument. The wallet reads the state and card within this call, so the checks can follow at
    // once.
    link.onCompleted(link.index);
    EXPECT_TRUE(wallet.isLoaded());
    EXPECT_EQ(wallet.balance(), 1234);
    EXPECT_EQ(wallet.autoTopUpLimit(), 500);
    EXPECT_EQ(wallet.autoTopUpAmount(), 2000);
    EXPECT_EQ(wallet.card(), (TKD::TkdCreditCardInfo{"visa", "Ann", "4242"}));
    // The finished request is released exactly once: a count of 0 would be a leak and 2 a double
    // destroy.
    EXPECT_EQ(fake().count("tkd_zaz_api_destroy"), 1u);
}

TEST_F(Wiring, WalletLoadWithoutAClientFailsAndRetries)
{
    // No native request can be made: the load fails at once instead of waiting forever.
    TkdWallet& wallet = TkdWallet::instance(*ctx);
    wallet.onWalletChangeEvent();
    EXPECT_FALSE(wallet.isLoaded());
    // Taken after the first attempt has already failed, so the check below counts only the retry.
    const size_t tries = fake().count("tkd_zaz_api_wl_create");
    // Advancing by exactly the retry delay is enough for the next attempt. It shows that the
    // failure was reported to the wallet, which would otherwise still be waiting for the first
    // load.
    scheduler->advance(TkdWallet::kRetryMs);
    EXPECT_EQ(fake().count("tkd_zaz_api_wl_create"), tries + 1);
}

TEST_F(Wiring, SignInResultIsWrittenToTheConfigurationsIdentity)
{
    TKD::Rest::TkdRESTLoginInfo info;
    info.subscriptionId = 42;
    info.wsToken = "ws";
    info.accessToken = "acc";
    info.refreshToken = "ref";
    info.tokenType = "Bearer";
    info.expiresIn = 3600;
    // The mark limits callsSince() to the calls made by this one write.
    const size_t from = mark();
    ASSERT_TRUE(TKD::Rest::populateAppConfig(*ctx, TKD::TkdAppConfigIdentity::of(*ctx), info));
    EXPECT_EQ(stored["subscriptionId"], "42");
    EXPECT_EQ(stored["wsToken"], "ws");
    // The whole sequence is compared, so order matters as well as presence: the flush must come
    // after every setter, or a value set later would miss it. The lifetime of 3600 is passed on
    // through the expiry-time setter.
    EXPECT_EQ(callsSince(from, "tkd_cfg_"),
              (std::vector<std::string>{"tkd_cfg_identity_setSubscriptionId", "tkd_cfg_identity_setWSToken",
                                        "tkd_cfg_identity_setAccessToken", "tkd_cfg_identity_setRefreshToken",
                                        "tkd_cfg_identity_setTokenType", "tkd_cfg_identity_setExpiresAt",
                                        "tkd_cfg_identity_flush"}));
}

TEST_F(Wiring, AccessTokenSourceReadsTheIdentity)
{
    static const std::string token = "stored-token";
    TKD_FAKE_ON(tkd_cfg_identity_getAccessToken, [](void*) { return SessionFixture::view(token); });
    // The hook already offers the stored token, but nothing connects the token source to the
    // identity yet. Only wireRest() makes that connection, so the same call gives a different
    // answer before and after it.
    EXPECT_EQ(TallikRest::AccessToken::fromAppConfig(*ctx).token, QString());
    TallikRest::wireRest(*ctx);
    EXPECT_EQ(TallikRest::AccessToken::fromAppConfig(*ctx).token, "stored-token");
}

TEST_F(Wiring, SelectingAnotherChatFixesUpTheLeftChatsDraftFlagOnceAfterASecond)
{
    startSession();
    int a = 0, b = 0;
    // Both chats belong to persona 100, so switching between them does not also change the
    // selected persona.
    const std::shared_ptr<ZazChat> first = chatOf(a, 100);
    const std::shared_ptr<ZazChat> second = chatOf(b, 100);
    TkdUserSession::selectChat(*ctx, first);
    first->setEditorText("draft"); // selected: the flag waits
    EXPECT_EQ(fake().count("tkd_zaz_chat_setDraftFlag"), 0u);
    TkdUserSession::selectChat(*ctx, second);
    // One millisecond short of the delay nothing may be written yet; the next millisecond must
    // produce the single write.
    scheduler->advance(ZazState::kDraftFixUpDelayMs - 1);
    EXPECT_EQ(fake().count("tkd_zaz_chat_setDraftFlag"), 0u);
    scheduler->advance(1);
    ASSERT_EQ(fake().count("tkd_zaz_chat_setDraftFlag"), 1u);
    // The first argument shows that the flag goes to the chat that was left, not to the newly
    // selected one. The "1" reflects the draft text still in its editor.
    EXPECT_EQ(fake().last("tkd_zaz_chat_setDraftFlag")->args, (std::vector<std::string>{fake().describe(&a), "1"}));
    // Waiting ten more delays shows that the fix-up runs once and does not repeat.
    scheduler->advance(10 * ZazState::kDraftFixUpDelayMs);
    EXPECT_EQ(fake().count("tkd_zaz_chat_setDraftFlag"), 1u);
}

TEST_F(Wiring, SelectingAChatOfAnotherPersonaSelectsThatPersonaWithItsContactsFirstNumber)
{
    TkdUserSession& session = startSession();
    account.clientLink.callbacks.onClientReady(0);
    ASSERT_EQ(session.persona()->uid(), 100u);
    // Persona 200's own contact in its contacts list carries one number of its own.
    int contact = 0, contactInfo = 0;
    static const std::string contactNumber = "+15550009";
    TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [&](void*, uint64_t) -> void* { return &contact; });
    TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [&](void*, void*) {
        tkd_zaz_ContactInfo r{};
        r.userId = 200;
        r.numbersCount = 1;
        r.source = TKDFake::Handle{&contactInfo};
        return r;
    });
    TKD_FAKE_ON(tkd_zaz_cni_number, [&](void* i, uint32_t k) {
        tkd_zaz_PhoneNumberInfo n{};
        // This one hook answers for every information handle. The contact's handle gives the test
        // number, a persona's handle gives that persona's own number k, and an unknown handle or
        // an index past the end gives an empty record.
        if (i == &contactInfo)
            n.e164 = view(contactNumber);
        else if (FakePersona* x = account.byInfo(i); x && k < x->numbers.size())
            n.e164 = view(x->numbers[k]);
        return n;
    });
    int chat = 0;
    TkdUserSession::selectChat(*ctx, chatOf(chat, 200));
    EXPECT_EQ(session.persona()->uid(), 200u);
    ASSERT_TRUE(session.selectedNumber());
    // The number must come from the contact, +15550009, and not from persona 200's own list, which
    // holds +15550002.
    EXPECT_EQ(session.selectedNumber()->e164, "+15550009");
    EXPECT_EQ(static_cast<const void*>(ZazState::of(*ctx).selectedChat()->handle()), static_cast<const void*>(&chat));
    EXPECT_EQ(ZazState::of(*ctx).selectedPersona()->uid(), 200u);
}

TEST_F(Wiring, SelectingAChatOfAPersonaTheClientDoesNotKnowFailsThePersonaSelectionAndSelectsTheChat)
{
    TkdUserSession& session = startSession();
    account.clientLink.callbacks.onClientReady(0);
    ASSERT_EQ(session.persona()->uid(), 100u);
    int chat = 0;
    // No persona has uid 999, so the persona selection finds nothing and is logged. The logged
    // number is 0, not 999. Persona 100 stays selected, yet the chat itself still becomes the
    // selected one.
    TkdUserSession::selectChat(*ctx, chatOf(chat, 999));
    EXPECT_EQ(fake().logTexts("panic").back(), "Failed select unknown person 0");
    EXPECT_EQ(session.persona()->uid(), 100u);
    EXPECT_EQ(static_cast<const void*>(ZazState::of(*ctx).selectedChat()->handle()), static_cast<const void*>(&chat));
}

TEST_F(Wiring, AMeetingStartsNoCallAndReadsNoCallTargetWithoutAUserSession)
{
    TKDFake::Meetings::MeetingWorld world;
    TKDFake::Meetings::FakeMeeting& m = world.add({.id = 9, .hostId = 5, .accessCode = "42", .callDID = "ac:42"});
    // The meeting is built directly, without startSession(), and has both an access code and a
    // call target. The zero counts below therefore mean that startCall() stopped before reading
    // either, not that there was nothing to read.
    auto meeting = std::make_shared<TKD::Zaz::ZazMeeting>(*ctx, TKDFake::Handle{&m}, 200);
    meeting->startCall();
    EXPECT_EQ(fake().count("tkd_zaz_mo_callDID"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_mo_bridgeId"), 0u);
}

TEST_F(Wiring, WindowChannelMakesTheConfigurationOverItsQueueAndDestroysItAfterTheWindow)
{
    int window = 0, queue = 0;
    TKD_FAKE_ON(tkd_getWindow, [&](uint32_t) -> void* { return &window; });
    TKD_FAKE_ON(tkd_getQueue, [&](void*) -> void* { return &queue; });
    // A second context with its own scheduler, so starting and destroying its window leaves the
    // fixture's context alone.
    TKD::UiContext other(2, TKD::UiContext::processResolver(), std::make_unique<TKD::ManualScheduler>());
    const size_t from = mark();
    other.start();
    const std::vector<std::string> up = callsSince(from, "tkd_");
    // Gives the position of the first call with that name, or the size of the list if it was not
    // made. Comparing positions therefore checks order, with a missing call sorted last.
    auto at = [&](const std::vector<std::string>& calls, const std::string& name) {
        return std::find(calls.begin(), calls.end(), name) - calls.begin();
    };
    // The queue must be fetched before the configuration is created over it, and the configuration
    // must exist before the window gets its link.
    EXPECT_LT(at(up, "tkd_getQueue"), at(up, "tkd_cfg_create"));
    EXPECT_LT(at(up, "tkd_cfg_create"), at(up, "tkd_wnd_setLink"));
    EXPECT_EQ(fake().last("tkd_cfg_create")->args.at(0), fake().describe(&queue));
    EXPECT_TRUE(TKD::TkdAppConfig::of(other).isInited());
    const size_t down = mark();
    other.channel.destroyWindow();
    const std::vector<std::string> gone = callsSince(down, "tkd_");
    EXPECT_LT(at(gone, "tkd_destroyWindown"), at(gone, "tkd_cfg_destroy"));
    // The order check above would also hold if the destroy call were missing, because its position
    // would then be the list size. This line makes sure that the call was really made.
    EXPECT_EQ(at(gone, "tkd_cfg_destroy") < static_cast<long>(gone.size()), true);
    EXPECT_FALSE(TKD::TkdAppConfig::of(other).isInited());
}

TEST_F(Wiring, SendTaskWaitingOnANumberLookupGoesOnWithTheClientsAnswerOrDisconnect)
{
    TKD_FAKE_ON(tkd_webURL, [] { return tkd_EString{"https://www.tallik.test", 23, 0}; });
    startSession();
    // Static, so the view placed in the lookup entry below stays valid. The text equals the last
    // part of the link in the message, which ties the answer to the waiting lookup.
    static const std::string number = "42";
    for (const bool disconnect : {false, true}) {
        SCOPED_TRACE(disconnect ? "disconnect" : "answer");
        int native = 0;
        const std::shared_ptr<ZazChat> chat = chatOf(native, 100);
        auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(*ctx);
        task->text = "https://tallik.test/u/42";
        task->initUrls();
        const size_t sent = fake().count("tkd_zaz_chat_sendMessageEx");
        chat->sendMessageEx(task);
        ASSERT_TRUE(task->isWaitingLookups()); // the client's lookup entry is not answered yet
        if (disconnect) {
            // Losing the connection ends the wait too, since no answer can be expected any more.
            // Either way the message goes out exactly once.
            account.clientLink.callbacks.onStateChanged(0, 0);
        } else {
            tkd_zaz_NLCEntry entry{};
            entry.number = view(number);
            entry.result = 5;
            entry.answered = 1;
            account.clientLink.callbacks.onNLEntryUpdate(0, &entry);
        }
        EXPECT_FALSE(task->isWaitingLookups());
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), sent + 1);
    }
}

TEST_F(Wiring, MainWindowTokenRequestsHoldAndReleaseTheWebApiRefreshWait)
{
    TallikRest::wireRest(*ctx);
    TKD::TkdMainRequests& requests = TKD::TkdMainRequests::of(*ctx);
    struct Case {
        const char* name;
        int32_t end;
    } cases[] = {{"updated", TKD::TkdMainRequests::kTokenUpdated}, {"revoked", TKD::TkdMainRequests::kTokenRevoked}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass starts a refresh first, so the end message has a wait to release. Both an
        // updated and a revoked token must release it, or web requests would stay held.
        requests.onIPCCall(TKD::TkdMainRequests::kTokenRefreshStarted, QString());
        EXPECT_TRUE(TallikRest::ServerRequest::refreshPending(*ctx));
        requests.onIPCCall(c.end, QString());
        EXPECT_FALSE(TallikRest::ServerRequest::refreshPending(*ctx));
    }
    // A refresh the framework asks for goes to the client.
    startSession();
    // The handler is called only after the session has started, because the request is passed on
    // to the client.
    TallikRest::RestApi::get(*ctx).handler.refreshRequestHandler();
    EXPECT_EQ(fake().count("tkd_zaz_cli_requestTokenRefresh"), 1u);
}

TEST_F(Wiring, ALinkResolvesFromTheNumbersContactOnlyWhenItsUserInformationNamesAUser)
{
    TKD_FAKE_ON(tkd_webURL, [] { return tkd_EString{"https://www.tallik.test", 23, 0}; });
    startSession();
    // The selected persona's contacts list has a contact for the number: its short record names
    // user 700 (taken from its address-book entry), its user information names userInfoId.
    int contact = 0;
    // Captured by reference, so each pass of the loop below changes what the contact's user
    // information names while its short record keeps naming user 700.
    uint64_t userInfoId = 0;
    TKD_FAKE_ON(tkd_zaz_cnl_findForPhoneNumber, [&](void*, void*) -> void* { return &contact; });
    TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [&](void*, void*) {
        tkd_zaz_ShortContactInfo s{};
        s.userId = 700;
        s.name = view("Ann");
        return s;
    });
    TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [&](void*, void*) {
        tkd_zaz_ContactInfo r{};
        r.userId = userInfoId;
        return r;
    });
    for (const uint64_t id : {uint64_t(0), uint64_t(700)}) {
        SCOPED_TRACE(id);
        userInfoId = id;
        int native = 0;
        const std::shared_ptr<ZazChat> chat = chatOf(native, 100);
        auto task = std::make_shared<TKD::Zaz::ZazSendMsgTask>(*ctx);
        task->text = "https://tallik.test/u/42";
        task->initUrls();
        const size_t sent = fake().count("tkd_zaz_chat_sendMessageEx");
        chat->sendMessageEx(task);
        // Without a user in its user information the contact does not resolve the link: the task
        // waits for the client's number lookup.
        EXPECT_EQ(task->isWaitingLookups(), id == 0);
        // With id 0 nothing has been sent yet; with id 700 the link resolves at once and the
        // message is already out.
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), sent + (id == 0 ? 0 : 1));
        // The waiting pass is released by a disconnect, so both passes end with exactly one
        // message sent.
        if (id == 0) account.clientLink.callbacks.onStateChanged(0, 0);
        EXPECT_EQ(fake().count("tkd_zaz_chat_sendMessageEx"), sent + 1);
    }
}
