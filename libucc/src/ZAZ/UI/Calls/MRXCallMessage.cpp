/*
 * Reads a conference-call record from a chat message: the JSON in its meta gives the status, the
 * end reason and the recorded participants, and the JSON in its user data gives the call state.
 * Recording addresses are not in the record as such; they are put together from the base
 * addresses, the conference number and the participant's id, the numbers written in base 62.
 */
#include "ZAZ/UI/Calls/MRXCallMessage.h"

#include "JSON/Array.h"
#include "JSON/Object.h"
#include "JSON/Value.h"
#include "Log/Log.h"
#include "Log/Redact.h"
#include "Utils/functions.h"
#include "ZAZ/ConfInvite.h"
#include "ZAZ/UI/Chats/AMessage.h"
#include "ZAZ/UI/Chats/MetaJson.h"

namespace ZAZ::UI {

using MetaJson::sliceOf;

namespace {

// The digits of recording addresses, shared by every client of the service.
constexpr char kBase62[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// The remainders come out lowest digit first, so they are buffered and appended in reverse: 125 is
// 2 * 62 + 1 and gives "21". Zero appends nothing.
void appendBase62(std::string& out, uint64_t number)
{
    // A 64-bit number takes at most 11 digits in base 62.
    char digits[16];
    int n = 0;
    for (; number != 0; number /= 62) digits[n++] = kBase62[number % 62];
    while (n > 0) out.push_back(digits[--n]);
}

uint32_t statusOf(const JSON::Text& text)
{
    if (text == "finished") return MRXCallMessage::Finished;
    if (text == "moved") return MRXCallMessage::Moved;
    if (text == "live") return MRXCallMessage::Live;
    return MRXCallMessage::Other;
}

// An empty base gets no slash, so the path built on it does not begin with one.
bool needsSlash(const std::string& base)
{
    return !base.empty() && base.back() != '/';
}

} // namespace

MRXCallMessage::MRXCallMessage() : AMetaMessage(MRX) {}

MRXCallMessage::~MRXCallMessage() = default;

// Meant for one call per object, because participants is appended to and not cleared. The message
// is kept even when its meta does not parse and the result is false.
bool MRXCallMessage::parse(AMessage* msg, const std::string& fileBase, const std::string& playerBase)
{
    message.reset(msg);
    if (!msg) return false;
    JSON::Object root;
    std::string error;
    if (!MetaJson::parseObject(sliceOf(msg->meta), root, error)) {
        LOG_PNC("ZAZ::UI:: fail parse message meta [%s]: %s", Log::textSize(msg->meta).c_str(), error.c_str());
        return false;
    }
    version = root.getUInt("version", 1);
    status = statusOf(root.getString("status", ""));
    endReason = ZAZ::ConfInvite::endReasonFromName(root.getString("end_reason", "").slice());
    const uint64_t confNumber = root.getUInt64("conf_number", 0);
    const JSON::Array* parts = root.findArray("conf_parts");
    if (!parts) {
        LOG_DBG("Conf parts not found or not a array [%p]", static_cast<void*>(msg));
    } else {
        for (const JSON::Entry* entry : *parts) {
            if (!entry || entry->kind() != JSON::Kind::Object) {
                LOG_PNC("ZAZ::UI skip not object entry in conf_parts");
                continue;
            }
            const auto& part = static_cast<const JSON::Object&>(*entry);
            Participant p;
            p.id = part.getUInt64("id", 0);
            const JSON::Value* rec = part.findValue("rec");
            // A participant without a recording is left out of the list.
            if (!rec) continue;
            // A string is the player address itself; a true means the address is built here.
            if (rec->kind() == JSON::Kind::String) {
                p.recordingPlayer = rec->text().str();
            } else if (rec->kind() == JSON::Kind::Boolean && rec->text() == "true") {
                // The file address travels inside a query parameter, so its slashes are written as
                // %2F. With file base "rec", conference 125 and id 10 the player address ends in
                // "=rec%2F21%2FA", and recordingFile below is "rec/21/A".
                p.recordingPlayer = playerBase + "?audioRecordingUrl=";
                Utils::appendUrlEncoded(p.recordingPlayer, sliceOf(fileBase));
                if (needsSlash(fileBase)) p.recordingPlayer += "%2F";
                appendBase62(p.recordingPlayer, confNumber);
                p.recordingPlayer += "%2F";
                appendBase62(p.recordingPlayer, p.id);
            } else {
                // A false, or a value of another kind, counts as no recording.
                continue;
            }
            p.recordingFile = fileBase;
            if (needsSlash(fileBase)) p.recordingFile += '/';
            appendBase62(p.recordingFile, confNumber);
            p.recordingFile += '/';
            appendBase62(p.recordingFile, p.id);
            participants.push_back(std::move(p));
        }
    }
    callState = 0;
    if (version > 1) {
        // Stands when the user data is empty or does not parse. Records of version 1 keep 0
        // instead.
        callState = ZAZ::ConfInvite::Missing;
        if (!msg->userData.empty()) {
            JSON::Object data;
            if (MetaJson::parseObject(sliceOf(msg->userData), data, error))
                callState = ZAZ::ConfInvite::stateFromName(data.getString("state", "").slice());
            else
                LOG_PNC("ZAZ::UI:: fail parse message user data [%s]: %s", Log::textSize(msg->userData).c_str(),
                        error.c_str());
        }
    }
    return true;
}

uint32_t MRXCallMessage::duration() const
{
    if (!message) return 0;
    // The upper 32 bits of a stamp are its seconds: 100 and 60 there give 40. The subtraction is
    // unsigned, so editTS must not be earlier than sentTS.
    return static_cast<uint32_t>(message->editTS >> 32) - static_cast<uint32_t>(message->sentTS >> 32);
}

} // namespace ZAZ::UI
