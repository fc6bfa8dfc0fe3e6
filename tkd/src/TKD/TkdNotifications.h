#pragma once
// TKD::TkdNotifications: the notifications section of the configuration (chat notifications, ring
// on an incoming call). Thread: its UI thread.
#include "TKD/TkdConfigSection.h"

namespace TKD {

class TkdNotifications : public TkdConfigSection {
public:
    using TkdConfigSection::TkdConfigSection;

    bool chatNotifications() const;
    void setChatNotifications(bool on);
    bool ringOnIncomingCall() const;
    void setRingOnIncomingCall(bool on);
    void flush();
};

} // namespace TKD
