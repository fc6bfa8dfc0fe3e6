#pragma once
// The chat pages' signed-in window with a contacts filter over scripted rows: each row carries
// the short fields a list row reads (sort key, flags, acl1, numbers); the filter narrows them by
// mode (3: service users) and by the typed text in any letter case.
#include "ChatPages/ChatPagesFixture.h"
#include "TKD/Zaz/ZazContact.h"
#include "Tallik/Utils/BlockList.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Contacts {

struct FakeRow {
    std::string name{};
    uint64_t uid = 0; // 0: a telephone contact
    uint32_t flags = 0;
    uint64_t acl1 = 0;
    uint32_t numbers = 0;
    std::string number{}; // the default and call number
    uint64_t abId = 0;
    uint32_t status = 0; // connection status
    std::string key{};   // sort key; the name when empty
    uint64_t group = 0;  // a roster group's id
    std::string bio{};
    std::vector<std::string> phones{};                          // display forms, country "us"
    std::vector<std::pair<std::string, std::string>> socials{}; // protocol, value
};

class ContactsFixture : public ChatPages::ChatPagesFixture {
protected:
    void SetUp() override
    {
        ChatPagesFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return static_cast<uint32_t>(shown().size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact, [this](void*, uint32_t index) -> void* {
            auto list = shown();
            return index < list.size() ? handleOf(*list[index]) : nullptr;
        });
        TKD_FAKE_ON(tkd_zaz_cnt_connectionStatus,
                    [this](void* h) -> uint32_t { return rowOf(h) ? rowOf(h)->status : 0; });
        auto info = [this](void* h) {
            tkd_zaz_ContactInfo r{};
            const FakeRow* row = rowOf(h);
            if (!row) return r;
            auto& o = fake().make<TKDFake::Other>();
            r.id = row->abId;
            r.userId = row->uid ? row->uid : (row->group ? 1 : 0);
            r.extra = row->group;
            r.firstName = o.view(row->name);
            r.bio = o.view(row->bio);
            r.numbersCount = static_cast<uint32_t>(row->phones.size());
            r.socialIdsCount = static_cast<uint32_t>(row->socials.size());
            r.source = static_cast<tkd_zaz_cni*>(h);
            return r;
        };
        TKD_FAKE_ON(tkd_zaz_cnt_abInfo, info);
        TKD_FAKE_ON(tkd_zaz_cnt_userInfo, [info](void* h, void*) { return info(h); });
        TKD_FAKE_ON(tkd_zaz_cni_number, [this](void* h, uint32_t i) {
            tkd_zaz_PhoneNumberInfo n{};
            const FakeRow* row = rowOf(h);
            if (!row || i >= row->phones.size()) return n;
            auto& o = fake().make<TKDFake::Other>();
            n.type = 1;
            n.country = o.view("us");
            n.display = o.view(row->phones[i]);
            n.e164 =
                o.view(TKD::Zaz::ZazPhoneNumberInfo::makeE164(QString::fromStdString(row->phones[i])).toStdString());
            return n;
        });
        TKD_FAKE_ON(tkd_zaz_cni_socialId, [this](void* h, uint32_t i) {
            tkd_zaz_SocialIdInfo n{};
            const FakeRow* row = rowOf(h);
            if (!row || i >= row->socials.size()) return n;
            auto& o = fake().make<TKDFake::Other>();
            n.protocol = o.view(row->socials[i].first);
            n.value = o.view(row->socials[i].second);
            return n;
        });
    }

    const FakeRow* rowOf(void* h) const
    {
        for (size_t i = 0; i < m_handles.size() && i < rows.size(); ++i)
            if (m_handles[i] == h) return &rows[i];
        return nullptr;
    }
    // The rows the filter shows now.
    std::vector<const FakeRow*> shown() const
    {
        std::vector<const FakeRow*> out;
        const QString needle = QString::fromStdString(filterText).toLower();
        for (const FakeRow& r : rows) {
            if (filterMode == 3 && r.uid == 0) continue;
            if (!needle.isEmpty() && !QString::fromStdString(r.name).toLower().contains(needle)) continue;
            out.push_back(&r);
        }
        return out;
    }
    void* handleOf(const FakeRow& r)
    {
        const size_t i = static_cast<size_t>(&r - rows.data());
        while (m_handles.size() <= i) m_handles.push_back(nullptr);
        if (m_handles[i]) return m_handles[i];
        auto& c = fake().make<TKDFake::Contact>();
        c.info.id = r.abId;
        c.info.userId = r.uid;
        c.info.flags = r.flags;
        c.info.acl = r.acl1;
        c.info.numbersCount = r.numbers;
        c.info.key = c.view(r.key.empty() ? r.name : r.key);
        c.info.name = c.view(r.name);
        c.info.display = c.view(r.number);
        c.info.callNumber = c.view(r.number);
        m_handles[i] = c.handle();
        return c.handle();
    }
    // The contact model of row i, loaded.
    std::shared_ptr<TKD::Zaz::ZazContact> contactOf(size_t i)
    {
        auto c = std::make_shared<TKD::Zaz::ZazContact>(ctx(), static_cast<tkd_zaz_cnt*>(handleOf(rows.at(i))));
        c->loadFullInfo();
        return c;
    }
    // Blocks the service users and numbers given, as the service's list answers.
    void block(const std::string& contactsJson)
    {
        useTestApi();
        const size_t before = http().sent.size();
        Tallik::Utils::BlockList::of(ctx()).loadBlockedContacts();
        ASSERT_EQ(http().sent.size(), before + 1);
        http().sent.back()->answer(200, R"({"retcode":0,"contacts":)" + contactsJson + "}");
    }

