#pragma once
// The client model over a window's UI queue for the adapter tests: a TKE::UIQueue whose wake-up
// posts one drain (tkd_runAll) to the harness's UI thread, and a recording client whose posts to
// the UI go into that queue, so that every model event and every adapter callback runs from a
// drain of the window's queue. The client builds the number adapters; its persona builds the
// call history (asking for the first 40 calls) and the meetings manager of the interface.
#include "ServiceSupport/DevServiceFixture.h"
#include "TKD/Handle.h"
#include "TKE/UIQueue.h"
#include "UxTestSupport/NativeText.h"
#include "ZAZ/UxMeetingsManager.h"
#include "ZAZ/UxNLCache.h"
#include "ZAZ/UxPNM.h"
#include "ZAZ/UxPhoneHistory.h"
#include "tkd_api.h"

#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace UxTest {

// Whether the current thread is inside a drain of a DrainedQueue.
inline thread_local bool t_inDrain = false;

class DrainedQueue : public TKE::UIQueue {
public:
    using Ptr = RefObj::Ptr<DrainedQueue>;
    explicit DrainedQueue(ClientTest::TestUiQueue& ui) : m_ui(ui) {}

protected:
    void wakeUpInit() override { postDrain(); }
    void wakeUp() override { postDrain(); }
    void wakeUpSync() override { postDrain(); }

private:
    void postDrain()
    {
        Ptr self(this);
        m_ui.post([self] {
            t_inDrain = true;
            tkd_runAll(TKD::handleOf<tkd_queue>(self.get()));
            t_inDrain = false;
        });
    }
    ClientTest::TestUiQueue& m_ui;
};

// The links the next personas give their history and meetings manager at creation, before any
// answer of the service can reach them (a test sets them before it starts the client).
inline tkd_zaz_PhoneHistoryLink g_historyLink{};
inline tkd_zaz_mm_Link g_meetingsLink{};

class TestUxPersona : public ClientTest::TestPersona {
public:
    using TestPersona::TestPersona;
    ZAZ::UI::ACallHistory* createCallHistory() override
    {
        auto* h = new ZAZ::UxPhoneHistory(m_netClient.get());
        tkd_zaz_ph_setLink(TKD::handleOf<tkd_zaz_ph>(static_cast<ZAZ::UI::ACallHistory*>(h)), &g_historyLink);
        h->load(40);
        return h;
    }
    ZAZ::UI::AMeetingsManager* createMeetingsManager() override
    {
        auto* m = new ZAZ::UxMeetingsManager(this);
        tkd_zaz_mm_setLink(TKD::handleOf<tkd_zaz_mm>(static_cast<ZAZ::UI::AMeetingsManager*>(m)), &g_meetingsLink);
        return m;
    }
};

// Number-lookup records the cache reported, copied (the record lives only during the call).
struct SeenEntry {
    uint64_t result;
    int32_t callPrice, messagePrice;
    std::string number;
    uint32_t answered;
    bool inDrain;
};

class UxModelClient : public ClientTest::RecordingClient {
public:
    UxModelClient(ASIO::EventLoop& loop, ClientTest::TestUiQueue& ui, ZAZ::UI::LoopClock::Ptr clock, uint32_t flags)
        : RecordingClient(loop, ui, std::move(clock), flags), queue(makeRef<DrainedQueue>(ui))
    {}

    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new TestUxPersona(netClient(), uid); }
    ZAZ::UI::APhoneNumberManager* createPhoneNumberManager() override { return new ZAZ::UxPNM(netClient()); }
    ZAZ::UI::ANLCache* createNLCache() override
    {
        return new ZAZ::UxNLCache(netClient(), [this](const tkd_zaz_NLCEntry& e) {
            entries.push_back({e.result, e.callPrice, e.messagePrice,
                               std::string(e.number.ptr, static_cast<size_t>(e.number.len)), e.answered, t_inDrain});
        });
    }
    void postToUI(Callable fn) override { queue->post(std::move(fn)); }

    ZAZ::UI::ACallHistory* history() const { return mainPersona() ? mainPersona()->callHistory() : nullptr; }
    ZAZ::UI::AMeetingsManager* meetings() const { return mainPersona() ? mainPersona()->meetingsManager() : nullptr; }

    DrainedQueue::Ptr queue;
    std::vector<SeenEntry> entries; // UI thread
};

using UxSession = ClientTest::DevChatSession<UxModelClient>;

// What the C callbacks of a test saw, in order, and whether one ran outside a drain of a
// DrainedQueue. Callbacks run on the UI thread; the test reads from its own.
class SeenEvents {
public:
    void add(std::string event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(event));
        m_outsideDrain = m_outsideDrain || !t_inDrain;
    }
    size_t count(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const std::string& e : m_events) n += e == event ? 1 : 0;
        return n;
    }
    // The events that begin with prefix.
    std::vector<std::string> starting(const std::string& prefix)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::string> out;
        for (const std::string& e : m_events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size();
    }
    bool outsideDrain()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_outsideDrain;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.clear();
        m_outsideDrain = false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_events;
    bool m_outsideDrain = false;
};

// One field of a record's layout: its offset (or the record's size) and the described value.
struct LayoutField {
    const char* name;
    size_t offset, expected;
};

inline void expectLayout(std::initializer_list<LayoutField> fields)
{
    for (const LayoutField& f : fields) EXPECT_EQ(f.offset, f.expected) << f.name;
}

inline std::string text(tkd_EString v)
{
    return std::string(v.ptr ? v.ptr : "", static_cast<size_t>(v.len > 0 ? v.len : 0));
}


} // namespace UxTest
