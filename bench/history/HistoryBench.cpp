// The chat history on screen: the history view against a QListView painting the same rows.
// Usage: bench_history [--messages=N] [--resizes=K] [--resize-seconds=S]   both, each in its own process
//        bench_history history|list [same options]                        one, printing key=value lines
// --resizes=K stops the resize sweep (1280 -> 700 -> 1280 in 20 px steps, 58 frames) after K frames,
// --resize-seconds=S once its frames took S seconds. Both contenders: the list runs first with the
// time bound (it lays out every row at each width) and the history view then sweeps as many frames,
// so both are compared over the same widths.
// Every frame is timed from its input (wheel step, jump, resize) until the viewport has been
// repainted, including the turns, layouts and timers the input caused (the history view's work
// of the next 16 ms counts toward the frame).
#include "BubbleListView.h"
#include "FrameStats.h"
#include "TweetChat.h"

#include "ChatHistory/TestAnimationDriver.h"

#include "Tallik/Chat/HistoryCore/ChatHistoryScrollController.h"
#include "Tallik/Chat/HistoryCore/ChatMsgHistoryModel.h"
#include "Tallik/Chat/History/HistoryView.h"
#include "Tallik/Style/AssetStore.h"
#include "TKD/Zaz/ZazMessage.h"

#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace HistoryBench {

using Clock = std::chrono::steady_clock;
using Tallik::Chat::History::ChatHistoryScrollController;
using Tallik::Chat::History::ChatMsgHistoryModel;
using Tallik::Chat::History::HistoryItem;
using Tallik::Chat::History::HistoryView;
using Tallik::Chat::History::MsgHandle;
using Tallik::Chat::History::MsgHistoryModel;
using Tallik::Chat::Messages::UIMessage;

constexpr int kWidth = 1280;
constexpr int kHeight = 900;
constexpr int kNarrowest = 700;
constexpr int kResizeStep = 20;
constexpr int kWheelSteps = 2000;
constexpr int kJumpBack = 20000;
constexpr int kFrameMs = 16;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window of 1280 x 900 the contender fills; resizing the contender (a child) delivers its
// resize event at once.
class Host {
public:
    Host() { m_window.resize(kWidth, kHeight); }
    void show(QWidget& view)
    {
        view.setParent(&m_window);
        view.setGeometry(0, 0, kWidth, kHeight);
        m_window.show();
        // Widgets paint once the window system has exposed the window.
        for (int i = 0; i < 1000 && !(m_window.windowHandle() && m_window.windowHandle()->isExposed()); ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Without an exposed window a repaint would draw nothing and the timings would mean
        // nothing, so the process ends with code 1 once the wait above runs out.
        if (!m_window.windowHandle() || !m_window.windowHandle()->isExposed()) {
            std::fprintf(stderr, "the window was not exposed\n");
            std::exit(1);
        }
    }

private:
    QWidget m_window;
};

// One contender on screen: the input of each phase and the work up to its painted frame.
class Screen {
public:
    virtual ~Screen() = default;
    virtual QWidget& widget() = 0;
    virtual QWidget& viewport() = 0;
    // Shows the chat at its newest message, painted.
    virtual void open() = 0;
    // Brings what the last input caused on screen.
    virtual void finishFrame() = 0;
    virtual void jumpTo(int index) = 0;
    // Whether the message at index is on screen.
    virtual bool shows(int index) const = 0;
    // The message at the middle of the viewport (-1: none).
    virtual int middleMessage() const = 0;
};

// Runs the history view on a manual clock and a test animation driver. finishFrame moves them on
// in steps of 16 ms, so the simulated time of a frame does not depend on how long its work really
// took.
class HistoryScreen : public Screen {
public:
    HistoryScreen(TKD::UiContext& ctx, TKD::ManualScheduler& clock, TweetChat& chat)
        : m_ctx(ctx), m_clock(clock), m_chat(chat)
    {
        m_view = std::make_unique<HistoryView>(ctx, [this](HistoryItem& item, double) { return drawingOf(item); });
        m_host.show(*m_view);
        m_baseTimers = clock.active();
    }
    ~HistoryScreen() override
    {
        // The view got plain pointers to the model and the controller, so it is detached before
        // either goes. The model is dropped while the view still exists, because its layout
        // callback calls into m_view.
        m_view->setModel(nullptr, nullptr);
        m_model.reset();
        m_view.reset();
    }
    QWidget& widget() override { return *m_view; }
    QWidget& viewport() override { return *m_view->viewport(); }

