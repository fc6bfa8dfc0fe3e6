#pragma once
// A listener that writes every event it receives into a shared trace, for the XML tests.
#include "XML/AttributesStorage.h"
#include "XML/Listener.h"

#include <set>
#include <string>

namespace XMLTest {

struct Trace {
    std::string log;
};

// Handles its element and all children itself, except the names in pushFor, for which it
// returns a new heap listener named after the child. A root (heap = false) is never deleted.
class RecordingListener : public XML::Listener {
public:
    RecordingListener(Trace& trace, std::string id, std::set<std::string> pushFor = {}, bool heap = false,
                      bool replaced = false)
        : m_trace(trace), m_id(std::move(id)), m_pushFor(std::move(pushFor)), m_heap(heap), m_replaced(replaced)
    {}

    static std::string describe(const std::string& name, const XML::AttributesStorage& a)
    {
        std::string s = name;
        if (a.values.empty()) return s;
        s += '{';
        for (auto& [k, v] : a.values) s += k + "=" + v + ";";
        s.back() = '}';
        return s;
    }

    void onStart(const std::string& name, const XML::AttributesStorage& a) override
    {
        m_depth = 1;
        add("start(" + describe(name, a) + ")");
    }

    XML::Listener* onChildTag(const std::string& name, const XML::AttributesStorage& a) override
    {
        add("child(" + describe(name, a) + ")");
        if (m_pushFor.count(name)) return new RecordingListener(m_trace, name, m_pushFor, true, m_replaced);
        ++m_depth;
        return nullptr;
    }

    bool onEndTag(const std::string& name) override
    {
        add("end(" + name + ")[" + text + "]");
        text.clear();
        return --m_depth == 0;
    }

    bool replacedByChild() override { return m_replaced; }

    void release() override
    {
        add("release");
        if (m_heap) delete this;
    }

private:
    void add(const std::string& event)
    {
        if (!m_trace.log.empty()) m_trace.log += ' ';
        m_trace.log += m_id + "." + event;
    }

    Trace& m_trace;
    std::string m_id;
    std::set<std::string> m_pushFor;
    bool m_heap;
    bool m_replaced;
    int m_depth = 0;
};

} // namespace XMLTest
