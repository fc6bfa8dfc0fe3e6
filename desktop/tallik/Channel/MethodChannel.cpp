/*
 * Joins the codec to a messenger: invoke() encodes a call and wraps onReply in a sink that decodes
 * the answer, while receive() decodes an incoming call and encodes what the handler returns.
 */
#include "Channel/MethodChannel.h"

#include "Channel/Codec.h"

namespace Channel {

MethodChannel::MethodChannel(Messenger& messenger, std::string name) : m_messenger(messenger), m_name(std::move(name))
{
    // The receiver captures this, so the destructor has to remove it.
    m_messenger.setReceiver(m_name, [this](const Messenger::Message& m) { return receive(m); });
}

MethodChannel::~MethodChannel()
{
    m_messenger.setReceiver(m_name, nullptr);
}

void MethodChannel::invoke(const std::string& method, Value args, OnReply onReply)
{
    Messenger::ReplySink sink;
    // Without onReply the sink stays empty, which tells post() that no answer is wanted.
    if (onReply)
        sink = [onReply = std::move(onReply)](Messenger::Message bytes) {
            std::optional<Reply> r = Codec::decodeReply(bytes);
            onReply(r ? *r : Reply::error("decode", "Malformed reply"));
        };
    m_messenger.post(m_name, Codec::encodeCall(MethodCall{method, std::move(args)}), std::move(sink));
}

Messenger::Message MethodChannel::receive(const Messenger::Message& message)
{
    std::optional<MethodCall> call = Codec::decodeCall(message);
    if (!call || !m_handler) return Codec::encodeReply(Reply::notImplemented());
    return Codec::encodeReply(m_handler(*call));
}

} // namespace Channel
