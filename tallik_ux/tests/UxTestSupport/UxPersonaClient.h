#pragma once
// A recording client of the client harness whose personas are the C interface's, and a recorder
// of link callbacks that notes each one with whether it ran on the client's UI queue thread.
// Include after the harness (ClientSupport/ClientHarness.h) of the test's folder.
#include "ZAZ/UxPersona.h"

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
        if (!m_ui || !m_ui->onThread())
            ++m_offThread;
        m_events.push_back(event);
    }
    size_t count(const std::string& prefix) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = 0;
        for (const std::string& e : m_events)
            n += e.rfind(prefix, 0) == 0 ? 1 : 0;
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

} // namespace UxTest
