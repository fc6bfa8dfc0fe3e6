// The main window's request payload readers and its handler over arbitrary payloads: the first
// byte picks the code (-1 to 23), the rest is the payload. The handler runs without a session or
// client (the native side answers only the log); it must never let an error out, code 2 answers a
// JSON array and code 19 a recents reply its own reader takes back.
#include "FuzzLog.h"
#include "TKD/UiContext.h"
#include "Tallik/Mw/MainWindowIPC.h"
#include "Tallik/App/MainWindowIPCImplementation.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace {

using Tallik::Mw::IPCPayloadError;
using Tallik::Mw::MainWindowIPC;

void logLine(const char*, uint32_t) noexcept {}

void* resolve(const char* name)
{
    if (std::string_view(name).rfind("tkd_log_", 0) == 0) return reinterpret_cast<void*>(&logLine);
    return nullptr;
}

void readers(const QString& text)
{
    // Four fields put back together give the text.
    const Tallik::Mw::ChatInfo c = MainWindowIPC::parseChatInfo(text);
    if (!text.startsWith('{') && text.count(':') >= 3 &&
        c.uid + ':' + c.myUid + ':' + c.myNumber + ':' + c.text != text)
        __builtin_trap();
    const Tallik::Mw::ChatByNumberInfo n = MainWindowIPC::parseChatByNumberInfo(text);
    // The ':'-joined form reads the same four places either way; JSON objects read by name.
    if (!text.startsWith('{') &&
        (n.number != c.uid || n.myNumber != c.myUid || n.myUid != c.myNumber || n.text != c.text))
        __builtin_trap();
    try {
        (void)MainWindowIPC::parseHoldAndAccept(text);
    } catch (const IPCPayloadError&) {}
    try {
        (void)MainWindowIPC::parseGetMeetingAttendeesData(text);
    } catch (const IPCPayloadError&) {}
    try {
        const auto items = MainWindowIPC::parseRecentsData(text);
        if (MainWindowIPC::parseRecentsData(MainWindowIPC::serializeRecentsData(items)) != items) __builtin_trap();
    } catch (const IPCPayloadError&) {}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::logToNull();
    if (size == 0) return 0;
    static TKD::UiContext* ctx = new TKD::UiContext(1, &resolve);
    const int32_t code = int32_t(data[0] % 25) - 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    readers(text);
    const std::optional<QString> reply =
        Tallik::App::MainWindowIPCImplementation::of(*ctx).onIPCCallGuarded(code, text);
    if (code == MainWindowIPC::kChatAvatarInfo &&
        !nlohmann::json::parse(reply.value_or("").toStdString(), nullptr, false).is_array())
        __builtin_trap();
    if (code == MainWindowIPC::kRecents && reply && !reply->isEmpty()) (void)MainWindowIPC::parseRecentsData(*reply);
    return 0;
}
