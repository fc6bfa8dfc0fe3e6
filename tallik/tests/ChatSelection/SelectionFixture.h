/*
 * Builds and drives a working chat history for the selection tests. A test fills the chain first,
 * then calls open(), which wires up the widgets, region and model and settles the layout. After
 * that, paragraph() and at() turn a text and an offset into a viewport point, and the input
 * helpers send Qt events synchronously. Time is simulated: it moves when a test or settle()
 * advances the clock.
 */
#pragma once
// A chat history of real message items (text, quote, day divider) in a history view with its
// selection region; mouse, key and focus input as the view gets it; settle() runs turns and
// layouts until nothing waits.
#include "../ChatItems/ItemsFixture.h"
#include "VectorChain.h"

#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"
#include "Tallik/Chat/History/ChatSelectableRegion.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "TKD/Zaz/ZazMsgQuote.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>

namespace ChatSelectionTest {

using namespace Tallik::Chat::History;
using ChatItems::UIMessage;
using ChatItems::ZazChat;
using ChatItems::ZazMsgType;
using Tallik::Chat::Messages::ChatMessageContext;

class SelectionFixture : public ChatItems::ItemsFixture {
protected:
    static constexpr int W = 420;
    static constexpr int H = 640;
    // 14 Nov 2023 and the next day.
    static constexpr int64_t kDay1 = 1'699'950'000;
    // kDay1 is 30'000 seconds past midnight UTC, which is 8:20, so the quote sent 60 seconds later
    // reads 8:21 in a copied header.
    static constexpr int64_t kDay2 = kDay1 + 86'400;

    void SetUp() override
    {
        ItemsFixture::SetUp();
        // Counted before the history exists, so settle() can tell the history's own timers from
        // those already running.
        baseTimers = clock().active();
        // A marker text: if it is still there after a copy, the copy wrote nothing.
        QGuiApplication::clipboard()->setText("before");
    }
    void TearDown() override
    {
        // Users go before what they use. The view must go before host, because a QWidget deletes
        // its children and the unique_ptr would then delete the view a second time.
        region.reset();
        view.reset();
        if (model) model->dispose();
        model.reset();
        controller.reset();
        host.reset();
        ItemsFixture::TearDown();
    }

    // The three messages of the tables: a peer's text, my quote of it, and a text of the next day.
    void addThree()
    {
        chain.messages.push_back(msg(ZazMsgType::regular, kDay1, 2, "Build passed overnight"));
        auto quote = msg(ZazMsgType::quote, kDay1 + 60, 1, "Then we merge");
        TKD::Zaz::ZazMsgQuote q;
        q.sentTS = chain.messages[0]->ts;
        q.fromName = "Ann";
        quote->meta = q;
        // The line break makes the quoted text differ from the first message's, so paragraph() can
        // tell the two apart.
        quote->altText = "Build passed\novernight";
        chain.messages.push_back(quote);
        chain.messages.push_back(msg(ZazMsgType::regular, kDay2, 2, "Merged at nine"));
    }

    void open()
    {
        chat = makeChat();
        context = chatContext(chat);
        host = std::make_unique<QWidget>();
        host->resize(W, H);
        controller = std::make_unique<ChatHistoryScrollController>();
        view = std::make_unique<HistoryView>(
            ctx(),
            [this](HistoryItem& item, double) -> std::shared_ptr<Tallik::Chat::Elements::Element> {
                // The callback gets a bare reference, so the owning pointer is looked up in the
                // model. The result shares ownership of the item but points at its widget, so
                // whoever holds the element keeps the item alive.
                for (const auto& held : model->items())
                    if (held.get() == &item) return {held, &static_cast<UIMessage&>(item).getWidget4Render()};
                return nullptr;
            },
            host.get());
        view->setGeometry(0, 0, W, H);
        view->setFocusPolicy(Qt::ClickFocus);
        region = std::make_unique<ChatSelectableRegion>(ctx(), *view);
        // Set before the model loads, because the items are created with this context and their
        // texts reach the region through it.
        context->selectionRegistrar = region.get();
        MsgHistoryModel::Deps deps{chain,
                                   controller.get(),
                                   [this] { view->requestLayout(); },
                                   ctx().scheduler(),
                                   [this](MsgHandle h) -> std::shared_ptr<HistoryItem> {
                                       auto m = h ? chain.messageOf(h) : msg(ZazMsgType::regular, 0, 0, "", true);
                                       return std::shared_ptr<HistoryItem>(UIMessage::create(m, context));
                                   },
                                   {}};
        model =
            std::make_unique<ChatMsgHistoryModel>(deps, ChatMsgHistoryModel::ChatDeps{[] { return double(H); }, {}});
        model->loadStartHistoryWithUnreadMark();
        view->setModel(model.get(), controller.get());
        host->show();
        // Keyboard focus belongs to the active window; hasFocus() would stay false without this.
        QApplication::setActiveWindow(host.get());
        settle();
    }

