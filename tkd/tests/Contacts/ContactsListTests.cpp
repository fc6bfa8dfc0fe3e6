#include "ContactsFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"
#include "TKD/Zaz/ZazContactsList.h"

#include <string>
#include <vector>

using namespace TKD::Zaz;

namespace {

// A screen state that counts its rebuilds.
struct CountingState : ZazContactsListListenerMixin {
    bool mounted = true;
    int rebuilds = 0;
    bool isMounted() const override { return mounted; }
    void rebuild() override { ++rebuilds; }
};

class ContactsList : public ContactsFixture {
protected:
    // A registered list over native, whose link record the fake keeps in link.
    std::shared_ptr<ZazContactsList> makeList(tkd_zaz_cnl* native)
    {
        fake().on<decltype(&::tkd_zaz_cnl_setLink)>("tkd_zaz_cnl_setLink",
                                                    [this](void*, const tkd_zaz_ContactsListLink* l) { link = *l; });
        return ZazContactsList::fromImpl(*ctx, native);
    }
    tkd_zaz_ContactsListLink link{};
    int nativeList = 0;
};

} // namespace

TEST_F(ContactsList, FromImplReusesTheRegisteredModel)
{
    auto first = makeList(TKDFake::Handle{&nativeList});
    EXPECT_EQ(link.refId, 0);
    fake().on<decltype(&::tkd_zaz_cnl_refId)>("tkd_zaz_cnl_refId", [](void*) { return 0; });
    auto again = ZazContactsList::fromImpl(*ctx, TKDFake::Handle{&nativeList});
    EXPECT_EQ(again, first);
    EXPECT_EQ(fake().count("tkd_zaz_cnl_setLink"), 1u);
    EXPECT_EQ(fake().logTexts("debug").back(), "Reuse contacts list " + named(&nativeList) + " with ref id 0");
}

TEST_F(ContactsList, FromImplWithAStaleRefIdMakesANewModel)
{
    fake().on<decltype(&::tkd_zaz_cnl_refId)>("tkd_zaz_cnl_refId", [](void*) { return 3; });
    auto model = ZazContactsList::fromImpl(*ctx, TKDFake::Handle{&nativeList});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(static_cast<const void*>(model->handle()), static_cast<const void*>(&nativeList));
    EXPECT_EQ(fake().count("tkd_zaz_cnl_setLink"), 1u);
    EXPECT_EQ(ctx->single<ZazContactsListState>().instances.count(), 1);
    EXPECT_TRUE(panics().empty());
}

