#pragma once
// ZAZ::UI::AMember: a member of a chat on the UI side: the user, the read status and last read
// message, the typing deadline and the announced uploads. Counted; the UI thread.
#include "RefObj.h"
#include "ZAZ/MRSInfo.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ZAZ::UI {

class AChat;
class AMessage;
class AUser;
class ChatNotificationText;

class AMember : public RefObj {
public:
    using Ptr = RefObj::Ptr<AMember>;

    // One upload announced by the member.
    struct UploadInfo {
        enum Status : int32_t { Unknown = 0, Pending = 1, Completed = 2, Failed = 3, Expired = 4 };

        // Takes a read "upload" notification; now (seconds) dates the expiry.
        void read(const ChatNotificationText& notice, uint32_t now);

        std::string uuid;
        int64_t size = 0;
        int64_t completed = 0;
        int32_t status = Unknown;
        uint32_t expiry = 0;
    };

    explicit AMember(AUser* user);
    ~AMember() override;

    // Members alive in the process.
    static uint32_t liveCount() noexcept { return s_live.load(std::memory_order_acquire); }

    // True when the member was not typing before.
    bool setTyping(uint32_t deadline);
    bool stopTypingIfExpired(uint32_t now);
    // A message counts as read by the member: not newer than its read mark, or its own.
    bool hasRead(const AMessage& message) const;
    bool takeLRM(AMessage* message, AChat& chat);
    void placeLRM(AChat& chat);
    void tryMoveLRMDown(AChat& chat);
    void moveLRMFrom(AMessage* message, AChat& chat);
    // True when the upload list changed; a finished upload takes the stored sizes into info.
    bool updateUpload(UploadInfo& info);
    void removeUpload(size_t index);

    uint64_t userId() const;
    AUser* user() const noexcept { return m_user.get(); }
    AMessage* lrm() const noexcept { return m_lrm; }
    bool isTyping() const noexcept { return typingDeadline != 0; }
    const std::vector<UploadInfo>& uploads() const noexcept { return m_uploads; }

    AMember* prev = nullptr;
    AMember* next = nullptr;
    uint32_t typingDeadline = 0;
    ZAZ::MRSInfo readStatus;
    uint64_t joined = 0;

protected:
    void setLRM(AMessage* message, AChat& chat);

    AMessage* m_lrm = nullptr;
    std::vector<UploadInfo> m_uploads;
    RefObj::Ptr<AUser> m_user;

private:
    static inline std::atomic<uint32_t> s_live{0};
};

} // namespace ZAZ::UI
