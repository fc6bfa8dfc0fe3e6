#pragma once
// XML::Listener: receives the events of one element (and of the children it keeps) while it is on
// top of the SAX stack. Listeners returned by onChildTag are owned by the stack from the moment
// they are pushed; the stack calls release() when it drops one. One thread.
#include "XML/Position.h"

#include <string>

namespace XML {

class AttributesStorage;

class Listener {
public:
    virtual ~Listener() = default;

    // One character of text content, undecoded. Default: appends it to text.
    virtual void onChar(char c);
    // Called right after the listener was pushed for an element. Default: nothing.
    virtual void onStart(const std::string& name, const AttributesStorage& attributes);
    // A child element starts while this listener is on top: a listener for the child, or null to
    // handle the child here.
    virtual Listener* onChildTag(const std::string& name, const AttributesStorage& attributes) = 0;
    // An element ends while this listener is on top: true when it was this listener's own element,
    // which pops and releases the listener.
    virtual bool onEndTag(const std::string& name) = 0;
    // Asked when onChildTag returned a listener: true pops and releases this one first.
    virtual bool replacedByChild();
    // Called when the stack drops the listener. Default: deletes it.
    virtual void release();

    // Two flags for derived listeners; the stack never reads them.
    bool flag1 = false;
    bool flag2 = true;
    // Text content collected by the default onChar.
    std::string text;
    // Position of the last tag event dispatched while this listener was on top.
    Position position{Position::None, Position::None, Position::None};
};

} // namespace XML