TEST_F(ContactsList, FromImplOnTheNullHandleGivesAFreshUnregisteredModel)
{
    auto a = ZazContactsList::fromImpl(*ctx, nullptr);
    auto b = ZazContactsList::fromImpl(*ctx, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(fake().count("tkd_zaz_cnl_setLink"), 0u);
    EXPECT_EQ(ctx->single<ZazContactsListState>().instances.count(), 0);
    EXPECT_EQ(fake().logTexts("warning"),
              (std::vector<std::string>{"Create nil contacts list", "Create nil contacts list"}));
}

TEST_F(ContactsList, NullListOperationsTakeTheirEmptyBranch)
{
    auto list = ZazContactsList::fromImpl(*ctx, nullptr);
    int contact = 0;
    EXPECT_EQ(list->findByUID(5)->handle(), nullptr);
    EXPECT_EQ(list->findForNumber("123")->handle(), nullptr);
    EXPECT_TRUE(panics().empty()); // silent so far
    EXPECT_EQ(list->needForUser(5)->handle(), nullptr);
    EXPECT_EQ(panics(), (std::vector<std::string>{"Request user contact of nil contacts list"}));
    EXPECT_EQ(list->requestToConnect(TKDFake::Handle{&contact}), nullptr);
    list->applyConnectRequest(TKDFake::Handle{&contact}, true);
    EXPECT_EQ(list->createFilter(ZazContactsList::kRegular)->handle(), nullptr);
    EXPECT_EQ(list->createGroupFilter(7)->handle(), nullptr);
    for (const char* name : {"tkd_zaz_cnl_findByUID", "tkd_zaz_cnl_needForUser", "tkd_zaz_cnl_requestToConnect",
                             "tkd_zaz_cnl_applyConnectRequest", "tkd_zaz_cnl_createFilter", "tkd_zaz_cnf_init"})
        EXPECT_EQ(fake().count(name), 0u) << name;
}

TEST_F(ContactsList, FindByUidAsksWithTheNumberMatchFlag)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int contact = 0;
    fake().on<decltype(&::tkd_zaz_cnl_findByUID)>("tkd_zaz_cnl_findByUID",
                                                  [&](void*, uint64_t, int32_t) -> void* { return &contact; });
    auto found = list->findByUID((uint64_t(1) << 56) + 42);
    EXPECT_EQ(static_cast<const void*>(found->handle()), static_cast<const void*>(&contact));
    EXPECT_EQ(fake().last("tkd_zaz_cnl_findByUID")->args,
              (std::vector<std::string>{named(&nativeList), "72057594037927978", "1"}));
    // Loaded in full and held by the collector with a reference of its own.
    EXPECT_EQ(fake().count("tkd_zaz_cnt_shortInfo"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cnt_abInfo"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cnt_userInfo"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cnt_addRef"), 1u);
    EXPECT_EQ(ctx->gc.contactHandles(), (std::vector<tkd_zaz_cnt*>{TKDFake::Handle{&contact}}));
}

TEST_F(ContactsList, NeedForUserKeepsTheNativeCallsReference)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int contact = 0;
    fake().on<decltype(&::tkd_zaz_cnl_needForUser)>("tkd_zaz_cnl_needForUser",
                                                    [&](void*, uint64_t) -> void* { return &contact; });
    auto c = list->needForUser(9);
    EXPECT_EQ(static_cast<const void*>(c->handle()), static_cast<const void*>(&contact));
    EXPECT_EQ(fake().count("tkd_zaz_cnt_addRef"), 0u);
    EXPECT_EQ(ctx->gc.contactCount(), 1u);
}

TEST_F(ContactsList, ALookupThatFindsNothingIsAnEmptyContact)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    auto c = list->findForNumber("+1 555");
    EXPECT_EQ(c->handle(), nullptr);
    EXPECT_EQ(fake().last("tkd_zaz_cnl_findForPhoneNumber")->args[1], quoted("+1 555"));
    EXPECT_EQ(panics(), (std::vector<std::string>{"ZazContact.loadFullInfo contact is NULL"}));
    EXPECT_EQ(fake().logTexts("debug").back(), "GC.addContact ignore invalid contact");
}

TEST_F(ContactsList, RequestToConnectGivesANewContactOnlyForAnotherHandle)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int existing = 0, made = 0;
    void* answer = &existing;
    fake().on<decltype(&::tkd_zaz_cnl_requestToConnect)>("tkd_zaz_cnl_requestToConnect",
                                                         [&](void*, void*) { return answer; });
    EXPECT_EQ(list->requestToConnect(TKDFake::Handle{&existing}), nullptr);
    answer = nullptr;
    EXPECT_EQ(list->requestToConnect(TKDFake::Handle{&existing}), nullptr);
    answer = &made;
    auto c = list->requestToConnect(TKDFake::Handle{&existing});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<const void*>(c->handle()), static_cast<const void*>(&made));
}

TEST_F(ContactsList, ApplyConnectRequestAndFavouritePassTruthAsOneOrZero)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int contact = 0;
    list->applyConnectRequest(nullptr, true);
    EXPECT_EQ(fake().count("tkd_zaz_cnl_applyConnectRequest"), 0u);
    list->applyConnectRequest(TKDFake::Handle{&contact}, false);
    EXPECT_EQ(fake().last("tkd_zaz_cnl_applyConnectRequest")->args[2], "0");
    list->setFavorite(77, true);
    EXPECT_EQ(fake().last("tkd_zaz_cnl_setFavorite")->args, (std::vector<std::string>{named(&nativeList), "77", "1"}));
}

