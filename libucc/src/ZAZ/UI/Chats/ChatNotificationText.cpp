#include "ZAZ/UI/Chats/ChatNotificationText.h"

#include "JSON/Object.h"
#include "JSON/Parser.h"
#include "JSON/Writer.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/Format.h"
#include "ZAZ/ConfInvite.h"

#include <exception>

namespace ZAZ::UI {

namespace {

using ull = unsigned long long;

// Appends "text" with JSON escaping, so a value never ends the string early.
void appendQuoted(std::string& out, Utils::StrSlice text)
{
    out.push_back('"');
    JSON::appendEscaped(out, text);
    out.push_back('"');
}

} // namespace

std::string ChatNotificationText::typing(uint32_t seconds)
{
    return Utils::format("{\"type\":\"typing\", \"timeout\":%u}", seconds);
}

std::string ChatNotificationText::upload(Utils::StrSlice uuid, bool completed)
{
    std::string out = "{\"type\":\"upload\", \"uuid\": ";
    appendQuoted(out, uuid);
    out.append(completed ? ", \"status\": \"completed\"}" : ", \"status\": \"failed\"}");
    return out;
}

std::string ChatNotificationText::callState(uint64_t callId, uint32_t state)
{
    std::string out = Utils::format("{\"type\":\"call_state\", \"call_id\":%llu, \"state\":", static_cast<ull>(callId));
    appendQuoted(out, ConfInvite::stateName(state));
    out.push_back('}');
    return out;
}

std::string ChatNotificationText::msgEmoji(uint64_t messageTs, uint32_t code)
{
    return Utils::format("{\"type\":\"msg_emoji\", \"msg_ts\": %llu, \"code\":%u}", static_cast<ull>(messageTs), code);
}

std::string ChatNotificationText::transferCall(uint64_t callId, Utils::StrSlice targetDevice)
{
    std::string out =
        Utils::format("{\"type\":\"transfer_call\", \"call\": %llu, \"target\": ", static_cast<ull>(callId));
    appendQuoted(out, targetDevice);
    out.push_back('}');
    return out;
}

uint32_t ChatNotificationText::uploadStatusFromName(Utils::StrSlice name) noexcept
{
    if (name == Utils::StrSlice("pending")) return UploadPending;
    if (name == Utils::StrSlice("completed")) return UploadCompleted;
    if (name == Utils::StrSlice("failed")) return UploadFailed;
    return UploadUnknown;
}

ChatNotificationText ChatNotificationText::read(Utils::StrSlice text, uint64_t currentCallId) noexcept
{
    ChatNotificationText n;
    try {
        JSON::Object root;
        JSON::parseInto(&root, text);
        const JSON::Text type = root.getString("type", "");
        if (type == "typing") {
            n.kind = Kind::Typing;
            n.timeout = root.getUInt("timeout", 0);
        } else if (type == "upload") {
            n.kind = Kind::Upload;
            n.uuid = root.getString("uuid", "").str();
            n.size = root.getUInt64("size", 0);
            n.completed = root.getUInt64("completed", 0);
            n.timeout = root.getUInt("timeout", 0);
            const JSON::Text status = root.getString("status", "");
            n.status = uploadStatusFromName(status);
            if (n.status == UploadUnknown) LOG_PNC("ZAZ::UI unsuported upload info status [%s]", status.c_str());
        } else if (type == "call_state") {
            n.kind = Kind::CallState;
            n.callId = root.getUInt64("call_id", currentCallId);
            n.state = ConfInvite::stateFromName(root.getString("state", "").slice());
        } else if (type == "msg_emoji") {
            n.kind = Kind::MsgEmoji;
            n.messageTs = root.getUInt64("msg_ts", 0);
            n.code = root.getUInt("code", 0);
        } else if (type == "transfer_call") {
            n.kind = Kind::TransferCall;
            n.callId = root.getUInt64("call", 0);
            n.target = root.getString("target", "").str();
        } else {
            LOG_PNC("Unknown notification type [%s]", Log::outsideText(type, 64).c_str());
        }
    } catch (const std::exception& e) {
        // The reader's error may quote the peer's text: it goes to the log cut and escaped.
        LOG_PNC("Fail to parse notification: [%s], error: %s", Log::textSize(text.view()).c_str(),
                Log::outsideText(e.what()).c_str());
        return ChatNotificationText();
    } catch (...) {
        LOG_PNC("Fail to parse notification: [%s], error: %s", Log::textSize(text.view()).c_str(), "unknown");
        return ChatNotificationText();
    }
    return n;
}

} // namespace ZAZ::UI
