/*
 * Replaces the answers of the native core with data held in maps, so that widgets can be tested
 * against a running session. start() installs handlers that read these maps when they are called,
 * which lets a test change a lookup or a flag later and have the next call see it. Personas must
 * be added before start(), since it announces those known at that time. After that, answer()
 * pushes a changed lookup through the client's update callback, and turn() lets scheduled work
 * run.
 */
#pragma once
// Window 1 with a started user session over the fake core: personas 100 ("Ann", two numbers) and
// 200 ("Bob", one), the main persona selected with its first number, number lookups answered from
// a table, an 800 x 600 root carrying the overlay, and the kit's fonts. Grabs go to
// <build>/grabs/persona/.
#include "../../../tkd/tests/Session/FakeAccount.h"
#include "TKD/TkdUserSession.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazPersona.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Overlay/AppOverlay.h"
#include "Tallik/Widgets/Overlay/OverlayLayer.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>
#include <QTest>

#include <map>
#include <string>

// Initialised in this order, with e164 as bare digits: {"15550001", "+1 555-0001", "US"}.
struct FakeNumber {
    std::string e164, display, country;
};

// Tests fill this by position: {7, 5000, 300, false} is user 7, call price 5000, message price
// 300, answer still out. User 0 means nobody is behind the number.
struct FakeLookup {
    uint64_t user = 0;
    int32_t callPrice = 0;
    int32_t msgPrice = 0;
    bool answered = true;
};

class PersonaFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        // One application serves all tests of the process and is never deleted. QApplication keeps
        // references to argc and argv, so both are static.
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "persona_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        SessionFixture::SetUp();
        EXPECT_TRUE(Tallik::Style::AssetStore::of(*ctx).fontsRegistered());
        addPersona(100, "Ann", {{"15550001", "+1 555-0001", "US"}, {"4930123", "+49 30 123", "DE"}});
        addPersona(200, "Bob", {{"15550003", "+1 555-0003", "US"}});
    }
    void TearDown() override
    {
        // The widgets go first, together with their deferred deletions, while the session and
        // context they may use still exist. If start() was not called, m_root is null and the
        // delete does nothing.
        delete m_root;
        m_root = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SessionFixture::TearDown();
    }

    // The account gets only the E.164 forms; names and full numbers stay here under the same uid,
    // where the handlers find them. The list is copied before numbers is moved away.
    void addPersona(uint64_t uid, std::string name, std::vector<FakeNumber> numbers)
    {
        std::vector<std::string> e164;
        for (const auto& n : numbers) e164.push_back(n.e164);
        account.add(uid, e164);
        names[uid] = std::move(name);
        details[uid] = std::move(numbers);
    }

    // Starts the session; with ready, the client reports the main persona (and its first number).
    void start(bool ready = true)
    {
        account.script();
        TKD_FAKE_ON(tkd_zaz_cni_number, [this](void* i, uint32_t k) {
            tkd_zaz_PhoneNumberInfo n{};
            FakePersona* p = account.byInfo(i);
            // An unknown handle or an index past the end gives a zeroed record. Ann has two
            // numbers, so index 2 comes back empty.
            if (!p || k >= details[p->uid].size()) return n;
            const FakeNumber& f = details[p->uid][k];
            n.type = 1;
            n.e164 = view(f.e164);
            n.display = view(f.display);
            n.country = view(f.country);
            return n;
        });
        TKD_FAKE_ON(tkd_zaz_user_info, [this](void* u) {
            tkd_zaz_UserInfo i{};
            if (FakePersona* p = account.byUser(u)) {
                i.uid = p->uid;
                i.flags = 1;
                i.name = view(names[p->uid]);
            }
            return i;
        });
        // Each persona's contacts list holds the persona's own contact (named as its user).
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void* p) -> void* {
            FakePersona* x = account.find(p);
            // The address of the map's value serves as the handle. A std::map never moves its
            // elements, so handles stay valid when more are added.
            return x ? &contactLists[x->uid] : nullptr;
        });
        // Creates the handle on first request; the same uid gets the same one afterwards.
        TKD_FAKE_ON(tkd_zaz_cnl_needForUser, [this](void*, uint64_t uid) -> void* { return &ownContacts[uid]; });
        TKD_FAKE_ON(tkd_zaz_cnt_shortInfo, [this](void* c, void*) {
            tkd_zaz_ShortContactInfo i{};
            // Goes back from handle to uid by comparing addresses, so only contacts requested
            // before are found.
            for (auto& [uid, handle] : ownContacts)
                if (&handle == c) {
                    i.userId = uid;
                    i.flags = contactFlags[uid];
                    i.name = view(names[uid]);
                }
            return i;
        });
        TKD_FAKE_ON(tkd_zaz_user_onlineStatus, [](void*) { return 1; });
        TKD_FAKE_ON(tkd_zaz_cli_getNLCEntry, [this](void*, void* number) {
            tkd_zaz_NLCEntry e{};
            const std::string key = textOf(number);
            // Recorded before the table is consulted, so numbers without an entry are listed too.
            asked.push_back(key);
            // The entry refers to a string kept in a member, because the local key is gone once
            // the handler returns.
            lookupKeys[key] = key;
            e.number = view(lookupKeys[key]);
            // A number missing from the table leaves answered at 0, which widgets see as still
            // waiting.
            auto it = lookups.find(key);
            if (it != lookups.end()) {
                e.result = it->second.user;
                e.callPrice = it->second.callPrice;
                e.messagePrice = it->second.msgPrice;
                e.answered = it->second.answered ? 1 : 0;
            }
            return e;
        });
        TKD_FAKE_ON(tkd_us_setOnlineStatus, [this](void*, int32_t s) { statuses.push_back(s); });
        // The subscription list: the ids in subscriptions, ready as given.
        TKD_FAKE_ON(tkd_us_subscriptions, [this](void*) -> void* { return &m_subscriptionList; });
        // Positions follow the order of the ids, not of insertion: with 30 and 10 in the map, 10
        // is at 0 and 30 at 1. tkd_sl_at below walks the same order.
        TKD_FAKE_ON(tkd_sl_findPos, [this](void*, uint64_t id) -> int32_t {
            int32_t i = 0;
            for (const auto& [sid, ready] : subscriptions) {
                if (sid == id) return i;
                ++i;
            }
            return -1;
        });
        TKD_FAKE_ON(tkd_sl_at, [this](void*, int32_t index) {
            tkd_SubscriptionInfo r{};
            auto it = subscriptions.begin();
            // The index must be a position that findPos returned for the present contents; there
            // is no range check.
            std::advance(it, index);
            r.id = it->first;
            r.isReady = it->second ? 1 : 0;
            return r;
        });
        // The stored values and all handlers are in place before the session starts and can ask
        // for them.
        stored["subscriptionId"] = "77";
        stored["wsToken"] = "tok";
        TKD::TkdUserSession::startDefaultSession(*ctx);
        session = TKD::TkdUserSession::current(*ctx);
        // Starts at 1, so the persona at index 0 is not announced here.
        for (size_t i = 1; i < account.personas.size(); ++i)
            account.clientLink.callbacks.onPersonaAdded(0, account.personas[i].uid);
        if (ready) account.clientLink.callbacks.onClientReady(0);
        m_root = new QWidget;
        m_root->setObjectName("root");
        m_root->resize(800, 600);
        Tallik::Widgets::OverlayRoot::set(*ctx, m_root);
        m_root->show();
    }

    // A lookup answer arrives for number.
    void answer(const std::string& number, FakeLookup l)
    {
        // The table changes before the update is sent, so a widget that asks again on the update
        // gets the same answer.
        lookups[number] = l;
        lookupKeys[number] = number;
        tkd_zaz_NLCEntry e{};
        e.number = view(lookupKeys[number]);
        e.result = l.user;
        e.callPrice = l.callPrice;
        e.messagePrice = l.msgPrice;
        e.answered = l.answered ? 1 : 0;
        TKD::Zaz::ZazClient::__onNLEntryUpdate(*ctx, 0, &e);
    }

    QWidget* root() { return m_root; }
    TKD::Zaz::ZazClient& client() { return *TKD::Zaz::ZazClient::single(*ctx); }
    Tallik::Widgets::OverlayLayer& layer() { return ctx->single<Tallik::Widgets::OverlayLayer>(); }
    size_t items() { return layer().items().size(); }
    QWidget* topItem() { return layer().items().empty() ? nullptr : layer().items().back()->widget(); }
    void turn() { scheduler->advance(0); }

    template <class T = QWidget>
    static T* find(QWidget* in, const QString& name)
    {
        // The kit's classes carry no meta object: found by name, cast by the C++ type.
        return in ? dynamic_cast<T*>(in->findChild<QWidget*>(name)) : nullptr;
    }
    // A null widget records a failure but leaves only this function; the calling test goes on.
    static void clickOn(QWidget* w, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, button, {}, w->rect().center());
    }
    // Matches a whole line, with level and text joined by one space.
    bool logged(const std::string& levelAndText) const
    {
        for (const TKDFake::LogLine& l : fake().logs())
            if (l.level + " " + l.text == levelAndText) return true;
        return false;
    }

    // Writes w (on white) at ratio 1 and 2 to <build>/grabs/persona/<name>[@2x].png.
    static void grab(QWidget& box, const QString& name)
    {
        // Rendering skips what lies under a shadow effect: a popup box is grabbed by its content.
        QLayoutItem* inner = box.graphicsEffect() && box.layout() ? box.layout()->itemAt(0) : nullptr;
        QWidget& w = inner && inner->widget() ? *inner->widget() : box;
        // A widget that was never laid out has no area to render, so it takes its preferred size
        // first.
        if (w.size().isEmpty()) w.adjustSize();
        const QString dir = QString(TK_BINARY_DIR) + "/grabs/persona";
        QDir().mkpath(dir);
        for (int dpr : {1, 2}) {
            // The ratio scales the pixels, not the layout: a 350 x 100 widget gives 350 x 100 and
            // then 700 x 200 pixels.
            QPixmap pm(w.size() * dpr);
            pm.setDevicePixelRatio(dpr);
            pm.fill(Qt::white);
            w.render(&pm);
            EXPECT_TRUE(pm.save(dir + '/' + name + (dpr == 2 ? "@2x" : "") + ".png"));
        }
    }

    FakeAccount account{fake()};
    std::map<uint64_t, std::string> names;
    std::map<uint64_t, std::vector<FakeNumber>> details;
    std::map<std::string, FakeLookup> lookups;
    // Only the addresses of these values matter, as handles; the numbers themselves are not read.
    std::map<uint64_t, int> contactLists, ownContacts;
    std::map<uint64_t, bool> subscriptions;    // id -> details loaded
    std::map<uint64_t, uint32_t> contactFlags; // the own contacts' flags (2: verified)
    std::map<std::string, std::string> lookupKeys;
    std::vector<int32_t> statuses;
    std::vector<std::string> asked; // numbers looked up, in order
    TKD::TkdUserSession* session = nullptr;

private:
    QWidget* m_root = nullptr;
    // Also just an address to hand out; the list's contents come from subscriptions.
    int m_subscriptionList = 0;
};
