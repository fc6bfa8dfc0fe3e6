/*
 * Plays the native side of the search for a real ChatSearchState. Calls from the state land in
 * fakes that answer from the fixture's fields and the natives list, and answers travel back
 * through the link callbacks the state registered. A test usually seeds messages, types a query,
 * advances the clock past the countdown, then reports messages with found() and ends with
 * requestStateChanged(). The widgets are built on demand inside body, and settle() runs the result
 * view until it is at rest.
 */
#pragma once
// The in-chat search over a scripted native search: a request and a result object of the fake
// core, found messages made of fake native messages (oldest first, linked by msg_next/msg_prev),
// a host with the search field on top and room for the popup and the result view below.
#include "../ChatHistory/TestAnimationDriver.h"
#include "../ChatItems/ItemsFixture.h"

#include "Tallik/Chat/ChatSearchRequestWidget.h"
#include "Tallik/Chat/SearchResultWidget.h"
#include "Tallik/Chat/ChatSearchState.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "Tallik/Chat/HistoryCore/SRMsgHistoryModel.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace ChatSearchTest {

using ChatItems::ZazChat;
using Tallik::Chat::ChatSearchRequestWidget;
using Tallik::Chat::SearchResultWidget;
using Tallik::Chat::ChatSearchState;

// The fakes capture this and read loading, canLoadMore and ready at the moment of the call, so a
// test may change them at any time. The code under test notices when it next asks, usually after a
// state callback.
class SearchFixture : public ChatItems::ItemsFixture {
protected:
    static constexpr int W = 480;
    static constexpr int H = 700;
    // Seconds, which seed() places in the upper half of each time stamp.
    static constexpr int64_t kT0 = 1'699'950'000;

    void SetUp() override
    {
        ItemsFixture::SetUp();
        // Counted before the search state exists, so settle() can tell the timers that were
        // already running from those the search adds.
        baseTimers = clock().active();
        driver = std::make_unique<ChatHistoryTest::TestAnimationDriver>();
        auto& core = TKDFake::Core::instance();
        requestObj = &core.make<TKDFake::Other>();
        resultObj = &core.make<TKDFake::Other>();
        // Every request made in a test gets this same object, so the callbacks below always speak
        // for it.
        TKD_FAKE_ON(tkd_zaz_msr_create, [this](void*) -> void* { return requestObj->handle(); });
        TKD_FAKE_ON(tkd_zaz_msr_isLoading, [this](void*) { return int32_t(loading); });
        TKD_FAKE_ON(tkd_zaz_msr_isCanLoadmore, [this](void*) { return int32_t(canLoadMore); });
        TKD_FAKE_ON(tkd_zaz_sr_getFromResponse, [this](void*, uint64_t ts) -> void* {
            // The opened stamp is remembered here and drives the later answers for the found
            // message and its stamp.
            openedTs = ts;
            return resultObj->handle();
        });
        // As the native result does, the reference id is the link's context: a result opened again
        // is found among the known ones.
        TKD_FAKE_ON(tkd_zaz_sr_setLink, [this](void*, const tkd_zaz_SearchResultLink* link) {
            // A null link is ignored, so the last link and reference id stay in place.
            if (!link) return;
            resultObj->keepLink(link, sizeof(*link));
            resultObj->refId = int32_t(link->context);
        });
        TKD_FAKE_ON(tkd_zaz_sr_foundMessage, [this](void*) -> void* { return handleOfTs(openedTs); });
        TKD_FAKE_ON(tkd_zaz_sr_foundMessageTS, [this](void*) { return openedTs; });
        TKD_FAKE_ON(tkd_zaz_sr_isReady, [this](void*) { return int32_t(ready); });
        // Next is the newer message and previous the older one, by position in natives.
        TKD_FAKE_ON(tkd_zaz_msg_next, [this](void* m) -> void* { return neighbour(m, 1); });
        TKD_FAKE_ON(tkd_zaz_msg_prev, [this](void* m) -> void* { return neighbour(m, -1); });

        chat = makeChat();
        host = std::make_unique<QWidget>();
        host->resize(W, H);
        onWhite(*host);
        state = std::make_unique<ChatSearchState>(ctx());
        // The fakes are in place before this point, as the state may call the native side from
        // here on.
        state->initForChat(chat, [this] { ++redraws; });
        input = state->buildInput(host.get());
        input->setGeometry(10, 10, W - 20, 44);
        body = new QWidget(host.get());
        // The field ends at y 54, and the body runs from 64 to the bottom: 700 - 64 = 636 pixels
        // high.
        body->setGeometry(0, 64, W, H - 64);
        other = new QLineEdit(host.get());
        other->setGeometry(0, H - 1, 1, 1);
        host->show();
        // Focus needs an active window, and the search depends on whether its field has the focus.
        QApplication::setActiveWindow(host.get());
    }
    void TearDown() override
    {
        // The state goes first, while its widgets' host and the fakes still exist. body and other
        // are children of the host and go with it.
        state.reset();
        host.reset();
        driver.reset();
        ItemsFixture::TearDown();
    }

