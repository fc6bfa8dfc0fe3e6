#pragma once
// Chat texts under test: a host that places the tree's root at a global origin, a registrar that
// records its selectables, and paragraphs in the kit's regular 16 px font.
#include "Tallik/Chat/History/ChatRenderParagraph.h"
#include "Tallik/Chat/History/ChatSelectableFragment.h"
#include "Tallik/Chat/History/ChatTextSelectionRegistrar.h"
#include "UiSupport/UiFixture.h"
#include "Tallik/Widgets/Theme/KitColors.h"
#include "Tallik/Widgets/Text/KitFont.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace ChatTextTests {

using namespace Tallik::Chat::History;

class TestHost : public Tallik::Chat::Elements::ElementHost {
public:
    void requestRepaint(const Tallik::Chat::Elements::Element&) override { ++repaints; }
    void requestRelayout(const Tallik::Chat::Elements::Element&) override { ++relayouts; }
    QRectF globalRect(const Tallik::Chat::Elements::Element& e) const override
    {
        return {origin + e.rootPos(), e.size().isEmpty() ? QSizeF(1, 1) : e.size()};
    }
    bool isInCacheArea(const Tallik::Chat::Elements::Element&) const override { return true; }

    QPointF origin{100, 50};
    int repaints = 0;
    int relayouts = 0;
};

class TestRegistrar : public ChatTextSelectionRegistrar {
public:
    void add(ChatSelectableFragment* s) override { selectables.push_back(s); }
    void remove(ChatSelectableFragment* s) override { std::erase(selectables, s); }
    std::vector<ChatSelectableFragment*> selectables;
};

class ChatTextFixture : public UiSupport::UiFixture {
protected:
    static ChatTextStyle style(int px = 16)
    {
        return {Tallik::Widgets::KitFont::regular(px), QColor::fromRgba(Tallik::Widgets::KitColors::darkText)};
    }

    // A paragraph of text under the test host, laid out at width.
    std::unique_ptr<ChatRenderParagraph> make(const QString& text, double width = 300, ChatTextKey key = {},
                                              ChatTextSelectionRegistrar* reg = nullptr)
    {
        auto t = Tallik::Chat::History::ChatText::text(text, style());
        t.textKey = key;
        return place(t, width, reg ? reg : &registrar);
    }
    std::unique_ptr<ChatRenderParagraph> place(const Tallik::Chat::History::ChatText& t, double width,
                                               ChatTextSelectionRegistrar* reg)
    {
        auto p = t.build(ctx(), reg);
        p->setHost(&host);
        p->layout(width);
        return p;
    }
    // The global point of a paragraph-local point.
    QPointF global(QPointF local) const { return host.origin + local; }
    // The global point in the middle of the character at offset on its line.
    QPointF globalAt(const ChatRenderParagraph& p, int offset) const
    {
        const QPointF caret = p.getOffsetForCaret({offset});
        const QPointF next = p.getOffsetForCaret({offset + 1});
        return global({(caret.x() + next.x()) / 2, caret.y() + p.getFullHeightForCaret({offset}) / 2});
    }
    // The global point just right of the caret before offset.
    QPointF globalCaret(const ChatRenderParagraph& p, int offset) const
    {
        return global(p.getOffsetForCaret({offset}) + QPointF(0.5, 4));
    }
    static QImage render(const ChatRenderParagraph& p, QColor ground = Qt::white)
    {
        QImage img(p.size().toSize().expandedTo({1, 1}), QImage::Format_ARGB32_Premultiplied);
        img.fill(ground);
        QPainter painter(&img);
        p.paint(painter);
        return img;
    }

    TestHost host;
    TestRegistrar registrar;
};

} // namespace ChatTextTests
