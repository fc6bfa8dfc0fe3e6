// A persona's contacts list and filters through the exports against the local service: the link
// callbacks on the UI thread, a filter by name, a saved contact, a favourite and temporary contacts.
#include "tkd_api.h"
#include "TKD/Handle.h"

#include "DevService/Chat/Contacts.h"
#include "TestSupport/LogCapture.h"
#include "UxTestSupport/Texts.h"
#include "UxTestSupport/UxPersonaClient.h"
#include "ZAZ/UI/Contacts/AContact.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"
#include "ZAZ/UI/Contacts/AContactsList.h"
#include "ZAZ/UI/Contacts/ContactInfo.h"
#include "ZAZ/UxContactsFilter.h"

#include <gtest/gtest.h>

#include <string>

using namespace ClientTest;
using DevService::Chat::ContactRecord;
using DevService::Chat::Contacts;
using UxTest::CallbackLog;

namespace {

using UxTest::nativeText;
using UxTest::str;

constexpr int32_t kListRef = 7;
constexpr int32_t kFilterRef = 3;
// Users resolved and roster requested; the login value synchronises the main client's list with
// the service.
constexpr uint32_t kNetFlags = 3;
constexpr uint32_t kLoginValue = ZAZ::UI::NetClient::kRosterInContacts;

void note(const char* what, int32_t refId, tkd_zaz_cnt* contact)
{
    CallbackLog::get().note(std::string(what) + " " + std::to_string(refId) + " " +
                            str(tkd_zaz_cnt_shortInfo(contact, nullptr).name));
}

// One callback of the link per event name.
template <const char* What>
void onContact(int32_t refId, tkd_zaz_cnt* contact)
{
    note(What, refId, contact);
}

template <const char* What>
void onRef(int32_t refId)
{
    CallbackLog::get().note(std::string(What) + " " + std::to_string(refId));
}

constexpr char kAdded[] = "added";
constexpr char kChanged[] = "changed";
constexpr char kRemoved[] = "removed";
constexpr char kReady[] = "ready";
constexpr char kFilterAdded[] = "filter added";
constexpr char kFilterRemoved[] = "filter removed";
constexpr char kSourceReady[] = "source ready";
constexpr char kSuggestions[] = "suggestions";

class UxContactsDevService : public UxTest::UxDevServiceTest {
protected:
    uint64_t put(const std::string& first, const std::string& last, const std::string& phone)
    {
        ContactRecord r;
        r.firstName = first;
        r.lastName = last;
        if (!phone.empty()) r.phones = {phone};
        return chat->contacts().put(alice.id, r);
    }
    // Creates alice's client, links the main persona's contacts list, connects, and waits until
    // the list is ready.
    void start()
    {
        startAlice(kNetFlags, [&] {
            list = tkd_zaz_per_contacts(TKD::handleOf<tkd_zaz_per>(s.client->mainPersona()));
            tkd_zaz_ContactsListLink link{};
            link.onContactAdded = onContact<kAdded>;
            link.onContactChanged = onContact<kChanged>;
            link.onContactRemoved = onContact<kRemoved>;
            link.onContactsReady = onRef<kReady>;
            tkd_zaz_cnl_setLink(TKD::handleOf<tkd_zaz_cnl>(list), &link);
            tkd_zaz_cnl_setRefId(TKD::handleOf<tkd_zaz_cnl>(list), kListRef);
        }, kLoginValue);
        ASSERT_TRUE(s.until([&] { return CallbackLog::get().count("ready 7") > 0; })) << "the contacts are ready";
    }
    tkd_zaz_cnt* contactNamed(const std::string& name)
    {
        tkd_zaz_cnt* found = nullptr;
        s.w.ui.run([&] {
            auto* l = static_cast<ZAZ::UI::AContactsList*>(list);
            for (const auto& e : l->contacts())
                if (e.contact->displayName == name) found = TKD::handleOf<tkd_zaz_cnt>(e.contact.get());
        });
        return found;
    }

    void* list = nullptr;
};

} // namespace