    void open() override
    {
        m_controller = std::make_unique<ChatHistoryScrollController>();
        // The model reaches the rest of the screen through these: layout requests go to the view,
        // and new items come from makeItem, which also records them for drawingOf.
        MsgHistoryModel::Deps deps{m_chat,
                                   m_controller.get(),
                                   [this] { m_view->requestLayout(); },
                                   m_ctx.scheduler(),
                                   [this](MsgHandle h) { return makeItem(h); },
                                   {}};
        // The height callback can answer with a constant, since the resize sweep changes only the
        // width.
        m_model =
            std::make_unique<ChatMsgHistoryModel>(deps,
                                                  ChatMsgHistoryModel::ChatDeps{[] { return double(kHeight); }, {}});
        // From here on, scroll requests raised through the chat's message context end in this
        // model.
        m_chat.scrollTo = m_model->scrollToMsgCallback();
        m_model->loadStartHistoryWithUnreadMark();
        m_view->setModel(m_model.get(), m_controller.get());
        // Loading takes several turns, so frames are run until nothing is pending. The limit of
        // 1000 lets open return even if the view never comes to rest.
        for (int i = 0; i < 1000 && !settled(); ++i) finishFrame();
    }

    // Works in two passes. What is due now is run and painted; then 16 ms go by and whatever they
    // set off is run too. The second repaint is skipped when that pass laid nothing out, so a
    // quiet frame is painted once.
    void finishFrame() override
    {
        runTurns();
        m_view->viewport()->repaint();
        // What the input scheduled for the next frame (rotations, fix-ups, flings).
        if (m_view->position()->isAnimating()) m_driver.advanceBy(kFrameMs);
        m_clock.advance(kFrameMs);
        if (runTurns()) m_view->viewport()->repaint();
    }

    // As a search result or a far quote jumps: the model loads around the message and fixes up.
    void jumpTo(int index) override { m_model->_scrollToMsg(m_chat.message(index)->ts, 0); }
    // At rest means no layout waiting, no scroll animation running and the model done rendering.
    // One of these alone is not enough, as a finished layout can still be followed by an
    // animation. Both open and the jump phase wait for this.
    bool settled() const
    {
        return !m_view->layoutPending() && !m_view->position()->isAnimating() && m_model->isRenderCompleted();
    }
    bool shows(int index) const override
    {
        // Rows carry viewport coordinates, and a partly visible one counts. With H = 900, a row at
        // y = -30 of height 40 ends at 10 and is shown; one starting at y = 900 is not. A message
        // without a row gives false.
        const double H = m_view->viewport()->height();
        for (const auto& r : m_view->rows())
            if (m_chat.indexOf(r.item->handle()) == index) return r.y + r.height > 0 && r.y < H;
        return false;
    }
    int middleMessage() const override
    {
        // The lower edge is excluded, so a middle that falls exactly on the border of two rows
        // belongs to the lower row alone.
        const double mid = m_view->viewport()->height() / 2.0;
        for (const auto& r : m_view->rows())
            if (r.y <= mid && mid < r.y + r.height) return m_chat.indexOf(r.item->handle());
        return -1;
    }

private:
    // Runs the posted turns and layouts; true when something was laid out.
    bool runTurns()
    {
        bool laidOut = false;
        // A layout can post further turns and a turn can ask for another layout, so the two
        // alternate until no layout is pending. The limit of 100 rounds ends the loop if they keep
        // triggering each other.
        for (int i = 0; i < 100; ++i) {
            // Advancing by 0 runs what is already due without letting time pass.
            m_clock.advance(0);
            if (!m_view->layoutPending()) break;
            m_view->layoutNow();
            laidOut = true;
        }
        return laidOut;
    }

    std::shared_ptr<HistoryItem> makeItem(MsgHandle h)
    {
        // The chat hands out sole ownership; converting it to a shared_ptr lets drawingOf share it
        // later.
        std::shared_ptr<UIMessage> item = m_chat.makeItem(h);
        // Entries of destroyed items are swept out on every 4096th item made, which bounds the
        // leftovers without a full scan each time. An address that is used again simply has its
        // old entry overwritten below.
        if (++m_made % 4096 == 0) std::erase_if(m_owners, [](const auto& e) { return e.second.expired(); });
        m_owners[item.get()] = item;
        return item;
    }
    // The item's row, kept alive by the item (the view holds the drawing while it paints it).
    std::shared_ptr<Tallik::Chat::Elements::Element> drawingOf(HistoryItem& item)
    {
        // The view passes a bare reference, so the owner is looked up by address. An item that is
        // unknown or already being destroyed yields no drawing.
        auto it = m_owners.find(&item);
        std::shared_ptr<HistoryItem> owner = it == m_owners.end() ? nullptr : it->second.lock();
        if (!owner) return nullptr;
        // The aliasing constructor makes a pointer to the element that counts as a reference to
        // the item. The element thus cannot outlive the item it belongs to. The cast holds because
        // makeItem creates nothing but UIMessage objects.
        return std::shared_ptr<Tallik::Chat::Elements::Element>(owner,
                                                                &static_cast<UIMessage&>(item).getWidget4Render());
    }

