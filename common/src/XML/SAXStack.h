#pragma once
// XML::SAXStack: the open elements and the stack of listeners that the parser drives. Listeners
// on the stack are owned by it and released when popped or when the stack is destroyed. One thread.
#include "XML/Position.h"

#include <string>
#include <vector>

namespace XML {

class AttributesStorage;
class Listener;

class SAXStack {
public:
    // Sees tag events before the listeners; true consumes the event.
    class PreProcessor {
    public:
        virtual ~PreProcessor() = default;
        virtual bool onStartTag(const std::string& name, const AttributesStorage& attributes) = 0;
        virtual bool onEndTag(const std::string& name) = 0;
    };

    SAXStack() = default;
    SAXStack(const SAXStack&) = delete;
    SAXStack& operator=(const SAXStack&) = delete;
    // Releases every listener still on the stack; with checkClean off the bottom one is left alone.
    ~SAXStack();

    void push(Listener* listener);
    void setPosition(const Position& pos);
    void startTag(const std::string& name, const AttributesStorage& attributes);
    void endTag(const std::string& name);

    // The listener on top, or null.
    Listener* top() const { return m_listeners.empty() ? nullptr : m_listeners.back(); }
    size_t openElements() const { return m_names.size(); }
    size_t listenerCount() const { return m_listeners.size(); }

    PreProcessor* preProcessor = nullptr;
    bool deliverFirstStart = false;
    bool checkClean = true;
    bool allowTrailing = false;
    std::string docName;
    Position position;

private:
    [[noreturn]] void fail(std::string text) const;
    void popListener();

    std::vector<std::string> m_names;
    std::vector<Listener*> m_listeners;
};

} // namespace XML