TEST_F(UxContactsDevService, TheListTellsTheUiOfEachContactOnItsThreadThenThatItIsReady)
{
    put("Zed", "Ray", "+1 555-000-1111");
    put("Ann", "Bell", "");
    start();
    EXPECT_EQ(CallbackLog::get().count("added 7 "), 2u);
    EXPECT_EQ(CallbackLog::get().count("ready 7"), 1u);
    EXPECT_EQ(CallbackLog::get().offThread(), 0u) << "every callback runs on the UI queue's thread";
    s.w.ui.run([&] {
        EXPECT_EQ(tkd_zaz_cnl_size(TKD::handleOf<tkd_zaz_cnl>(list)), 2u);
        EXPECT_EQ(tkd_zaz_cnl_ownerUID(TKD::handleOf<tkd_zaz_cnl>(list)), alice.id);
        EXPECT_EQ(tkd_zaz_cnl_getRefId(TKD::handleOf<tkd_zaz_cnl>(list)), kListRef);
        EXPECT_EQ(tkd_zaz_cnl_refId(TKD::handleOf<tkd_zaz_cnl>(list)), kListRef);
        tkd_string* number = nativeText("+1 (555) 000-1111");
        auto* zed = tkd_zaz_cnl_findForPhoneNumber(TKD::handleOf<tkd_zaz_cnl>(list), number);
        ASSERT_NE(zed, nullptr);
        const tkd_zaz_ShortContactInfo r = tkd_zaz_cnt_shortInfo(zed, nullptr);
        EXPECT_EQ(str(r.name), "Zed Ray");
        EXPECT_EQ(r.numbersCount, 1u) << "an address-book contact without a user shows its numbers";
        EXPECT_EQ(tkd_zaz_cnt_isHaveNumber(zed, number), 1);
        // The whole number, normalised; a part of it is not the contact's number.
        const struct {
            const char* text;
            int32_t has;
        } cases[] = {{"+15550001111", 1}, {"5550001111", 1}, {"(555) 000-1111", 1}, {"0001111", 0}, {"555", 0},
                     {"+5550001111", 0},  {"", 0},           {"+1 555 000 1112", 0}};
        for (const auto& c : cases) {
            tkd_string* asked = nativeText(c.text);
            EXPECT_EQ(tkd_zaz_cnt_isHaveNumber(zed, asked), c.has) << c.text;
            tkd_destroyStdString(asked);
        }
        const tkd_zaz_ContactInfo ab = tkd_zaz_cnt_abInfo(zed);
        EXPECT_EQ(ab.id, r.id);
        EXPECT_EQ(str(ab.firstName), "Zed");
        EXPECT_EQ(str(tkd_zaz_cni_number(ab.source, 0).display), "+1 555-000-1111");
        tkd_destroyStdString(number);
    });
}

TEST_F(UxContactsDevService, AFilterFindsByNameAndFollowsASavedNameThatNoLongerMatches)
{
    const uint64_t zedId = put("Zed", "Ray", "");
    put("Ann", "Bell", "");
    start();
    TestSupport::LogCapture log;
    tkd_zaz_cnf* filter = nullptr;
    s.w.ui.run([&] {
        filter = tkd_zaz_cnl_createFilter(TKD::handleOf<tkd_zaz_cnl>(list), 0);
        tkd_zaz_ContactsFilterLink link{};
        link.onContactAdded = onContact<kFilterAdded>;
        link.onContactRemoved = onContact<kFilterRemoved>;
        link.onSourceReady = onRef<kSourceReady>;
        tkd_zaz_cnf_setLink(filter, &link);
        tkd_zaz_cnf_setRefId(filter, kFilterRef);
        tkd_string* text = nativeText("ze");
        tkd_zaz_cnf_init(filter, ZAZ::UI::AContactsFilter::All, text);
        tkd_destroyStdString(text);
        EXPECT_EQ(tkd_zaz_cnf_personaUID(filter), alice.id);
        EXPECT_EQ(tkd_zaz_cnf_getRefId(filter), kFilterRef);
        EXPECT_EQ(tkd_zaz_cnf_isLikeNumber(filter), 0);
    });
    ASSERT_TRUE(s.until([&] { return tkd_zaz_cnf_size(filter) == 1; }));
    s.w.ui.run([&] {
        auto* zed = tkd_zaz_cnf_contact(filter, 0);
        ASSERT_NE(zed, nullptr);
        EXPECT_EQ(tkd_zaz_cnt_shortInfo(zed, filter).id, zedId);
        EXPECT_EQ(tkd_zaz_cnf_contact(filter, 1), nullptr);
        EXPECT_EQ(log.countContaining("try get contact 1 but filter size is 1"), 1u);

        auto* info = tkd_zaz_cni_create();
        tkd_string* first = nativeText("Max");
        tkd_zaz_cni_swapFirstName(info, first);
        tkd_zaz_cnl_saveContact(TKD::handleOf<tkd_zaz_cnl>(list), zedId, info);
        tkd_zaz_cni_release(info);
        tkd_destroyStdString(first);
    });
    ASSERT_TRUE(s.until([&] { return chat->contacts().find(alice.id, zedId)->firstName == "Max"; }));
    ASSERT_TRUE(s.until([&] { return tkd_zaz_cnf_size(filter) == 0; })) << "\"MAX\" does not hold \"ZE\"";
    EXPECT_GE(CallbackLog::get().count("changed 7 Max"), 1u);
    EXPECT_EQ(CallbackLog::get().count("filter removed 3"), 1u);
    EXPECT_EQ(CallbackLog::get().offThread(), 0u);
    const size_t filterAdds = CallbackLog::get().count("filter added");
    s.w.ui.run([&] { tkd_zaz_cnf_destroy(filter); });

    ContactRecord zeb;
    zeb.id = 900;
    zeb.firstName = "Zeb";
    chat->contacts().pushRecords(alice.id, {zeb}, {});
    ASSERT_TRUE(s.until([&] { return CallbackLog::get().count("added 7 Zeb") == 1; }));
    EXPECT_EQ(CallbackLog::get().count("filter added"), filterAdds) << "nothing reaches the UI after destroy";
}

