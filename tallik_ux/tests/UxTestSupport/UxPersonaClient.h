#pragma once
// A recording client of the client harness whose personas are the C interface's, and a recorder
// of link callbacks that notes each one with whether it ran on the client's UI queue thread.
// The test's folder links ClientSupport and ServiceSupport of the client model's tests.
#include "ServiceSupport/DevServiceFixture.h"
#include "ZAZ/ClientConnectInfo.h"
#include "ZAZ/UxPersona.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace UxTest {

class UxPersonaClient : public ClientTest::RecordingClient {
public:
    using RecordingClient::RecordingClient;
    ZAZ::UI::APersona* createPersona(uint64_t uid) override { return new ZAZ::UxPersona(netClient(), uid); }
};

// Callbacks as "name refId detail"; every one off the UI thread is counted.
class CallbackLog {
public:
    static CallbackLog& get()
    {
        static CallbackLog log;
        return log;
    }
    void reset(ClientTest::TestUiQueue* ui)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ui = ui;
        m_events.clear();
        m_offThread = 0;
    }
    void note(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_ui || !m_ui->onThread()) ++m_offThread;
        m_events.push_back(event);
    }
    size_t count(const std::string& prefix) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const std::string& e : m_events) n += e.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    size_t offThread() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_offThread;
    }

private:
    mutable std::mutex m_mutex;
    ClientTest::TestUiQueue* m_ui = nullptr;
    std::vector<std::string> m_events;
    size_t m_offThread = 0;
};

// The local service and alice's client of C interface personas; the callback log follows its UI queue.
class UxDevServiceTest : public ClientTest::DevServiceTest {
protected:
    void SetUp() override
    {
        DevServiceTest::SetUp();
        CallbackLog::get().reset(&s.w.ui);
    }
    void TearDown() override
    {
        s.stop();
        DevServiceTest::TearDown();
    }
    // Creates and initialises alice's client, runs link on the UI thread, then connects with the
    // given login value of the connect settings.
    void startAlice(uint32_t netFlags, const std::function<void()>& link, uint32_t options = 0)
    {
        s.w.ui.run([&] {
            s.client = std::make_unique<UxPersonaClient>(s.w.io.loop, s.w.ui, s.w.clock, netFlags);
            s.client->init(alice.id);
            link();
            ZAZ::ClientConnectInfo login = ClientTest::chatLogin(url, alice.login, alice.token);
            login.options = options;
            s.client->connect(login, true);
        });
    }

    ClientTest::DevChatSession<UxPersonaClient> s;
};

} // namespace UxTest