    void settle()
    {
        // A round fires the timers already due, then does a waiting layout, or else moves the
        // clock 16 ms while timers beyond baseTimers run. The bound caps the steps at 2000 * 16 =
        // 32'000 ms, so an endless animation fails the test instead of hanging it.
        for (int i = 0; i < 2000; ++i) {
            clock().advance(0);
            if (view->layoutPending())
                view->layoutNow();
            else if (clock().active() > baseTimers)
                clock().advance(16);
            else
                return;
        }
        ADD_FAILURE() << "the history did not settle";
    }

    // The paragraph of a message (by index) whose plain text is text.
    ChatRenderParagraph* paragraph(const QString& text)
    {
        // Rows without an element are skipped and the first match wins, so texts that are looked
        // up must be unique.
        for (const auto& r : view->rows())
            if (r.element)
                for (auto* p : ChatItems::all<ChatRenderParagraph>(*r.element))
                    if (p->plainText() == text) return p;
        return nullptr;
    }
    // A point of the viewport at the text's offset (its caret's middle).
    QPointF at(const QString& text, int offset)
    {
        ChatRenderParagraph* p = paragraph(text);
        EXPECT_NE(p, nullptr) << text.toStdString();
        if (!p) return {};
        const QPointF caret = p->getOffsetForCaret(SelectionPosition{offset});
        // Half a line down puts the point inside the line. It holds for the current scroll
        // position, so compute it anew after a scroll.
        const QPointF local = caret + QPointF(0, p->preferredLineHeight() / 2);
        const QPointF global = *p->localToGlobal(local);
        return view->viewport()->mapFromGlobal(global);
    }

    void mouse(QEvent::Type type, QPointF local, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* vp = view->viewport();
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // By Qt's convention a move names no button but lists those held, while a release names
        // its button and no longer lists it.
        QMouseEvent e(type, local, vp->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    // A contact of a touch screen as Qt hands it on: a mouse event from the touch device.
    void touch(QEvent::Type type, QPointF local)
    {
        static QPointingDevice* device = QTest::createTouchDevice();
        QWidget* vp = view->viewport();
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, local, vp->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      buttons, Qt::NoModifier, device);
        QApplication::sendEvent(vp, &e);
    }
    void drag(QPointF from, QPointF to, int steps = 4)
    {
        mouse(QEvent::MouseButtonPress, from);
        // With 4 steps the moves land at a quarter, half, three quarters and exactly at the end;
        // the double avoids an integer division.
        for (int i = 1; i <= steps; ++i) mouse(QEvent::MouseMove, from + (to - from) * (double(i) / steps));
        mouse(QEvent::MouseButtonRelease, to);
        settle();
    }
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, k, mods);
        // Sent to the view itself, whichever widget has the focus.
        QApplication::sendEvent(view.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, mods);
        QApplication::sendEvent(view.get(), &release);
    }
    QString clipboard() const { return QGuiApplication::clipboard()->text(); }
    QString content() const { return region->selectedContent().value_or(QString("<none>")); }

    size_t baseTimers = 0;
    VectorChain chain;
    std::shared_ptr<ZazChat> chat;
    std::shared_ptr<ChatMessageContext> context;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ChatHistoryScrollController> controller;
    std::unique_ptr<ChatMsgHistoryModel> model;
    std::unique_ptr<HistoryView> view;
    std::unique_ptr<ChatSelectableRegion> region;
};

} // namespace ChatSelectionTest
