/*
 * Carries calls both ways between one window's UI and the application's windows. init opens the
 * channel and routes incoming calls to dispatch, which acts through the Windows interface with
 * this window's id; outgoing calls all pass through send. close must run before the object is
 * destroyed, since the destructor only logs a channel that is still open.
 */
#include "WinChannel.h"

#include "Log/Log.h"

namespace {

// The text of a map entry; absent or not a string gives the empty text.
std::string textEntry(const Channel::Value& map, const char* key)
{
    const Channel::Value* v = map.find(key);
    const std::string* s = v ? v->get<std::string>() : nullptr;
    return s ? *s : std::string();
}

} // namespace

WinChannel::WinChannel(uint32_t windowId, Windows& windows) : m_windowId(windowId), m_windows(windows) {}

WinChannel::~WinChannel()
{
    // Never closed: the engine and the channel are left as they are.
    if (engine() || m_channel)
        LOG_PNC("WinChannel::~WinChannel() with %p engine and %p channel", engine(), static_cast<void*>(m_channel.get()));
}

void WinChannel::init(Channel::Messenger& engine)
{
    m_channel = std::make_unique<Channel::MethodChannel>(engine, kName);
    // The handler holds a bare this, which is valid while this object owns the channel.
    m_channel->setHandler([this](const Channel::MethodCall& call) { return dispatch(call); });
    // The engine marks the channel as open, so it is set once the channel and its handler exist.
    setEngine(&engine);
    LOG_DBG("WinChannel[%p] channel %p for window %u ready", static_cast<void*>(this),
            static_cast<void*>(m_channel.get()), m_windowId);
}

void WinChannel::close()
{
    LOG_DBG("WinChannel[%p] destroy channel %p for window %u", static_cast<void*>(this),
            static_cast<void*>(m_channel.get()), m_windowId);
    UxChannel::close();
    m_channel.reset();
}

void WinChannel::send(const char* method, Channel::Value args)
{
    if (m_channel) m_channel->invoke(method, std::move(args));
}

Channel::Reply WinChannel::dispatch(const Channel::MethodCall& call)
{
    if (call.method == "hideWindow") {
        // An unknown window is only logged; the UI still gets the success answer, here and for
        // closeWindow.
        if (!m_windows.hideWindow(m_windowId)) LOG_PNC("Window %u not found fro hide", m_windowId);
    } else if (call.method == "closeWindow") {
        if (!m_windows.closeWindow(m_windowId)) LOG_PNC("Window %u not found for close", m_windowId);
    } else if (call.method == "createWindow") {
        if (call.args.type() != Channel::Value::Type::Map) {
            LOG_PNC("No arguments for createWindow call");
            return Channel::Reply::success();
        }
        // A missing or non-string entry does not stop the request: the window is asked for with an
        // empty text in its place.
        m_windows.createWindow(textEntry(call.args, "name"), textEntry(call.args, "params"));
    } else {
        LOG_PNC("Unknown method [%s] call on main channel", call.method.c_str());
        return Channel::Reply::notImplemented();
    }
    return Channel::Reply::success();
}
