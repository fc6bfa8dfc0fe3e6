#pragma once
// Tallik::Widgets::ContactChangeListener: a contacts-list participant that answers only
// onContactChanged; additions, removals and list updates leave it alone.
#include "TKD/Zaz/ZazAContactsList.h"

namespace Tallik::Widgets {

class ContactChangeListener : public TKD::Zaz::ZazContactsListListenerMixin {
public:
    void onContactAdded() override {}
    void onContactRemoved() override {}
    void onContactsListUpdated() override {}
    void onSourceReady() override {}
};

} // namespace Tallik::Widgets
