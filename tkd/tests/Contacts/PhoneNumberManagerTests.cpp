#include "ContactsFixture.h"
#include "TKD/Zaz/ZazPhoneNumberManager.h"

#include <string>
#include <vector>

using namespace TKD::Zaz;

namespace {

struct Number {
    uint64_t id;
    uint64_t owner;
    uint32_t type;
    uint32_t state;
};

class PhoneNumberManager : public ContactsFixture {
protected:
    void SetUp() override
    {
        ContactsFixture::SetUp();
        fake().on<decltype(&::tkd_zaz_pnm_setLink)>("tkd_zaz_pnm_setLink",
                                                    [this](void*, const tkd_zaz_PNMLink* l) { link = *l; });
        fake().on<decltype(&::tkd_zaz_pnm_size)>("tkd_zaz_pnm_size",
                                                 [this](void*) { return uint32_t(numbers.size()); });
        fake().on<decltype(&::tkd_zaz_pnm_number)>("tkd_zaz_pnm_number", [this](void*, uint32_t i) {
            tkd_zaz_PNMNumber n{};
            if (i >= numbers.size()) return n;
            n.id = numbers[i].id;
            n.value65 = numbers[i].owner;
            n.type = numbers[i].type;
            n.state = numbers[i].state;
            n.number = view("name");
            n.international = view("+1 555");
            return n;
        });
    }
    static std::vector<uint64_t> ids(const std::vector<ZazPNMNumber>& list)
    {
        std::vector<uint64_t> out;
        for (const auto& n : list) out.push_back(n.id);
        return out;
    }
    tkd_zaz_PNMLink link{};
    std::vector<Number> numbers;
    int native = 0;
};

} // namespace

TEST_F(PhoneNumberManager, NumberGroups)
{
    numbers = {{1, 0, 1, 1}, {2, 0, 1, 0}, {3, 7, 2, 1}, {4, 0, 2, 1}, {5, 7, 2, 0}, {6, 7, 3, 1}};
    ZazPhoneNumberManager pnm(*ctx, TKDFake::Handle{&native});
    const ZazPNMGroups g = pnm.loadGroups();
    EXPECT_EQ(ids(g.converted), (std::vector<uint64_t>{1, 2})); // a released converted number stays converted
    EXPECT_EQ(ids(g.service), (std::vector<uint64_t>{3, 4, 6}));
    EXPECT_EQ(ids(g.released), (std::vector<uint64_t>{5}));
    const ZazPNMAssignGroups a = pnm.loadAssignGroups();
    EXPECT_EQ(ids(a.unassigned), (std::vector<uint64_t>{1, 4}));
    EXPECT_EQ(ids(a.assigned), (std::vector<uint64_t>{3, 6}));
    EXPECT_EQ(ids(pnm.loadNumbersFor(7)), (std::vector<uint64_t>{3, 6}));
    const auto found = pnm.findNumber(3);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, "name");
    EXPECT_EQ(found->number, "+1 555");
    EXPECT_EQ(found->owner, 7u);
    EXPECT_FALSE(pnm.findNumber(99).has_value());
}

TEST_F(PhoneNumberManager, RequestsPassTheirArgumentsInNativeOrder)
{
    ZazPhoneNumberManager pnm(*ctx, TKDFake::Handle{&native});
    pnm.tryUpdate();
    EXPECT_EQ(fake().last("tkd_zaz_pnm_tryUpdate")->args, (std::vector<std::string>{named(&native), "0"}));
    pnm.saveNumberInfo(7, 3, "Desk");
    EXPECT_EQ(fake().last("tkd_zaz_pnm_saveNumberInfo")->args,
              (std::vector<std::string>{named(&native), "3", "7", quoted("Desk")}));
    pnm.addNumber("+1555", true);
    EXPECT_EQ(fake().last("tkd_zaz_pnm_addNumber")->args,
              (std::vector<std::string>{named(&native), quoted("+1555"), "1"}));
    pnm.releaseNumber(4);
    pnm.restoreNumber(5);
    EXPECT_EQ(fake().last("tkd_zaz_pnm_releaseNumber")->args[1], "4");
    EXPECT_EQ(fake().last("tkd_zaz_pnm_restoreNumber")->args[1], "5");
}

TEST_F(PhoneNumberManager, NullManagerDoesNothingAndAnswersDefaults)
{
    ZazPhoneNumberManager pnm(*ctx, nullptr);
    pnm.tryUpdate();
    pnm.addNumber("1", false);
    pnm.releaseNumber(1);
    pnm.resetError();
    EXPECT_EQ(pnm.size(), 0u);
    EXPECT_FALSE(pnm.isHavePendingRequest());
    EXPECT_FALSE(pnm.isAbleBuyMoreNumbers());
    EXPECT_EQ(pnm.failedRequest(), 0u);
    EXPECT_EQ(pnm.slotsCount(), 0);
    EXPECT_TRUE(pnm.loadGroups().service.empty());
    for (const char* name : {"tkd_zaz_pnm_setLink", "tkd_zaz_pnm_tryUpdate", "tkd_zaz_pnm_addNumber",
                             "tkd_zaz_pnm_releaseNumber", "tkd_zaz_pnm_resetError", "tkd_zaz_pnm_size"})
        EXPECT_EQ(fake().count(name), 0u) << name;
}

TEST_F(PhoneNumberManager, ListenersHearEventsInOrderOfAdding)
{
    std::vector<std::string> heard;
    tkd_zaz_PNMLink early{};
    {
        ZazPhoneNumberManager first(*ctx, TKDFake::Handle{&native});
        early = link;
    }
    int error = 0;
    early.onRequestFailed(TKDFake::Handle{&error}); // no manager: dropped without a line
    EXPECT_TRUE(panics().empty());
    EXPECT_TRUE(heard.empty());

    ZazPhoneNumberManager pnm(*ctx, TKDFake::Handle{&native});
    auto a = pnm.createListener([&] { heard.push_back("a changed"); },
                                [&](uint32_t k) { heard.push_back("a completed " + std::to_string(k)); },
                                [&](const TKD::Zaz::Api::ZazError& e) {
                                    heard.push_back("a failed " + e.mess.value_or("").toStdString());
                                });
    auto b = pnm.createListener([&] { heard.push_back("b changed"); });
    link.onChanged();
    link.onRequestCompleted(ZazPhoneNumberManager::kSave);
    static const char message[] = "No slots";
    TKD_FAKE_ON(tkd_zaz_error_message, [&error](void* e) {
        return e == &error ? tkd_EString{message, 8, 0} : tkd_EString{};
    });
    link.onRequestFailed(TKDFake::Handle{&error});
    EXPECT_EQ(heard, (std::vector<std::string>{"a changed", "b changed", "a completed 2", "a failed No slots"}));
    pnm.removeListener(a);
    pnm.removeListener(nullptr);
    heard.clear();
    link.onChanged();
    EXPECT_EQ(heard, (std::vector<std::string>{"b changed"}));
    EXPECT_TRUE(panics().empty());
}
