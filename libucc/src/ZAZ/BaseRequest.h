#pragma once
// ZAZ::BaseRequest: a command to the chat server that expects responses. Built on any thread,
// then send() hands it to the client's network loop, where it is refused ("Command aborted")
// or sent and kept in the transport's pending table until its final response. From send() on
// the request owns its first reference and hands it to the pending table; the table and a
// response being handled hold counted references.
// The held packet may be of any class; Ok and Error responses are key/value packets, any other
// response (a history answer's room events, a launch answer) reaches onOtherPacket.
// Thread: construction and send() anywhere; everything else on the client's network loop.
#include "RefObj.h"
#include "UCP/PKT/BasePacket.h"
#include "UCP/PKT/KVCursor.h"
#include "UCP/PKT/KVPacket.h"
#include "ZAZ/ProgressStatus.h"

#include <cstdint>

namespace ZAZ {

class ClientImpl;

class BaseRequest : public RefObj {
public:
    // Takes over the creator's reference to the packet and writes the new request id into it.
    BaseRequest(const char* name, ClientImpl* client, UCP::PKT::BasePacket* packet);
    BaseRequest(const BaseRequest&) = delete;
    BaseRequest& operator=(const BaseRequest&) = delete;

    virtual void onSuccess(ProgressStatus* result);
    virtual void onOkPacket(UCP::PKT::KVPacket* packet);
    virtual void onError(ProgressStatus* result);
    virtual void onErrorPacket(UCP::PKT::KVPacket* packet);
    virtual void onOtherPacket(UCP::PKT::BasePacket* packet);
    virtual bool canSend();
    ~BaseRequest() override;
    // True when the response was the final one (header flag 0x2).
    virtual bool onResponse(UCP::PKT::BasePacket* packet);

    // Posts doSend to the client's network loop.
    void send();
    void doSend();
    // Completes the request through onError with "Command aborted" (code 0x10004).
    void abort();

    // OK result of a response on the channel of its header.
    void buildOkResult(UCP::PKT::KVPacket* packet, ProgressStatus& result);
    // The same walk with a given object owner, from the entries at the cursor on.
    static void readOkEntries(UCP::PKT::KVCursor cursor, uint64_t owner, ProgressStatus& result);
    // Error result of an Error packet.
    static void buildErrorResult(UCP::PKT::KVPacket* packet, ProgressStatus& result);

    uint32_t requestId() const noexcept { return m_id; }
    const char* name() const noexcept { return m_name; }
    UCP::PKT::BasePacket* packet() const noexcept { return m_packet; }
    ClientImpl* client() const noexcept { return m_client; }

protected:
    const char* m_name;
    ClientImpl* m_client;
    UCP::PKT::BasePacket* m_packet;
    uint32_t m_id;
};

} // namespace ZAZ
