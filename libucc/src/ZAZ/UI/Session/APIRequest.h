#pragma once
// ZAZ::UI::APIRequest: a service API request sent over the chat session on a chosen persona. It
// waits in that persona's resolver queue until the persona can send, reads its reply (which may
// span several OK packets) and reports the first outcome, completion or failure, to its UI
// delegate on the UI thread. Counted as every request: the creator holds one reference, and so do
// the resolver queue and every job posted to the loop or the UI.
#include "ZAZ/UI/Session/ZAZRequest.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZAZ::UI {

class Resolver;

class APIRequest : public ZAZRequest {
public:
    static constexpr int32_t kCancelled = 2;
    enum Status : uint32_t { Created = 1, Started = 2, Completed = 3, Failed = 4 };
    // Failure kinds: not sent, cancelled, an error packet with header bit 16 set, one without.
    enum Kind : uint32_t { NotSent = 1, Cancelled = 2, ServiceFlagged = 4, Service = 5 };

    struct Result {
        uint32_t kind = 0;
        int32_t code = 0;
        std::string text;
    };

    // The outcome's receiver; post runs a job on the UI thread.
    class UIDelegate {
    public:
        virtual ~UIDelegate() = default;
        virtual void onCompleted(APIRequest* request) = 0;
        virtual void onFailed(APIRequest* request, const Result& result) = 0;
        virtual void post(std::function<void()> job) = 0;
    };

    // Takes the packet and the delegate (deleted with the request).
    APIRequest(const char* name, NetClient* netClient, UCP::PKT::BasePacket* packet, UIDelegate* delegate = nullptr);
    ~APIRequest() override;

    // UI thread: queues the request on the persona ownerUid (0 the main persona).
    void start(uint64_t ownerUid);
    // UI thread: gives the request up; a request still queued fails as cancelled.
    void close();
    // UI thread, before the start, meeting types: the meeting the request is about, written into
    // the meeting packet's 64-bit id field. False (logged) for another packet or after the start.
    bool setPayload(uint64_t meetingId);

    // Completes a queued request as cancelled (code 2, empty text).
    virtual void cancel() { onCompleted(kCancelled, std::string()); }
    // The request's end: code 0 on success, otherwise the failure kind with the text.
    virtual void onCompleted(int32_t code, const std::string& text);

    void onOkPacket(UCP::PKT::KVPacket* packet) override;
    void onError(ZAZ::ProgressStatus* result) override;
    void onErrorPacket(UCP::PKT::KVPacket* packet) override;
    // An answer of neither kind is logged and read as nothing: a final one fails the request
    // (kind 5, code -1, "bad reply").
    void onOtherPacket(UCP::PKT::BasePacket* packet) override;

    // Network loop: the resolver of the owner, or the main one.
    Resolver* findResolver(bool log) const;

    uint32_t status() const noexcept { return m_status; }
    uint64_t ownerUid() const noexcept { return m_ownerUid; }
    UIDelegate* delegate() const noexcept { return m_delegate; }

    // Failure kind of an error packet by its header flags.
    static uint32_t errorKindOf(const UCP::PKT::BasePacket& packet) noexcept;

protected:
    // Reads one OK packet of the reply into the request's data; throws on a malformed entry.
    virtual void readReply(UCP::PKT::KVPacket* /*packet*/) {}
    // Logs an answer packet that is no OK packet.
    virtual void logUnread(const UCP::PKT::BasePacket& packet) const;

    void complete();
    void fail(Result result);

private:
    // A job holding a reference of the request.
    template <class Fn>
    auto held(Fn fn);

    UIDelegate* m_delegate;
    uint64_t m_ownerUid = 0;
    uint32_t m_status = Created;
};

} // namespace ZAZ::UI
