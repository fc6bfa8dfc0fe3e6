#pragma once
// A DP listener that writes every event as one text line, for comparing event sequences.
#include "DP/Net/IEventListener.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace DPTest {

class RecordingListener : public DP::Net::IEventListener {
public:
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int destroyed() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_destroyed;
    }
    // Runs inside the delivery of the named event (first word of its line), after recording it.
    std::function<void(const std::string&)> hook;

    void detstroyEventListener() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_destroyed;
        }
        add("destroyed");
    }
    void onSrvConnectionChanged(uint32_t state) override { add("srv " + std::to_string(state)); }
    void onCnfJoined(uint32_t c) override { add("cnfJoined " + std::to_string(c)); }
    void onCnfKicked(uint32_t c) override { add("cnfKicked " + std::to_string(c)); }
    void onCnfDeclined(const char* n, const char* r) override { add(std::string("cnfDeclined ") + n + " " + r); }
    void onAddNewNode(uint32_t n, uint32_t c) override { add(two("addNode", n, c)); }
    void onGetNodeInfo(uint32_t n, uint32_t c) override { add(two("nodeInfo", n, c)); }
    void onNodeLeave(uint32_t n, uint32_t c) override { add(two("nodeLeave", n, c)); }
    void onNodeData(uint32_t s, RefObj::Ptr<DP::Net::Data> d) override
    {
        add("nodeData " + std::to_string(s) + (d ? " data" : " none"));
    }
    void onDCNodeData(const char* s, const uint8_t* d, uint32_t n) override
    {
        add(std::string("dcNodeData ") + s + " " + std::string(reinterpret_cast<const char*>(d), n));
    }
    void onStrmStarted(uint32_t c, uint32_t s) override { add(two("strmStarted", c, s)); }
    void onStrmJoined(uint32_t c, uint32_t s) override { add(two("strmJoined", c, s)); }
    void onStrmData(uint32_t c, uint32_t s) override { add(two("strmData", c, s)); }
    void onStrmRData(uint32_t c, uint32_t s) override { add(two("strmRData", c, s)); }
    void onStrmStoped(uint32_t c, uint32_t s) override { add(two("strmStoped", c, s)); }
    void onStrmDeclined(uint32_t c, const char* n, const char* r) override
    {
        add("strmDeclined " + std::to_string(c) + " " + n + " " + r);
    }

private:
    static std::string two(const char* what, uint32_t a, uint32_t b)
    {
        return std::string(what) + " " + std::to_string(a) + " " + std::to_string(b);
    }
    void add(const std::string& line)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_events.push_back(line);
        }
        if (hook) hook(line.substr(0, line.find(' ')));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_events;
    int m_destroyed = 0;
};

} // namespace DPTest
