/*
 * Reads device session records and runs the requests that change a session list after a successful
 * reply. The reply is checked where it arrives, then applyToList is posted to the main UI queue,
 * where the subclass updates the list.
 */
#include "TKE/REST/DeviceSessions.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "Log/Log.h"
#include "TKE/REST/RestUtil.h"
#include "TKE/UI/DeviceSessionList.h"
#include "TKE/UIQueue.h"

namespace TKE::REST {

void DeviceSession::read(const JSON::Object& o)
{
    readUInt(o, "id", id);
    readString(o, "city", city);
    readString(o, "country", country);
    readString(o, "device_id", deviceId);
    readString(o, "device_name", deviceName);
    readString(o, "ip", ip);
    readUInt(o, "last_access", lastAccess);
    readString(o, "state", state);
}

void DeviceSessions::read(const JSON::Object& root)
{
    ReplyStatus::read(root);
    const JSON::Array* list = findArrayPath(root, "sessions");
    if (!list) return;
    for (const JSON::Entry* e : *list) {
        // Entries that are not objects are skipped, so one odd element does not lose the rest.
        if (!e || e->kind() != JSON::Kind::Object) continue;
        sessions.emplace_back();
        sessions.back().read(*static_cast<const JSON::Object*>(e));
    }
}

DeviceSessionListRequest::DeviceSessionListRequest(const char* n, UIDelegate::Ptr d) : ClientRequest(n, std::move(d)) {}

DeviceSessionListRequest::~DeviceSessionListRequest()
{
    if (list) list->release();
}

void DeviceSessionListRequest::setDeviceSessionList(UI::DeviceSessionList* l)
{
    // The new list is referenced before the old one is released, so setting the same list again
    // cannot free it in between.
    if (l) l->addRef();
    if (list) list->release();
    list = l;
}

void DeviceSessionListRequest::onResponse(Utils::StrSlice reply)
{
    if (!(flags & OwnReplyCheck)) {
        ReplyStatus status;
        status.readBody(reply);
        if (status.retcode != ReplyStatus::kSuccess) {
            reportFailure(ServiceRefused, status.retcode, status.errorDescription, status.errors);
            return;
        }
    }
    if (list) {
        if (UIQueue* queue = Environment::get().uiQueue()) {
            // The reference keeps the request, and with it the list, until the update ran. It is
            // posted ahead of the outcome, so a delegate on the same queue finds the list updated.
            RefObj::Ptr<DeviceSessionListRequest> self(this);
            queue->post([self] { self->applyToList(); });
        }
    }
    reportSuccess();
}

DeviceSessionRemoveRequest::DeviceSessionRemoveRequest(UIDelegate::Ptr d, uint32_t id)
    : DeviceSessionListRequest("DeviceSessionRemove", std::move(d)), sessionId(id)
{}

void DeviceSessionRemoveRequest::start()
{
    flags |= Bearer;
    method = DELETE;
    send("/sessions/" + std::to_string(sessionId), std::string());
}

void DeviceSessionRemoveRequest::applyToList()
{
    if (list) list->removeSession(sessionId);
}

} // namespace TKE::REST