TEST_F(ContactsList, CreateContactSendsTheInfoAndReleasesIt)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int info = 0, number = 0, social = 0, contact = 0;
    fake().on<decltype(&::tkd_zaz_cni_create)>("tkd_zaz_cni_create", [&] { return static_cast<void*>(&info); });
    fake().on<decltype(&::tkd_zaz_pni_create)>("tkd_zaz_pni_create", [&] { return static_cast<void*>(&number); });
    fake().on<decltype(&::tkd_zaz_sid_create)>("tkd_zaz_sid_create", [&] { return static_cast<void*>(&social); });
    fake().on<decltype(&::tkd_zaz_cnl_createContact)>("tkd_zaz_cnl_createContact",
                                                      [&](void*, void*) -> void* { return &contact; });
    ZazContactInfo record;
    record.userId = (uint64_t(1) << 56) + 42; // a telephone user: not sent
    record.firstName = "Ann";
    record.lastName = "Lee";
    ZazPhoneNumberInfo empty;
    empty.e164 = "15551234";
    empty.international = "+1 555 1234";
    empty.kind = 2;
    empty.flags = 9;
    ZazPhoneNumberInfo raw;
    raw.raw = "555-99";
    record.phoneNumbers = {empty, raw};
    record.socialIds = {{3, "xmpp", "Work", "ann@example.org"}};

    auto c = list->createContact(record);
    EXPECT_EQ(static_cast<const void*>(c->handle()), static_cast<const void*>(&contact));
    EXPECT_EQ(fake().count("tkd_zaz_cni_setUserId"), 0u);
    EXPECT_EQ(fake().last("tkd_zaz_cni_swapFirstName")->args[1], quoted("Ann"));
    std::vector<std::string> raws;
    for (const auto& call : fake().calls())
        if (call.name == "tkd_zaz_pni_swapRaw") raws.push_back(call.args[1]);
    EXPECT_EQ(raws, (std::vector<std::string>{quoted("15551234"), quoted("555-99")}));
    EXPECT_EQ(fake().count("tkd_zaz_pni_create"), 1u); // one record reused for every number
    EXPECT_EQ(fake().count("tkd_zaz_cni_addPhoneNumber"), 2u);
    EXPECT_EQ(fake().count("tkd_zaz_pni_delete"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_sid_swapValue")->args[1], quoted("ann@example.org"));
    EXPECT_EQ(fake().count("tkd_zaz_cni_addSocialId"), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_sid_delete"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_cnl_createContact")->args[1], named(&info));
    EXPECT_EQ(fake().last("tkd_zaz_cni_release")->args[0], named(&info));
}

TEST_F(ContactsList, ServiceUserIdsAreSentWithTheInfo)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    for (uint64_t uid : {uint64_t(0), (uint64_t(1) << 56) - 1}) {
        ZazContactInfo record;
        record.userId = uid;
        list->saveContactInfo(12, record);
        EXPECT_EQ(fake().last("tkd_zaz_cni_setUserId")->args[1], std::to_string(uid));
        EXPECT_EQ(fake().last("tkd_zaz_cnl_saveContact")->args[1], "12");
    }
    EXPECT_EQ(fake().count("tkd_zaz_cni_release"), 2u);
}

TEST_F(ContactsList, FiltersAreInitialisedWithTheirModeUnlessAskedNot)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int filter = 0;
    fake().on<decltype(&::tkd_zaz_cnl_createFilter)>("tkd_zaz_cnl_createFilter",
                                                     [&](void*, int32_t) -> void* { return &filter; });
    auto f = list->createFilter(ZazContactsList::kFavoritesFirst, 4);
    EXPECT_EQ(static_cast<const void*>(f->handle()), static_cast<const void*>(&filter));
    EXPECT_EQ(fake().last("tkd_zaz_cnl_createFilter")->args[1], "3");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_init")->args, (std::vector<std::string>{named(&filter), "4", quoted("")}));
    auto g = list->createFilter(ZazContactsList::kAddressBook, 1, false);
    EXPECT_FALSE(g->isInitialised());
    EXPECT_EQ(fake().count("tkd_zaz_cnf_init"), 1u);
}

TEST_F(ContactsList, GroupFilterCarriesTheWholeGroupId)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int filter = 0;
    fake().on<decltype(&::tkd_zaz_cnl_createGroupFilter)>("tkd_zaz_cnl_createGroupFilter",
                                                          [&](void*, uint64_t) -> void* { return &filter; });
    const uint64_t group = (uint64_t(1) << 33) + 5;
    auto f = list->createGroupFilter(group);
    EXPECT_EQ(fake().last("tkd_zaz_cnl_createGroupFilter")->args[1], std::to_string(group));
    EXPECT_EQ(fake().last("tkd_zaz_cnf_init")->args, (std::vector<std::string>{named(&filter), "1", quoted("")}));
}

