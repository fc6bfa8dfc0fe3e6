#include "Tallik/Chat/History/ChatTextProviders.h"

#include "TKD/Zaz/ZazMessage.h"

namespace Tallik::Chat::History {

QString MsgTextProvider::quoted(const QString& piece)
{
    QString q = piece;
    q.replace('\n', QStringLiteral("\n> "));
    return QStringLiteral("> ") + q + '\n';
}

std::optional<QString> MsgTextProvider::selectedContentProvider(const QString& text, int start, int end) const
{
    const QString piece = text.mid(start, end - start);
    if (piece.isEmpty()) return std::nullopt;
    // Only the copy a quote shows of its quoted message has the message it stands in.
    if (m_message && m_message->rootMsg) return quoted(piece);
    return piece + '\n';
}

std::optional<QString> MsgAltTextProvider::selectedContentProvider(const QString& text, int start, int end) const
{
    const QString piece = text.mid(start, end - start);
    if (piece.isEmpty()) return std::nullopt;
    return quoted(piece);
}

} // namespace Tallik::Chat::History
