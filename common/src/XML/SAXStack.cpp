#include "XML/SAXStack.h"

#include "XML/AttributesStorage.h"
#include "XML/Listener.h"
#include "XML/XMLException.h"

namespace XML {

SAXStack::~SAXStack()
{
    size_t keep = checkClean ? 0 : 1;
    while (m_listeners.size() > keep) popListener();
}

void SAXStack::fail(std::string text) const
{
    throw XMLException(std::move(text), docName, position);
}

void SAXStack::push(Listener* listener)
{
    m_listeners.push_back(listener);
}

void SAXStack::popListener()
{
    Listener* top = m_listeners.back();
    m_listeners.pop_back();
    top->release();
}

void SAXStack::setPosition(const Position& pos)
{
    position = pos;
    if (!m_listeners.empty()) m_listeners.back()->position = pos;
}

void SAXStack::startTag(const std::string& name, const AttributesStorage& attributes)
{
    m_names.push_back(name);
    if (preProcessor && preProcessor->onStartTag(name, attributes)) return;
    if (m_listeners.empty()) fail("Handler stack is Empty!");
    Listener* top = m_listeners.back();
    if (deliverFirstStart) {
        deliverFirstStart = false;
        top->onStart(name, attributes);
        return;
    }
    Listener* child = top->onChildTag(name, attributes);
    if (!child) return;
    if (top->replacedByChild()) popListener();
    m_listeners.push_back(child);
    child->onStart(name, attributes);
}

void SAXStack::endTag(const std::string& name)
{
    if (m_names.empty()) throwExceptionf("XML:: end tag [%s] found, but SAX stack is empty", name.c_str());
    if (name != m_names.back()) fail("Try close tag '" + name + "' but open tag '" + m_names.back() + "'");
    m_names.pop_back();
    if (preProcessor && preProcessor->onEndTag(name)) return;
    if (m_listeners.empty()) fail("Handler stack is Empty!");
    if (m_listeners.back()->onEndTag(name)) popListener();
}

} // namespace XML