    // The web API's base for the requests a test answers.
    static void useTestApi()
    {
        static const std::string api = "https://api.test/v4/";
        TKD_FAKE_ON(tkd_apiURL, [] { return tkd_EString{api.data(), static_cast<int32_t>(api.size()), 0}; });
    }
    // The profile-card service's answer of one half-width "Web" links card with twelve links on
    // host: more than the card shows, so it offers "Show more".
    static std::string twelveLinksCard(const std::string& host)
    {
        std::string links;
        for (int i = 0; i < 12; ++i)
            links += (i ? "," : "") + std::string(R"({"link":"https://)") + host + "/" + std::to_string(i) + R"("})";
        return R"({"external_configuration":{"configuration":{"contents":[)"
               R"({"type":"links","alignment":"half_width","caption":"Web","links":[)" +
               links + R"(]}]}}})";
    }

    enum class Cards { madeAgain, kept };
    // Answers the pending profile-cards request (the last one sent unless given) with a full-width
    // links card of host, expands the card, runs rebuild and expects the page area's cards built
    // again with the card still expanded; or, kept, the same cards, expanded, under a press on
    // "Hide" held across the rebuild that still taps.
    void expectAnExpandedCardOutlives(const std::string& host, const std::function<void()>& rebuild,
                                      RestSupport::FakeTransport::Sent* cardsRequest = nullptr,
                                      Cards expect = Cards::madeAgain)
    {
        std::string card = twelveLinksCard(host);
        card.replace(card.find("half_width"), 10, "full_width");
        (cardsRequest ? cardsRequest : http().sent.back().get())->answer(200, card);
        settle();
        ASSERT_EQ(shownCardExpandText(), "Show more");
        QTest::mouseClick(shownCardExpand(), Qt::LeftButton, {}, shownCardExpand()->rect().center());
        settle();
        ASSERT_EQ(shownCardExpandText(), "Hide");
        QPointer<QWidget> before = area().page()->findChild<QWidget*>("ugcLayout");
        QPointer<QWidget> hide = shownCardExpand();
        if (expect == Cards::kept) QTest::mousePress(hide, Qt::LeftButton, {}, hide->rect().center());
        rebuild();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (expect == Cards::madeAgain) {
            ASSERT_TRUE(before.isNull()) << "the cards were built again";
            EXPECT_EQ(shownCardExpandText(), "Hide");
            return;
        }
        ASSERT_TRUE(before) << "the same cards";
        EXPECT_EQ(shownCardExpandText(), "Hide");
        ASSERT_TRUE(hide) << "the same Hide under the press";
        QTest::mouseRelease(hide, Qt::LeftButton, {}, hide->rect().center());
        settle();
        EXPECT_EQ(shownCardExpandText(), "Show more") << "the held press taps";
    }
    // The shown "Show more"/"Hide" control of the profile cards in the page area, or nullptr.
    QWidget* shownCardExpand()
    {
        for (auto* w : area().page()->findChildren<QWidget*>("ugcExpand"))
            if (w->isVisibleTo(area().page())) return w;
        return nullptr;
    }
    QString shownCardExpandText()
    {
        QWidget* w = shownCardExpand();
        auto* l = w ? qobject_cast<QLabel*>(w) : nullptr;
        if (w && !l) l = w->findChild<QLabel*>();
        return l ? l->text() : QString();
    }

    std::vector<FakeRow> rows; // reserve before handles are taken: handles index into it

private:
    std::vector<void*> m_handles;
};

} // namespace Contacts