    // n messages in the chat, "poll 0" ... at one minute apart.
    void seed(int n, const QString& word = "poll")
    {
        for (int i = 0; i < n; ++i) {
            auto& m = TKDFake::Core::instance().make<TKDFake::Message>();
            // The upper 32 bits hold the seconds and the lower 32 a running number from 1. For i =
            // 2 that is 1'699'950'120 seconds and number 3. A second seed() in one test would
            // repeat these stamps, and handleOfTs() would find the first message of each pair.
            m.info.ts = (uint64_t(kT0 + i * 60) << 32) | uint64_t(i + 1);
            m.info.party = i % 2 ? 1 : 2;
            m.info.text = m.view(QString("%1 %2").arg(word).arg(i).toStdString());
            // Appended oldest first, the order neighbour() depends on.
            natives.push_back(&m);
        }
    }
    void* handleOfTs(uint64_t ts) const
    {
        for (auto* m : natives)
            if (m->info.ts == ts) return m->handle();
        return nullptr;
    }
    // Both ends of the list give an empty handle, and so does a message that was not seeded.
    void* neighbour(void* m, int d) const
    {
        for (size_t i = 0; i < natives.size(); ++i)
            if (natives[i]->handle() == m) {
                // Signed on purpose: one before index 0 must be -1, to be caught by the range
                // check, and not wrap to a huge index.
                const long j = long(i) + d;
                return j >= 0 && j < long(natives.size()) ? natives[size_t(j)]->handle() : TKDFake::Handle{};
            }
        return nullptr;
    }
    const tkd_zaz_MessageSearchRequestLink* requestLink() const
    {
        return requestObj->linkAs<tkd_zaz_MessageSearchRequestLink>();
    }
    // Needs a request already linked and more than i seeded messages. It reports the message only;
    // the state change is a separate call. The context is handed back as the link gave it.
    void found(int i)
    {
        auto* l = requestLink();
        ASSERT_NE(l, nullptr);
        l->onNewMessage(int32_t(l->context), natives[size_t(i)]->handle());
    }
    void requestStateChanged()
    {
        auto* l = requestLink();
        ASSERT_NE(l, nullptr);
        l->onStateChanged(int32_t(l->context));
    }
    // Goes to the result's own link, so a result must have been opened first.
    void resultStateChanged()
    {
        auto* l = resultObj->linkAs<tkd_zaz_SearchResultLink>();
        ASSERT_NE(l, nullptr);
        l->onStateChanged(int32_t(l->context));
    }

    void type(const QString& text) { QTest::keyClicks(state->input()->field(), text); }
    void erase(int n)
    {
        for (int i = 0; i < n; ++i) QTest::keyClick(state->input()->field(), Qt::Key_Backspace);
    }
    size_t searches() const { return TKDFake::Core::instance().count("tkd_zaz_msr_search"); }
    // The query as the native call received it, quotes included: typing pol gives "pol" with its
    // quotation marks. An empty string means that no search has run.
    std::string lastSearch() const
    {
        const auto* call = TKDFake::Core::instance().last("tkd_zaz_msr_search");
        return call ? call->args[1] : std::string();
    }
    // "pol" typed and its query run, then found messages 0 .. n-1 and the request's state.
    void listed(int n)
    {
        type("pol");
        // The query runs only once the countdown has ended, so the whole of it is passed in one
        // step.
        clock().advance(ChatSearchState::kTickMs * ChatSearchState::kCountdown);
        for (int i = 0; i < n; ++i) found(i);
        requestStateChanged();
    }
    // Call it only while the state has a request to show. The popup keeps its own height, and only
    // its width is set to the body's.
    ChatSearchRequestWidget* popup()
    {
        auto* w = static_cast<ChatSearchRequestWidget*>(state->requestWidget(body));
        w->setGeometry(0, 0, W, w->height());
        w->show();
        return w;
    }
    // The result fills the body. The cast gives null if the state returned a widget of another
    // class.
    SearchResultWidget* result()
    {
        QWidget* w = state->resultWidget(body);
        w->setGeometry(0, 0, W, body->height());
        w->show();
        return dynamic_cast<SearchResultWidget*>(w);
    }
    void settle(SearchResultWidget* r)
    {
        // A bound on the passes, so a view that never rests fails the test and does not hang it.
        // At 16 ms a pass this is at most 32 seconds of fake time.
        for (int i = 0; i < 2000; ++i) {
            clock().advance(0);
            if (r->view()->layoutPending())
                r->view()->layoutNow();
            else if (clock().active() > baseTimers + (state->active() ? 1 : 0))
                clock().advance(16);
            else
                return;
        }
        // Reached only when the passes run out, since a settled view returns from inside the loop.
        ADD_FAILURE() << "the result view did not settle";
    }
    // The pointer leads into the view's own rows, so use it before the next layout. Null means
    // that no laid-out row carries the flag.
    const Tallik::Chat::History::HistoryView::Row* foundRow(SearchResultWidget* r) const
    {
        for (const auto& row : r->view()->rows())
            if (row.item->hasFlag(Tallik::Chat::History::foundMessage)) return &row;
        return nullptr;
    }

    size_t baseTimers = 0;
    std::unique_ptr<ChatHistoryTest::TestAnimationDriver> driver;
    // Both objects belong to the fake core, as the natives do, so the fixture never deletes them.
    TKDFake::Other* requestObj = nullptr;
    TKDFake::Other* resultObj = nullptr;
    std::vector<TKDFake::Message*> natives;
    bool loading = false;
    bool canLoadMore = false;
    bool ready = true;
    // Written by the fake that opens a result, so it also tells a test which message was chosen.
    // It is 0 until then.
    uint64_t openedTs = 0;
    std::shared_ptr<ZazChat> chat;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<ChatSearchState> state;
    QWidget* input = nullptr;
    QWidget* body = nullptr;
    QLineEdit* other = nullptr;
    // Counts how often the state asked its owner to rebuild.
    int redraws = 0;
};

} // namespace ChatSearchTest