    TKD::UiContext& m_ctx;
    TKD::ManualScheduler& m_clock;
    TweetChat& m_chat;
    ChatHistoryTest::TestAnimationDriver m_driver;
    // Declared before m_view so that it is destroyed after it. The window is the view's parent and
    // would otherwise delete the view a second time.
    Host m_host;
    size_t m_baseTimers = 0;
    std::unique_ptr<ChatHistoryScrollController> m_controller;
    std::unique_ptr<ChatMsgHistoryModel> m_model;
    std::unique_ptr<HistoryView> m_view;
    // Weak references, so this map never keeps an item alive once the model and the view have let
    // go of it.
    std::unordered_map<const HistoryItem*, std::weak_ptr<HistoryItem>> m_owners;
    uint64_t m_made = 0;
};

// Runs the QListView contender, which works on Qt's own events and needs no manual clock.
class ListScreen : public Screen {
public:
    explicit ListScreen(TweetChat& chat) : m_chat(chat) {}
    QWidget& widget() override { return *m_view; }
    QWidget& viewport() override { return *m_view->viewport(); }

    void open() override
    {
        // Built here and not in the constructor, so that creating an item for every message counts
        // toward open_ms.
        m_view = std::make_unique<BubbleListView>(m_chat);
        m_host.show(*m_view);
        // The rows need their sizes before the scroll below, as the end of the list is not known
        // until then.
        m_view->layoutNow();
        m_view->scrollToBottom();
        finishFrame();
    }
    void finishFrame() override
    {
        // Posted events go first because they may request an item layout. layoutNow then runs it,
        // so the repaint shows the final positions.
        QCoreApplication::sendPostedEvents();
        m_view->layoutNow();
        m_view->viewport()->repaint();
    }
    void jumpTo(int index) override
    {
        m_view->scrollTo(m_view->model()->index(index, 0), QAbstractItemView::PositionAtCenter);
    }
    bool shows(int index) const override
    {
        // visualRect answers in viewport coordinates, so a row scrolled out of view has a valid
        // rectangle that misses the viewport's.
        const QRect r = m_view->visualRect(m_view->model()->index(index, 0));
        return r.isValid() && r.intersects(m_view->viewport()->rect());
    }
    int middleMessage() const override
    {
        // Where no row lies under the point, indexAt returns an invalid index whose row is -1,
        // just what the interface promises for none.
        return m_view->indexAt(QPoint(m_view->viewport()->width() / 2, m_view->viewport()->height() / 2)).row();
    }

private:
    TweetChat& m_chat;
    Host m_host;
    std::unique_ptr<BubbleListView> m_view;
};

void wheelUp(QWidget& viewport)
{
    const QPointF at(viewport.width() / 2.0, viewport.height() / 2.0);
    // One notch is an angle delta of 120, and a positive y scrolls up toward older messages. The
    // pixel delta stays empty, as with an ordinary mouse wheel.
    QWheelEvent e(at, viewport.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    // sendEvent delivers synchronously, so the scroll has been handled before finishFrame starts.
    QCoreApplication::sendEvent(&viewport, &e);
}

void print(const char* key, double value)
{
    // runChild splits these lines at the equals sign. Six significant digits are kept: 1234567 is
    // printed as 1.23457e+06, which strtod reads back. Yes/no results come out as 1 or 0.
    std::printf("%s=%.6g\n", key, value);
}

void printStats(const std::string& phase, const FrameStats& s)
{
    print((phase + ".frames").c_str(), double(s.count()));
    print((phase + ".median_ms").c_str(), s.quantile(0.5));
    print((phase + ".p99_ms").c_str(), s.quantile(0.99));
    print((phase + ".max_ms").c_str(), s.max());
    print((phase + ".total_ms").c_str(), s.total());
}

int runContender(const std::string& which, int messages, int resizes, double resizeSeconds)
{
    // Must happen before the QApplication is constructed, as that is when the platform plugin is
    // chosen. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "bench_history";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TKDFake::Core::instance().reset();
    auto scheduler = std::make_unique<TKD::ManualScheduler>();
    // The context takes over the scheduler below, so this reference is what remains for driving
    // the time. It is valid as long as ctx lives.
    TKD::ManualScheduler& clock = *scheduler;
    {
        // The inner block ends the context, the chat and the screen while the QApplication still
        // exists.
        TKD::UiContext ctx(1, TKD::UiContext::processResolver(), std::move(scheduler));
        ctx.start();
        // Called ahead of the memory baselines, so what it allocates here is not charged to the
        // contender.
        Tallik::Style::AssetStore::of(ctx);
        TweetChat chat(ctx, QStringLiteral(TK_TWEETS), messages);
        // Taken once the chat exists: its messages are shared by both contenders, and later
        // figures show just what the screen adds.
        const size_t heapShared = heapInUse();
        const size_t rssShared = residentBytes();

        std::unique_ptr<Screen> screen;
        if (which == "history")
            screen = std::make_unique<HistoryScreen>(ctx, clock, chat);
        else
            screen = std::make_unique<ListScreen>(chat);

        auto start = Clock::now();
        screen->open();
        print("open_ms", msSince(start));
        print("open.shows_newest", screen->shows(messages - 1));
        // Converted to double before subtracting, since a size_t difference would wrap to a huge
        // number if the heap had shrunk.
        print("heap_per_message_bytes", (double(heapInUse()) - double(heapShared)) / messages);
        print("rss_open_mib", (double(residentBytes()) - double(rssShared)) / (1 << 20));

        FrameStats wheel;
        const int before = screen->middleMessage();
        for (int i = 0; i < kWheelSteps; ++i) {
            start = Clock::now();
            wheelUp(screen->viewport());
            screen->finishFrame();
            wheel.add(msSince(start));
        }
        printStats("wheel", wheel);
        // Older messages have smaller indices, so scrolling up gives a positive count: from 99990
        // to 97000 is 2990 messages passed.
        print("wheel.messages_passed", before - screen->middleMessage());

        // With 100000 messages the target is 99999 - 20000 = 79999. A short chat goes back half
        // its length instead: 1000 messages give 999 - 500 = 499.
        const int target = messages - 1 - std::min(kJumpBack, messages / 2);
        start = Clock::now();
        screen->jumpTo(target);
        FrameStats jump;
        // The history view gets frames until it has settled, at most 200. The list has no such
        // state and stops after one.
        for (int i = 0; i < 200; ++i) {
            const auto frame = Clock::now();
            screen->finishFrame();
            jump.add(msSince(frame));
            auto* history = dynamic_cast<HistoryScreen*>(screen.get());
            if (!history || history->settled()) break;
        }
        // Covers the jumpTo call as well, which the single frame times leave out.
        print("jump_ms", msSince(start));
        print("jump.frames", double(jump.count()));
        print("jump.shows_target", screen->shows(target));

        FrameStats resize;
        auto resizeTo = [&](int w) {
            // Both limits are checked before a step, so a frame that has begun is always completed
            // and the total may end somewhat above the time limit. A limit of 0 seconds allows no
            // frame at all.
            if (int(resize.count()) >= resizes || resize.total() >= resizeSeconds * 1000) return;
            start = Clock::now();
            screen->widget().setGeometry(0, 0, w, kHeight);
            screen->finishFrame();
            resize.add(msSince(start));
        };
        // Starts one step below the current width, because setting 1280 again would cause no
        // resize. The way down has 29 widths (1260 to 700) and the way back 29 (720 to 1280).
        for (int w = kWidth - kResizeStep; w >= kNarrowest; w -= kResizeStep) resizeTo(w);
        for (int w = kNarrowest + kResizeStep; w <= kWidth; w += kResizeStep) resizeTo(w);
        printStats("resize", resize);
        print("resize.shows_target", screen->shows(target));
        print("heap_end_per_message_bytes", (double(heapInUse()) - double(heapShared)) / messages);
        print("rss_end_mib", (double(residentBytes()) - double(rssShared)) / (1 << 20));
        // The peak covers the whole process since its start, so no baseline is subtracted from it.
        print("rss_peak_mib", double(peakResidentBytes()) / (1 << 20));
        // Under runChild stdout is a pipe and fully buffered; this hands over the results before
        // the teardown begins.
        std::fflush(stdout);
        screen.reset();
    }
    return 0;
}

// Runs one contender as a child process and collects its key=value lines. A fresh process gives
// each contender its own heap and its own peak memory, untouched by the other.
std::map<std::string, double> runChild(const char* self, const char* which, int messages, int resizes,
                                       double resizeSeconds)
{
    const std::string cmd = std::string("'") + self + "' " + which + " --messages=" + std::to_string(messages) +
                            " --resizes=" + std::to_string(resizes) +
                            " --resize-seconds=" + std::to_string(resizeSeconds);
    std::map<std::string, double> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char line[512];
    while (std::fgets(line, sizeof line, p)) {
        // Lines without an equals sign are not results and are skipped.
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        // The separator is now a terminator, so line holds just the key. strtod stops at the
        // newline.
        out[line] = std::strtod(eq + 1, nullptr);
    }
    // A failing child is reported, yet the values it printed until then are still returned.
    if (pclose(p) != 0) std::fprintf(stderr, "%s failed\n", which);
    return out;
}

int runBoth(const char* self, int messages, int resizes, double resizeSeconds)
{
    std::printf("%d messages, %d x %d offscreen\n", messages, kWidth, kHeight);
    std::fflush(stdout);
    auto l = runChild(self, "list", messages, resizes, resizeSeconds);
    // Without a count from the list, the requested limit stands. A count of 0 is raised to 1, the
    // smallest value --resizes accepts.
    const int frames = l.count("resize.frames") ? std::max(1, int(l["resize.frames"])) : resizes;
    // If the list managed 12 frames in its time, the history view stops after 12 as well. The 1e9
    // seconds leave the frame count as the limit that matters.
    auto h = runChild(self, "history", messages, std::min(resizes, frames), 1e9);
    const char* keys[] = {"open_ms",
                          "wheel.median_ms",
                          "wheel.p99_ms",
                          "wheel.max_ms",
                          "wheel.messages_passed",
                          "jump_ms",
                          "jump.frames",
                          "resize.frames",
                          "resize.median_ms",
                          "resize.p99_ms",
                          "resize.max_ms",
                          "heap_per_message_bytes",
                          "heap_end_per_message_bytes",
                          "rss_open_mib",
                          "rss_end_mib",
                          "rss_peak_mib",
                          "open.shows_newest",
                          "jump.shows_target",
                          "resize.shows_target"};
    std::printf("%-28s %14s %14s %10s\n", "", "HistoryView", "QListView", "list/view");
    for (const char* k : keys) {
        // A key that a child did not print reads as 0.
        const double a = h[k], b = l[k];
        std::printf("%-28s %14.4g %14.4g", k, a, b);
        // Ratios make sense for times and memory, not for yes/no results or counts, and a zero
        // cannot be divided by. For 4 ms against 10 ms the column shows 2.5, so above 1 the list
        // needs more.
        if (a != 0 && std::strstr(k, "shows") == nullptr && std::strstr(k, "passed") == nullptr &&
            std::strstr(k, "frames") == nullptr)
            std::printf(" %10.3g", b / a);
        std::printf("\n");
    }
    return h.empty() || l.empty() ? 1 : 0;
}

} // namespace HistoryBench

int main(int argc, char** argv)
{
    int messages = 100000;
    int resizes = 1000;
    double resizeSeconds = 120;
    std::string which;
    for (int i = 1; i < argc; ++i) {
        // Text that is not a number reads as 0 and is raised to the minimum, here 1000. An
        // argument matching no option is taken as the contender's name, so a mistyped option ends
        // in the usage message and exit code 2.
        if (std::strncmp(argv[i], "--messages=", 11) == 0)
            messages = std::max(1000, std::atoi(argv[i] + 11));
        else if (std::strncmp(argv[i], "--resizes=", 10) == 0)
            resizes = std::max(1, std::atoi(argv[i] + 10));
        else if (std::strncmp(argv[i], "--resize-seconds=", 17) == 0)
            resizeSeconds = std::max(0.0, std::atof(argv[i] + 17));
        else
            which = argv[i];
    }
    if (which.empty()) return HistoryBench::runBoth(argv[0], messages, resizes, resizeSeconds);
    if (which != "history" && which != "list") {
        std::fprintf(stderr, "usage: %s [history|list] [--messages=N] [--resizes=K] [--resize-seconds=S]\n", argv[0]);
        return 2;
    }
    return HistoryBench::runContender(which, messages, resizes, resizeSeconds);
}
