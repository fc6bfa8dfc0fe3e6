/*
 * Gives tests of chat rows the model, the native answers and a real widget to run against. A test
 * makes a chat, whose state is kept under its fake handle, and the installed fakes look that
 * handle up on each native call. Messages are filled in by hand and joined to the chat through a
 * context, from which an item is built. The item's element tree can be searched directly for texts
 * and spans, or handed to the host widget, which must lay it out before positions, hits or
 * painting mean anything.
 */
#pragma once
// Message items over fake native chats: chats whose own id, SMS flag and readers a test sets,
// messages made as models over fake message handles with their fields filled by the test, and a
// widget that lays out and paints item rows (for hover, hit tests and grabs).
#include "UiSupport/UiFixture.h"

#include "Tallik/Chat/Elements/Element.h"
#include "Tallik/Chat/Messages/ChatMessageContext.h"
#include "Tallik/Chat/Messages/SearchMessageContext.h"
#include "Tallik/Chat/Elements/Label.h"
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/Messages/UIMessage.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"

#include "TKD/Zaz/ZazChat.h"
#include "TKD/Zaz/ZazMessage.h"
#include "TKD/Zaz/ZazMessageHooks.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "TKDFake/Objects.h"

#include <QDateTime>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace ChatItems {

using Tallik::Chat::Elements::Element;
using Tallik::Chat::Messages::UIMessage;
using TKD::Zaz::ZazChat;
using TKD::Zaz::ZazMessage;
using TKD::Zaz::ZazMsgType;

// Lays items out top-down at its width and paints them; the element host of their trees.
class RowHost : public QWidget, public Tallik::Chat::Elements::ElementHost {
public:
    explicit RowHost(int width) { resize(width, 10); }
    // The pointers are borrowed: the caller keeps the items alive until the next setItems() or the
    // end of the host.
    void setItems(std::vector<UIMessage*> items)
    {
        m_items = std::move(items);
        relayout();
    }
    // Call this again after a row's height may have changed. Painting and hit tests use the tops
    // recorded here, so rows of heights 20.5 and 30 get tops 0 and 20.5, and the widget becomes 51
    // pixels tall.
    void relayout()
    {
        double y = 0;
        m_tops.clear();
        for (UIMessage* item : m_items) {
            Element& row = item->getWidget4Render();
            // The host is set before the layout, so requests the tree raises from then on reach
            // this widget.
            row.setHost(this);
            row.layout(width());
            m_tops.push_back(y);
            y += row.size().height();
        }
        // Rounding up keeps the last fraction of a row inside the widget, and the minimum of 1
        // covers an empty list.
        resize(width(), std::max(1, int(std::ceil(y))));
    }
    // The element under a point of the widget, with the row's top.
    Element* hit(QPointF p)
    {
        for (size_t i = 0; i < m_items.size(); ++i) {
            Element& row = m_items[i]->getWidget4Render();
            // The point is moved into the row's own coordinates: with a top of 40, a widget point
            // at y 50 is tested at y 10. The first row that answers wins.
            if (Element* e = row.hitTest(p - QPointF(0, m_tops[i]))) return e;
        }
        return nullptr;
    }
    // Gives the position in widget coordinates, finding the row by comparing the element's root
    // with each item's cached tree. An element from a tree that is not listed here gets its
    // position within its own root.
    QPointF topOf(const Element& e) const
    {
        for (size_t i = 0; i < m_items.size(); ++i)
            if (&rootOf(e) == m_items[i]->cachedWidget.get()) return e.rootPos() + QPointF(0, m_tops[i]);
        return e.rootPos();
    }

