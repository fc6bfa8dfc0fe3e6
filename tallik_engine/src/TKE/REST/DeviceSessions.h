#pragma once
// The account's device sessions on the web API: the record, the reply of GET "/sessions", and
// the requests that update a TKE::UI::DeviceSessionList on success (the removal of one session).
#include "TKE/REST/ClientRequest.h"
#include "TKE/REST/ReplyStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TKE::UI {
class DeviceSessionList;
}

namespace TKE::REST {

struct DeviceSession {
    // Absent keys leave the fields as they were.
    void read(const JSON::Object& object);

    uint32_t id = 0;
    std::string city;
    std::string country;
    std::string deviceId;
    std::string deviceName;
    std::string ip;
    uint32_t lastAccess = 0;
    std::string state;
};

struct DeviceSessions : ReplyStatus {
    // The common part and one record per object of the array "sessions", appended.
    void read(const JSON::Object& root) override;
    std::vector<DeviceSession> sessions;
};

class DeviceSessionListRequest : public ClientRequest {
public:
    DeviceSessionListRequest(const char* name, UIDelegate::Ptr delegate);
    ~DeviceSessionListRequest() override;

    // Takes a reference to the list to update on success (null: none).
    void setDeviceSessionList(UI::DeviceSessionList* list);
    void onResponse(Utils::StrSlice body) override;
    // On the main UI queue after a successful reply.
    virtual void applyToList() = 0;

    UI::DeviceSessionList* list = nullptr;
};

class DeviceSessionRemoveRequest : public DeviceSessionListRequest {
public:
    DeviceSessionRemoveRequest(UIDelegate::Ptr delegate, uint32_t sessionId);
    // DELETE "/sessions/<id>" with the bearer token.
    void start();
    void applyToList() override;

    const uint32_t sessionId;
};

} // namespace TKE::REST
