#pragma once
// The history view over the core's chat model on a fake chain of any length (the core tests'
// FakeChain and FakeItem), rows of coloured boxes 30 to 149 px high, the window's manual clock
// and a test animation driver. settle() runs turns, layouts and timers until nothing of the history waits.
#include "../../core/tests/History/FakeChain.h"
#include "BoxRow.h"
#include "TestAnimationDriver.h"
#include "UiSupport/UiFixture.h"

#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"
#include "Tallik/Chat/History/HistoryView.h"

#include <QWheelEvent>

#include <functional>
#include <map>
#include <memory>

namespace ChatHistoryTest {

using namespace Tallik::Chat::History;
using HistoryTest::FakeChain;
using HistoryTest::FakeItem;
using HistoryTest::handleOf;
using HistoryTest::heightOfId;
using HistoryTest::idOf;

class HistoryFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        driver = std::make_unique<TestAnimationDriver>();
        // The window's own periodic timers (the native objects' collector) never end.
        baseTimers = clock().active();
    }
    void TearDown() override
    {
        view.reset();
        model.reset();
        controller.reset();
        driver.reset();
        UiFixture::TearDown();
    }

    // A view of W x H over a chat of n messages, opened (at the newest unless prepare gives the chain
    // unread messages or a saved position) and settled.
    void open(int n, int W = 400, int H = 600, const std::function<void(FakeChain&)>& prepare = {})
    {
        chain = std::make_unique<FakeChain>(n);
        if (prepare) prepare(*chain);
        controller = std::make_unique<ChatHistoryScrollController>();
        view = std::make_unique<HistoryView>(ctx(), [this](HistoryItem& item, double) { return rowOf(item); });
        view->resize(W, H);
        view->show();
        MsgHistoryModel::Deps deps{*chain,
                                   controller.get(),
                                   [this] { view->requestLayout(); },
                                   ctx().scheduler(),
                                   [](MsgHandle h) { return std::make_shared<FakeItem>(h); },
                                   {}};
        model =
            std::make_unique<ChatMsgHistoryModel>(deps, ChatMsgHistoryModel::ChatDeps{[H] { return double(H); }, {}});
        model->loadStartHistoryWithUnreadMark();
        view->setModel(model.get(), controller.get());
        settle();
    }

    std::shared_ptr<BoxRow> rowOf(HistoryItem& item)
    {
        const uint64_t id = idOf(item.handle());
        auto& row = rows[id];
        if (!row) {
            const QColor color = QColor::fromHsv(int((id * 47) % 360), 120, 200);
            row = std::make_shared<BoxRow>(heightOfId(id), color, int(id));
        }
        return row;
    }

    void settle(int maxSteps = 5000)
    {
        for (int i = 0; i < maxSteps; ++i) {
            clock().advance(0);
            if (view->layoutPending())
                view->layoutNow();
            else if (clock().active() > baseTimers)
                clock().advance(10);
            else
                return;
        }
        ADD_FAILURE() << "the history did not settle: timers " << clock().active() << " layout "
                      << view->layoutPending() << " message mode " << model->messageMode() << " offset "
                      << view->position()->pixels() << " animating " << view->position()->isAnimating();
    }

    // One wheel notch (or delta) up, toward older messages; negative goes down. Into the
    // fixture's view unless another is given.
    void wheel(int angleDelta = 120, HistoryView* target = nullptr)
    {
        QWidget* viewport = (target ? target : view.get())->viewport();
        const QPointF at(200, 300);
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, angleDelta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &e);
    }
    // A touchpad stroke: begin, updates of dy every 10 ms, end.
    void touchpad(int dy, int updates)
    {
        auto send = [&](Qt::ScrollPhase phase, int d, ulong t) {
            QWheelEvent e(QPointF(200, 300), view->viewport()->mapToGlobal(QPointF(200, 300)), QPoint(0, d),
                          QPoint(0, d), Qt::NoButton, Qt::NoModifier, phase, false);
            e.setTimestamp(t);
            QCoreApplication::sendEvent(view->viewport(), &e);
        };
        ulong t = 1000;
        send(Qt::ScrollBegin, 0, t);
        for (int i = 0; i < updates; ++i) send(Qt::ScrollUpdate, dy, t += 10);
        send(Qt::ScrollEnd, 0, t += 10);
    }

    // The painted top of each laid-out message.
    std::map<uint64_t, double> rowTops() const
    {
        std::map<uint64_t, double> tops;
        for (const auto& r : view->rows()) tops[idOf(r.item->handle())] = r.y;
        return tops;
    }
    std::optional<double> topOf(uint64_t id) const
    {
        const auto tops = rowTops();
        auto it = tops.find(id);
        return it == tops.end() ? std::nullopt : std::optional<double>(it->second);
    }
    double pixels() const { return view->position()->pixels(); }

    std::unique_ptr<TestAnimationDriver> driver;
    size_t baseTimers = 0;
    std::unique_ptr<FakeChain> chain;
    std::unique_ptr<ChatHistoryScrollController> controller;
    std::unique_ptr<ChatMsgHistoryModel> model;
    std::unique_ptr<HistoryView> view;
    std::map<uint64_t, std::shared_ptr<BoxRow>> rows;
};

} // namespace ChatHistoryTest