    void requestRepaint(const Element&) override { update(); }
    // Only counts the request, so a test can check that one was made. The tops stay as they are
    // until relayout() is called.
    void requestRelayout(const Element&) override { ++relayouts; }
    QRectF globalRect(const Element& e) const override
    {
        // The corner is rounded to whole pixels before it is mapped to the screen, while the size
        // keeps its fractions.
        return QRectF(QPointF(mapToGlobal(topOf(e).toPoint())), e.size());
    }
    bool isInCacheArea(const Element&) const override { return true; }
    int relayouts = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        for (size_t i = 0; i < m_items.size(); ++i) {
            Element& row = m_items[i]->getWidget4Render();
            row.layout(width());
            // Each top is measured from the widget's origin, so the shift must be undone after
            // every row. Otherwise tops 0, 40 and 80 would add up and put the third row at 120.
            p.save();
            p.translate(0, m_tops[i]);
            row.paint(p);
            p.restore();
        }
    }

private:
    static const Element& rootOf(const Element& e)
    {
        const Element* r = &e;
        while (r->parent()) r = r->parent();
        return *r;
    }
    std::vector<UIMessage*> m_items;
    // Runs parallel to m_items by index and is rebuilt as a whole in relayout().
    std::vector<double> m_tops;
};

// Every element of a tree, depth first.
inline void walk(Element& e, const std::function<void(Element&)>& fn)
{
    // The element is visited before its children are read. The callback must not add or remove
    // children of an ancestor, whose loop is still running.
    fn(e);
    for (auto& c : e.children()) walk(*c, fn);
}
template <class T>
std::vector<T*> all(Element& root)
{
    std::vector<T*> out;
    walk(root, [&](Element& e) {
        // The cast also accepts classes derived from T. The pointers belong to the tree and last
        // no longer than its elements.
        if (auto* t = dynamic_cast<T*>(&e)) out.push_back(t);
    });
    return out;
}
using Tallik::Chat::History::ChatRenderParagraph;
using Tallik::Chat::History::ChatTextSpan;
// The texts of a tree: each paragraph's whole text and each of its spans, and the labels.
inline std::vector<QString> texts(Element& root)
{
    // Paragraphs come first and labels after them, so the order is not that of the tree. A
    // paragraph with spans "a" and "b" gives three entries: its whole text, "a" and "b".
    std::vector<QString> out;
    for (auto* p : all<ChatRenderParagraph>(root)) {
        out.push_back(p->plainText());
        for (const auto& s : p->spans()) out.push_back(s.text);
    }
    for (auto* l : all<Tallik::Chat::Elements::Label>(root)) out.push_back(l->text());
    return out;
}
// The span with this text, and its paragraph.
inline const ChatTextSpan* spanNamed(Element& root, const QString& text, ChatRenderParagraph** paragraph = nullptr)
{
    for (auto* p : all<ChatRenderParagraph>(root))
        for (const auto& s : p->spans())
            if (s.text == text) {
                // Written only on a match; after a null result the caller's pointer is unchanged.
                if (paragraph) *paragraph = p;
                return &s;
            }
    return nullptr;
}
// Compares whole entries, not parts: "(1/2) Signed" as a single entry is not found by asking for
// "Signed".
inline bool hasText(Element& root, const QString& text)
{
    for (const QString& t : texts(root))
        if (t == text) return true;
    return false;
}

struct ChatState {
    uint64_t me = 1;
    int32_t sms = 0;
    int32_t type = 2;
    std::vector<uint64_t> lastReaders{};
    std::vector<uint64_t> readers{};
};

class ItemsFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        TKD_FAKE_ON(tkd_zaz_chat_myUID, [this](void* c) { return state(c).me; });
        TKD_FAKE_ON(tkd_zaz_chat_isSMS, [this](void* c) { return state(c).sms; });
        TKD_FAKE_ON(tkd_zaz_chat_type, [this](void* c) { return state(c).type; });
        TKD_FAKE_ON(tkd_zaz_chat_getLRMMembers, [this](void* c, uint64_t) {
            // Taken by reference because the returned vector points into this storage; a local
            // copy would be gone by the time the caller reads it. Changing the list while such a
            // result is in use breaks it too.
            const auto& v = state(c).lastReaders;
            return tkd_zaz_UserIDVector{nullptr, v.data(), int32_t(v.size()), 0};
        });
        TKD_FAKE_ON(tkd_zaz_chat_getReadedMembers, [this](void* c, uint64_t) {
            const auto& v = state(c).readers;
            return tkd_zaz_UserIDVector{nullptr, v.data(), int32_t(v.size()), 0};
        });
        ctx().single<TKD::Zaz::ZazMessageHooks>().findUserName = [](uint64_t uid) {
            static const char* names[] = {"", "Mia Park", "Ann Lee", "Bob Stone", "Cid Ray", "Dee Moss", "Eve Hart"};
            // Ids 1 to 6 have names, and from 7 on the result is a null string. The bound matches
            // the seven table entries.
            return uid < 7 ? QString::fromLatin1(names[uid]) : QString();
        };
        TKD_FAKE_ON(tkd_zaz_msg_peerName, [](void*) {
            // Static, since the returned string only points at these characters and must outlive
            // the call.
            static const std::string name = "Peer Name";
            return tkd_EString{name.data(), int32_t(name.size()), 0};
        });
    }
    void TearDown() override
    {
        // Lets go of the selected chat while the context is still there, before the base class
        // tears down.
        TKD::Zaz::ZazState::of(ctx()).selectChat(nullptr);
        UiFixture::TearDown();
    }

    // An unknown handle gets a default state on first use, so the fakes have an answer for it as
    // well. References stay valid when more chats are added, as map nodes do not move.
    ChatState& state(void* chat) { return m_chats[chat]; }
    std::shared_ptr<ZazChat> makeChat(ChatState s = {})
    {
        tkd_zaz_chat* h = TKDFake::Core::instance().make<TKDFake::Chat>().handle();
        // Stored before the model is created, so a native call made during creation already sees
        // this state and not the defaults.
        m_chats[h] = std::move(s);
        return ZazChat::create(ctx(), TKDFake::Handle{h});
    }
    void select(const std::shared_ptr<ZazChat>& chat) { TKD::Zaz::ZazState::of(ctx()).selectChat(chat); }

    std::shared_ptr<Tallik::Chat::Messages::ChatMessageContext> chatContext(
        const std::shared_ptr<ZazChat>& chat, Tallik::Chat::Messages::MessageContext::ScrollToMsg scroll = nullptr)
    {
        // Puts in a callback that does nothing, so the context is given something it can call.
        if (!scroll) scroll = [](uint64_t, uint64_t) {};
        return std::make_shared<Tallik::Chat::Messages::ChatMessageContext>(chat, std::move(scroll));
    }

    // A message over a fresh fake handle (nil when nil is set), dated at seconds since the epoch.
    std::shared_ptr<ZazMessage> msg(ZazMsgType type, int64_t seconds, uint64_t from, QString text = "Hello",
                                    bool nil = false)
    {
        tkd_zaz_msg* h =
            nil ? nullptr : static_cast<tkd_zaz_msg*>(TKDFake::Core::instance().make<TKDFake::Message>().handle());
        auto m = std::make_shared<ZazMessage>(ctx(), h);
        m->type = type;
        m->time = uint32_t(seconds);
        // Seconds fill the high 32 bits and a running number the low 16, so messages of the same
        // second still differ and sort in the order made. The first message at second 100 gets
        // (100 << 32) | 1. The number wraps after 65535.
        m->ts = (uint64_t(uint32_t(seconds)) << 32) | (++m_seq & 0xFFFF);
        m->fromUid = from;
        m->text = std::move(text);
        return m;
    }
    static int64_t at(int y, int mo, int d, int h, int mi, int s)
    {
        // The date and time are read as local time, so the resulting seconds depend on the
        // machine's time zone.
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s)).toSecsSinceEpoch();
    }

    std::map<void*, ChatState> m_chats;
    uint32_t m_seq = 0;
};

} // namespace ChatItems
