#pragma once
// TKD::TkdUIConfig: the ui section of the configuration: the chosen call-screen buttons, the invite
// dialog's last tab and the splitter position of each main-window page. Thread: its UI thread.
#include "TKD/TkdConfigSection.h"

#include <cstdint>

namespace TKD {

class TkdUIConfig : public TkdConfigSection {
public:
    enum class Pages { home, phone, contacts, chat, group, confAttendee };

    using TkdConfigSection::TkdConfigSection;

    QString callButton3() const;
    void setCallButton3(const QString& value);
    QString callButton4() const;
    void setCallButton4(const QString& value);
    QString callButton5() const;
    void setCallButton5(const QString& value);
    uint32_t inviteTab() const;
    void setInviteTab(uint32_t value);

    uint32_t getSplitterTabSize(Pages page) const;
    // Stores size (logical pixels) rounded half away from zero, then flushes the section.
    void setSplitterTabSize(Pages page, double size);

    void flush();
};

} // namespace TKD
