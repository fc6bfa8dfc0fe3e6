#include "ContactsFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "TKD/Zaz/ZazContactsFilter.h"

#include <map>
#include <string>
#include <vector>

using namespace TKD::Zaz;

namespace {

class ContactsFilter : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        // The fake keeps each filter's link and reference id as the native side would.
        fake().on<decltype(&::tkd_zaz_cnf_setLink)>("tkd_zaz_cnf_setLink",
                                                    [this](void* f, const tkd_zaz_ContactsFilterLink* l) {
                                                        links[f] = *l;
                                                        refIds[f] = l->refId;
                                                    });
        fake().on<decltype(&::tkd_zaz_cnf_getRefId)>("tkd_zaz_cnf_getRefId", [this](void* f) { return refIds[f]; });
        fake().on<decltype(&::tkd_zaz_cnf_setRefId)>("tkd_zaz_cnf_setRefId",
                                                     [this](void* f, int32_t id) { refIds[f] = id; });
    }
    std::map<void*, tkd_zaz_ContactsFilterLink> links;
    std::map<void*, int32_t> refIds;
};

} // namespace

TEST_F(ContactsFilter, FirstSetFilterInitialisesThenUpdatesAndListenersHearBoth)
{
    int native = 0;
    auto f = ZazContactsFilter::create(*ctx, TKDFake::Handle{&native});
    int updates = 0;
    auto l = f->createListener([](void*) {}, nullptr, [&] { ++updates; });
    f->setFilter(5, "555");
    EXPECT_TRUE(f->isInitialised());
    EXPECT_EQ(fake().last("tkd_zaz_cnf_init")->args, (std::vector<std::string>{named(&native), "5", quoted("555")}));
    f->setFilter(5, "555");
    EXPECT_EQ(fake().count("tkd_zaz_cnf_init"), 1u);
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args,
              (std::vector<std::string>{named(&native), "5", quoted("555"), "0"}));
    f->setFilter(1, "", true);
    EXPECT_EQ(fake().last("tkd_zaz_cnf_setFilter")->args[3], "1");
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(f->mode(), 1u);
}

TEST_F(ContactsFilter, SwitchesPassTheirFixedAndGivenValues)
{
    int native = 0;
    auto f = ZazContactsFilter::create(*ctx, TKDFake::Handle{&native});
    f->turnWithDuplicates();
    f->turnGroupsOnly();
    f->turnWithGroups(false);
    f->turnSelfContact(true);
    f->addIgnoreUID(44);
    f->resetIgnoreUIDs();
    EXPECT_EQ(fake().last("tkd_zaz_cnf_turnWithDuplicates")->args[1], "1");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_turnGroupsOnly")->args[1], "1");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_turnWithGroups")->args[1], "0");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_turnSelfContact")->args[1], "1");
    EXPECT_EQ(fake().last("tkd_zaz_cnf_addIgnoreUID")->args[1], "44");
    EXPECT_EQ(fake().count("tkd_zaz_cnf_resetIgnoreUIDs"), 1u);
}

TEST_F(ContactsFilter, AtHoldsTheContactAndLocalObjAtDoesNot)
{
    int native = 0, contact = 0;
    auto f = ZazContactsFilter::create(*ctx, TKDFake::Handle{&native});
    fake().on<decltype(&::tkd_zaz_cnf_contact)>("tkd_zaz_cnf_contact",
                                                [&](void*, uint32_t) -> void* { return &contact; });
    auto kept = f->at(3);
    auto local = f->localObjAt(2);
    EXPECT_EQ(static_cast<const void*>(kept->handle()), static_cast<const void*>(&contact));
    EXPECT_EQ(static_cast<const void*>(local->handle()), static_cast<const void*>(&contact));
    EXPECT_EQ(fake().count("tkd_zaz_cnt_shortInfo"), 0u); // not loaded
    EXPECT_EQ(ctx->gc.contactCount(), 1u);
    EXPECT_EQ(fake().count("tkd_zaz_cnt_addRef"), 1u);
}

TEST_F(ContactsFilter, DestroyRemovesTheModelAndLeavesTheEmptyFilter)
{
    int n0 = 0, n1 = 0, n2 = 0;
    auto f0 = ZazContactsFilter::create(*ctx, TKDFake::Handle{&n0});
    auto f1 = ZazContactsFilter::create(*ctx, TKDFake::Handle{&n1});
    auto f2 = ZazContactsFilter::create(*ctx, TKDFake::Handle{&n2});
    f0->destroy();
    EXPECT_EQ(refIds[&n2], 0);
    EXPECT_EQ(refIds[&n0], -1);
    EXPECT_EQ(fake().last("tkd_zaz_cnf_destroy")->args[0], named(&n0));
    EXPECT_EQ(f0->handle(), nullptr);
    EXPECT_EQ(f0->size(), 0u);
    EXPECT_TRUE(f0->isSuggestionsReady());
    EXPECT_EQ(f0->personaUID(), 0u);
    f0->destroy(); // again: nothing native
    EXPECT_EQ(fake().count("tkd_zaz_cnf_destroy"), 1u);

    // Events follow the moved model; the freed index is now past the end.
    int added = 0;
    auto l = f2->createListener([&](void*) { ++added; });
    links[&n2].onContactAdded(0, TKDFake::Handle{&n2});
    EXPECT_EQ(added, 1);
    links[&n2].onSuggestionsUpdated(2);
    EXPECT_EQ(panics(), (std::vector<std::string>{"ZazContactsFilter._onSuggestionsUpdated(2)"}));
}

TEST_F(ContactsFilter, NilFilterLogsAndAnswersDefaults)
{
    auto f = ZazContactsFilter::create(*ctx, nullptr);
    f->setFilter(2, "x");
    auto c = f->at(4);
    auto d = f->localObjAt(1);
    f->turnWithDuplicates();
    f->addIgnoreUID(1);
    EXPECT_EQ(c->handle(), nullptr);
    EXPECT_EQ(d->handle(), nullptr);
    EXPECT_EQ(f->mode(), 1u); // nothing stored
    EXPECT_EQ(panics(), (std::vector<std::string>{"Try set nil filter", "Try get 4 contact from nil filter",
                                                  "Try get 1 contact from nil filter"}));
    EXPECT_EQ(fake().count("tkd_zaz_cnf_setLink"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_cnf_turnWithDuplicates"), 0u);
    EXPECT_EQ(fake().count("tkd_zaz_cnf_addIgnoreUID"), 0u);
}

TEST_F(ContactsFilter, CallbacksReachTheFanOut)
{
    int native = 0, contact = 0;
    auto f = ZazContactsFilter::create(*ctx, TKDFake::Handle{&native});
    std::vector<std::string> heard;
    auto l = f->createListener([&](void*) { heard.push_back("added/changed"); },
                               [&](void*) { heard.push_back("removed"); }, [&] { heard.push_back("updated"); });
    const tkd_zaz_ContactsFilterLink& link = links[&native];
    link.onContactAdded(0, TKDFake::Handle{&contact});
    link.onContactChanged(0, TKDFake::Handle{&contact});
    link.onContactRemoved(0, TKDFake::Handle{&contact});
    link.onSourceReady(0);
    link.onSuggestionsUpdated(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"added/changed", "added/changed", "removed", "updated"}));
    link.onSourceReady(1);
    EXPECT_EQ(panics(), (std::vector<std::string>{"ZazContactsFilter._onSourceReady(1)"}));
}
