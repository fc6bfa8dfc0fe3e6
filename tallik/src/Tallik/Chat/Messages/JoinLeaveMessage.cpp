#include "Tallik/Chat/Messages/JoinLeaveMessage.h"

#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Messages/BoxElement.h"
#include "Tallik/Chat/Messages/MessageContextWithChat.h"
#include "Tallik/Chat/Messages/MsgColors.h"
#include "Tallik/Chat/Messages/MsgUsers.h"
#include "Tallik/Chat/Messages/MsgText.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include "TKD/Zaz/ZazMessage.h"

#include <QFont>

#include <algorithm>
#include <optional>
#include <vector>

namespace Tallik::Chat::Messages {

using TKD::Zaz::ZazMsgType;
namespace KitFont = Widgets::KitFont;

namespace {

// The notice's parts side by side: the action keeps its width, the names share the rest, a name
// that needs less than half leaving its room to the other; a name cut short ends in "…".
class NoticeLine : public Elements::Element {
public:
    QSizeF layout(double width) override
    {
        const size_t n = m_children.size();
        std::vector<double> natural(n);
        for (size_t i = 0; i < n; ++i) natural[i] = m_children[i]->layout(1e7).width();
        double names = width - (n > 1 ? natural[1] : 0);
        std::vector<double> given = natural;
        if (natural[0] + (n > 2 ? natural[2] : 0) > names) {
            names = std::max(0.0, names);
            if (n < 3) {
                given[0] = names;
            } else {
                const double half = names / 2;
                given[0] = natural[0] < half ? natural[0] : std::max(half, names - natural[2]);
                given[2] = names - given[0];
            }
        }
        double x = 0, h = 0;
        for (size_t i = 0; i < n; ++i) {
            Element& c = *m_children[i];
            c.layout(given[i]);
            c.setPos({x, 0});
            x += c.size().width();
            h = std::max(h, c.size().height());
        }
        setSize({x, h});
        return size();
    }
};

} // namespace

QString JoinLeaveMessage::actionText(ZazMsgType type, bool same)
{
    switch (type) {
    case ZazMsgType::join: return same ? QStringLiteral(" joined the chat") : QStringLiteral(" added ");
    case ZazMsgType::leave: return same ? QStringLiteral(" has left the chat") : QStringLiteral(" has removed ");
    default: return QStringLiteral(" shared chat history with ");
    }
}

std::array<QString, 3> JoinLeaveMessage::parts() const
{
    // The other user's id travels in the quoted-ts field of a notice.
    const uint64_t actor = message->fromUid, target = message->otherUid;
    const auto chat = context ? context->chat : nullptr;
    const auto nameOf = [&](uint64_t uid) { return MsgUsers::name(ui(), chat, uid); };
    const bool same = actor == target;
    return {nameOf(actor), actionText(message->type, same), same ? QString() : nameOf(target)};
}

std::unique_ptr<Elements::Element> JoinLeaveMessage::createWidget()
{
    const auto p = parts();
    const QColor grey(MsgColors::grey);
    // One text per part on a common baseline: a long name is cut at its own end and the action
    // stays whole. Copied, the parts read as one line.
    const auto part = [&](int i, const QFont& font, bool last) {
        History::ChatText text = History::ChatText::text(p[size_t(i)], MsgText::style(font, grey));
        text.softWrap = false;
        text.overflow = History::ChatTextOverflow::ellipsis;
        if (!last)
            text.selectedContentProvider = [](const QString& t, int start, int end) -> std::optional<QString> {
                return t.mid(start, end - start);
            };
        return MsgText::build(*this, History::SelectionKey::kMainText + i, std::move(text));
    };
    const bool other = !p[2].isEmpty();
    auto row = std::make_unique<NoticeLine>();
    row->add(part(0, KitFont::semibold(16), false));
    row->add(part(1, KitFont::regular(16), !other));
    if (other) row->add(part(2, KitFont::semibold(16), true));
    auto box = std::make_unique<BoxElement>(std::move(row));
    box->padding({16, 0, 16, 0}).fillWidth(Qt::AlignHCenter);
    return box;
}

} // namespace Tallik::Chat::Messages
