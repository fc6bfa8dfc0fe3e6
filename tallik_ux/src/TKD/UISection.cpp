#include "TKD/UISection.h"

#include "JSON/Object.h"

namespace TKD {

void UISection::readKeys(const JSON::Object& object)
{
    if (const JSON::Object* call = object.findObject("call")) {
        button3 = call->getString("button3", "").str();
        button4 = call->getString("button4", "").str();
        button5 = call->getString("button5", "").str();
    }
    if (const JSON::Object* s = object.findObject("splitters")) {
        homeTab = s->getUInt("homeTab", 0);
        phoneTab = s->getUInt("phoneTab", 0);
        contactsTab = s->getUInt("contactsTab", 0);
        chatTab = s->getUInt("chatTab", 0);
        groupTab = s->getUInt("groupTab", 0);
        confAttendee = s->getUInt("confAttendee", 0);
    }
    inviteTab = object.getUInt("inviteTab", 0);
}

void UISection::writeKeys(TKE::ConfigWriter& writer) const
{
    TKE::ConfigWriter call = writer.openObject("call");
    call.addString("button3", button3);
    call.addString("button4", button4);
    call.addString("button5", button5);
    call.close();
    TKE::ConfigWriter s = writer.openObject("splitters");
    s.addUInt64("homeTab", homeTab);
    s.addUInt64("phoneTab", phoneTab);
    s.addUInt64("contactsTab", contactsTab);
    s.addUInt64("chatTab", chatTab);
    s.addUInt64("groupTab", groupTab);
    s.addUInt64("confAttendee", confAttendee);
    s.close();
    writer.addUInt64("inviteTab", inviteTab);
}

void UISection::copyFrom(const ConfigSection& other)
{
    const auto& o = static_cast<const UISection&>(other);
    button3 = o.button3;
    button4 = o.button4;
    button5 = o.button5;
    homeTab = o.homeTab;
    phoneTab = o.phoneTab;
    contactsTab = o.contactsTab;
    chatTab = o.chatTab;
    groupTab = o.groupTab;
    confAttendee = o.confAttendee;
    inviteTab = o.inviteTab;
}

} // namespace TKD