TEST_F(ContactsList, EventsReachListenersThenParticipants)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    std::vector<std::string> heard;
    int contact = 0;
    auto withoutRemoved = list->createListener([&](void* c) { heard.push_back(c == &contact ? "contact" : "?"); });
    int simple = 0;
    auto counting = list->createSimpleListener([&] { ++simple; });
    CountingState state;
    state.listensToContacts = true;
    list->addListener(&state);
    list->addListener(&state); // once in the set

    link.onContactAdded(link.refId, TKDFake::Handle{&contact});
    link.onContactChanged(link.refId, TKDFake::Handle{&contact});
    link.onContactRemoved(link.refId, TKDFake::Handle{&contact});
    link.onContactsReady(link.refId);
    EXPECT_EQ(heard, (std::vector<std::string>{"contact", "contact"})); // removal only through participants
    EXPECT_EQ(simple, 3);                                               // not told of source ready
    EXPECT_EQ(state.rebuilds, 4);

    list->removeListener(withoutRemoved);
    list->removeListener(nullptr);
    state.mounted = false;
    link.onContactAdded(link.refId, TKDFake::Handle{&contact});
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(simple, 4);
    EXPECT_EQ(state.rebuilds, 4);
    list->delListener(&state);
}

TEST_F(ContactsList, ReadyFlagIsSetOnceAndStays)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    EXPECT_FALSE(list->isReady());
    link.onContactsReady(link.refId);
    link.onContactsReady(link.refId);
    EXPECT_TRUE(list->isReady());
}

TEST_F(ContactsList, CallbacksWithAnUnknownIndexAreLoggedAndDropped)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int contact = 0;
    link.onContactAdded(1, TKDFake::Handle{&contact});
    link.onContactChanged(-1, TKDFake::Handle{&contact});
    link.onContactRemoved(5, TKDFake::Handle{&contact});
    link.onContactsReady(1);
    EXPECT_FALSE(list->isReady());
    EXPECT_EQ(panics(), (std::vector<std::string>{
                            "ZazContactsList._onContactAdded(1)", "ZazContactsList._onContactChanged(-1)",
                            "ZazContactsList._onContactRemoved(5)", "ZazContactsList._onContactsReady(1)"}));
}

TEST_F(ContactsList, MembershipLookupsAreTrueOnlyForAnAnswerOfOne)
{
    auto list = makeList(TKDFake::Handle{&nativeList});
    int32_t answer = 0;
    fake().on<decltype(&::tkd_zaz_ph_isInAddressBook)>("tkd_zaz_ph_isInAddressBook",
                                                       [&](void*, uint64_t) { return answer; });
    fake().on<decltype(&::tkd_zaz_ph_isInMyGroups)>("tkd_zaz_ph_isInMyGroups", [&](void*, uint64_t) { return answer; });
    for (int32_t a : {0, 2, -1}) {
        answer = a;
        EXPECT_FALSE(list->isInAddressBook(9)) << a;
        EXPECT_FALSE(list->isInMyGroups(9)) << a;
    }
    answer = 1;
    const uint64_t uid = (uint64_t(1) << 56) + 9;
    EXPECT_TRUE(list->isInAddressBook(uid));
    EXPECT_TRUE(list->isInMyGroups(uid));
    EXPECT_EQ(fake().last("tkd_zaz_ph_isInAddressBook")->args,
              (std::vector<std::string>{named(&nativeList), std::to_string(uid)}));
    EXPECT_EQ(fake().last("tkd_zaz_ph_isInMyGroups")->args,
              (std::vector<std::string>{named(&nativeList), std::to_string(uid)}));

    // The null list has no contacts and asks nothing.
    auto none = ZazContactsList::fromImpl(*ctx, nullptr);
    EXPECT_FALSE(none->isInAddressBook(uid));
    EXPECT_FALSE(none->isInMyGroups(uid));
    EXPECT_EQ(fake().count("tkd_zaz_ph_isInAddressBook"), 4u);
    EXPECT_EQ(fake().count("tkd_zaz_ph_isInMyGroups"), 4u);
}
