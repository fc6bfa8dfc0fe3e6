// Feeds arbitrary reply bodies to every reader of the service's web-API replies: a reader may
// refuse a body (Exception) but must never crash, hang or read out of bounds.
#include "FuzzLog.h"
#include "Exception.h"
#include "TKE/REST/AuthAPI.h"
#include "TKE/REST/DeviceSessions.h"
#include "TKE/REST/ReplyStatus.h"
#include "TKE/REST/RequestVerificationCode.h"
#include "TKE/REST/SubscriptionReplies.h"
#include "Utils/StrSlice.h"

#include <cstdint>
#include <exception>
#include <string>

namespace {

template <class Reply>
void readOne(Utils::StrSlice body)
{
    Reply reply;
    try {
        reply.readBody(body);
    } catch (const std::exception&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    std::string text(reinterpret_cast<const char*>(data), size);
    Utils::StrSlice body(text.data(), static_cast<int32_t>(text.size()));
    using namespace TKE::REST;
    readOne<ReplyStatus>(body);
    readOne<AuthChannelsInfo>(body);
    readOne<CreateQRSession>(body);
    readOne<LoginInfo>(body);
    readOne<PullQRSession>(body);
    readOne<VerifyCode>(body);
    readOne<Signup>(body);
    readOne<ConvertNumber>(body);
    readOne<NumberAuthStep1>(body);
    readOne<NumberAuthStep2>(body);
    readOne<DeviceSessions>(body);
    readOne<Subscription>(body);
    readOne<Widgets>(body);
    return 0;
}