TEST_F(UxContactsDevService, AFavouriteReachesTheServiceAndTheContactsFlags)
{
    const uint64_t id = put("Fay", "Vail", "");
    start();
    s.w.ui.run([&] { tkd_zaz_cnl_setFavorite(TKD::handleOf<tkd_zaz_cnl>(list), id, 1); });
    ASSERT_TRUE(s.until([&] { return (chat->contacts().find(alice.id, id)->flags & Contacts::kFavorite) != 0; }));
    tkd_zaz_cnt* fay = contactNamed("Fay Vail");
    ASSERT_NE(fay, nullptr);
    ASSERT_TRUE(s.until([&] { return tkd_zaz_cnt_isHavePendingRequest(fay) == 0; }));
    s.w.ui.run([&] {
        EXPECT_NE(tkd_zaz_cnt_shortInfo(fay, nullptr).flags & ZAZ::UI::AContact::Favorite, 0u);
        EXPECT_NE(tkd_zaz_cnt_abInfo(fay).kind & ZAZ::UI::ContactInfo::Favorite, 0u);
    });
    EXPECT_EQ(CallbackLog::get().offThread(), 0u);
}

TEST_F(UxContactsDevService, AnUnknownUserGetsOneTemporaryContactThatTheCallerReleases)
{
    start();
    s.w.ui.run([&] {
        auto* first = tkd_zaz_cnl_needForUser(TKD::handleOf<tkd_zaz_cnl>(list), bob.id);
        auto* second = tkd_zaz_cnl_needForUser(TKD::handleOf<tkd_zaz_cnl>(list), bob.id);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first, second);
        EXPECT_EQ(tkd_zaz_cnl_findByUID(TKD::handleOf<tkd_zaz_cnl>(list), bob.id, 0), nullptr) << "not in the list";
        EXPECT_NE(tkd_zaz_cnt_user(first), nullptr) << "bound to the user";
        EXPECT_EQ(tkd_zaz_cnt_release(second), 1u);
        EXPECT_EQ(tkd_zaz_cnt_release(first), 0u);
    });
}

TEST_F(UxContactsDevService, AnIndexPastTheMainListReadsTheSuggestionsAndOnePastBothIsNull)
{
    for (const char* last : {"Ash", "Birch", "Cedar"}) put("Zed", last, "+1 555-0102");
    put("Ann", "Bell", "+1 555-0199");
    start();
    tkd_zaz_cnf* filter = nullptr;
    s.w.ui.run([&] {
        filter = tkd_zaz_cnl_createFilter(TKD::handleOf<tkd_zaz_cnl>(list), 0);
        tkd_zaz_ContactsFilterLink link{};
        link.onSuggestionsUpdated = onRef<kSuggestions>;
        tkd_zaz_cnf_setLink(filter, &link);
        tkd_zaz_cnf_setRefId(filter, kFilterRef);
        tkd_string* text = nativeText("+15550102"); // bob's number: the service suggests him
        tkd_zaz_cnf_init(filter, ZAZ::UI::AContactsFilter::All, text);
        tkd_destroyStdString(text);
        EXPECT_EQ(tkd_zaz_cnf_isLikeNumber(filter), 1);
    });
    ASSERT_TRUE(s.until([&] { return CallbackLog::get().count("suggestions 3") > 0; })) << "the service suggests";
    // A first update may come before the service's answer: wait for the suggestions themselves.
    ASSERT_TRUE(s.until([&] { return tkd_zaz_cnf_size(filter) > 3; })) << "the suggestions arrive";
    TestSupport::LogCapture log;
    s.w.ui.run([&] {
        auto* f = TKD::objectOrNull<ZAZ::UxContactsFilter>(filter);
        ASSERT_EQ(f->contacts().size(), 3u) << "the three Zeds share the number";
        const size_t suggested = f->suggestions().size();
        ASSERT_GT(suggested, 0u);
        EXPECT_EQ(tkd_zaz_cnf_isSuggestionsReady(filter), 1);
        EXPECT_EQ(tkd_zaz_cnf_size(filter), 3u + suggested);
        EXPECT_EQ(static_cast<const void*>(tkd_zaz_cnf_contact(filter, 2)),
                  static_cast<const void*>(f->contacts()[2].contact.get()));
        EXPECT_EQ(static_cast<const void*>(tkd_zaz_cnf_contact(filter, 3)),
                  static_cast<const void*>(f->suggestions()[0].contact.get()))
            << "index 3 is the first suggestion";
        bool bobSuggested = false;
        for (uint32_t i = 3; i < 3u + suggested; ++i)
            bobSuggested |= tkd_zaz_cnt_shortInfo(tkd_zaz_cnf_contact(filter, i), filter).userId == bob.id;
        EXPECT_TRUE(bobSuggested);
        const uint32_t past = static_cast<uint32_t>(3u + suggested);
        EXPECT_EQ(tkd_zaz_cnf_contact(filter, past), nullptr);
        EXPECT_EQ(log.countContaining("try get contact " + std::to_string(past) + " but filter size is " +
                                      std::to_string(past)),
                  1u);
        tkd_zaz_cnf_destroy(filter);
    });
    EXPECT_EQ(CallbackLog::get().offThread(), 0u);
}
