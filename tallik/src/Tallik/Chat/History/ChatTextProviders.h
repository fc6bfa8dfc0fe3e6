#pragma once
// Tallik::Chat::History::MsgTextProvider and its two kinds: the content providers of a message's
// texts. The main text's provider copies the piece with a line break after it, quoted ("> " before
// each line) when the message is the quoted copy a quote shows; the alternative text's (the quoted
// text a quote message carries) always quotes. An empty piece gives none. Each converts to a
// ChatTextContentProvider and keeps its message alive.
#include "Tallik/Chat/History/ChatTextContentProvider.h"

#include <memory>

namespace TKD::Zaz {
class ZazMessage;
}

namespace Tallik::Chat::History {

class MsgTextProvider {
public:
    explicit MsgTextProvider(std::shared_ptr<const TKD::Zaz::ZazMessage> message) : m_message(std::move(message)) {}
    virtual ~MsgTextProvider() = default;

    virtual std::optional<QString> selectedContentProvider(const QString& text, int start, int end) const;
    std::optional<QString> operator()(const QString& text, int start, int end) const
    {
        return selectedContentProvider(text, start, end);
    }

    // "> " before the piece and after each of its line breaks, and a line break after it.
    static QString quoted(const QString& piece);
    const std::shared_ptr<const TKD::Zaz::ZazMessage>& message() const { return m_message; }

private:
    std::shared_ptr<const TKD::Zaz::ZazMessage> m_message;
};

class MsgMainTextProvider : public MsgTextProvider {
public:
    using MsgTextProvider::MsgTextProvider;
};

class MsgAltTextProvider : public MsgTextProvider {
public:
    using MsgTextProvider::MsgTextProvider;
    std::optional<QString> selectedContentProvider(const QString& text, int start, int end) const override;
};

} // namespace Tallik::Chat::History
