// The Contacts tab's list against a QListView over a QSortFilterProxyModel with the same rows.
// Usage: bench_contacts_tab [--contacts=N]              both contenders, each in its own process
//        bench_contacts_tab tab|list [--contacts=N]     one, printing key=value lines
// The first paint is timed from building the list until its viewport has painted; each key of a
// typed search ("name 12" one character at a time, then erased) until the narrowed list painted.
// The tab's filter is the fake core's, a linear match over the names, standing in for the native one.
#include "FrameStats.h"

#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKD/Zaz/ZazClient.h"
#include "TKD/Zaz/ZazState.h"
#include "TKDFake/Core.h"
#include "Tallik/Contacts/ContactsList.h"
#include "Tallik/Style/AssetStore.h"
#include "Tallik/Widgets/Text/KitLineEdit.h"
#include "Tallik/Widgets/Overlay/OverlayRoot.h"
#include "Tallik/Widgets/Text/SearchInput.h"

#include <QApplication>
#include <QListView>
#include <QProcess>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using HistoryBench::FrameStats;

constexpr int kWidth = 340;
constexpr int kHeight = 900;
// Seven characters, so typing and erasing them gives 14 timed keys. With 10000 contacts the full
// text leaves 111 rows: 12, 120 to 129 and 1200 to 1299.
const char* const kTyped = "name 12";

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void print(const char* key, double value)
{
    std::printf("%s=%.3f\n", key, value);
}

// Delivers the events already posted, such as layout requests, then paints at once instead of
// waiting for the event loop, so that a time taken after this call includes the paint.
void painted(QWidget* w)
{
    QCoreApplication::sendPostedEvents();
    w->repaint();
}

std::vector<std::string> names(int count)
{
    std::vector<std::string> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.push_back("Name " + std::to_string(i));
    return out;
}

// The fake core's client, persona and one contacts filter over the names.
struct FakeContacts {
    // Fills the fake core with one contact per name and installs handlers that answer from this
    // object. The handlers hold its address, so it has to stay in place for as long as they can be
    // called.
    explicit FakeContacts(int count) : all(names(count))
    {
        auto& core = TKDFake::Core::instance();
        for (const std::string& n : all) {
            auto& c = core.make<TKDFake::Contact>();
            // Read before the handle is added, so the ids run from 10 to count + 9 without
            // repeats.
            c.info.userId = handles.size() + 10;
            c.info.key = c.view(n);
            c.info.name = c.view(n);
            handles.push_back(c.handle());
        }
        shown = handles;
        list = core.make<TKDFake::Other>().handle();
        TKD_FAKE_ON(tkd_zaz_cli_persona, [this](void*, uint64_t) -> void* { return &persona; });
        TKD_FAKE_ON(tkd_zaz_per_uid, [](void*) -> uint64_t { return 1; });
        TKD_FAKE_ON(tkd_zaz_per_contacts, [this](void*) -> void* { return list; });
        // Each filter gets a handle of its own, but all of them read and change the same shown
        // rows, so the fake serves one filter at a time.
        TKD_FAKE_ON(tkd_zaz_cnl_createFilter,
                    [](void*, int32_t) -> void* { return TKDFake::Core::instance().make<TKDFake::Other>().handle(); });
        // Rebuilds the shown rows with a lowercase substring match over every name; a missing or
        // empty text shows them all. It relies on all and handles having the same order, so that
        // index i is the same contact in both.
        auto apply = [this](void* text) {
            const std::string* t = TKDFake::Core::instance().text(text);
            const QString needle = t ? QString::fromStdString(*t).toLower() : QString();
            shown.clear();
            for (size_t i = 0; i < all.size(); ++i)
                if (needle.isEmpty() || QString::fromStdString(all[i]).toLower().contains(needle))
                    shown.push_back(handles[i]);
        };
        // The lambda is copied into both handlers because the local one ends with the constructor.
        TKD_FAKE_ON(tkd_zaz_cnf_init, [apply](void*, uint32_t, void* text) { apply(text); });
        TKD_FAKE_ON(tkd_zaz_cnf_setFilter, [apply](void*, uint32_t, void* text, int32_t) { apply(text); });
        TKD_FAKE_ON(tkd_zaz_cnf_size, [this](void*) { return static_cast<uint32_t>(shown.size()); });
        TKD_FAKE_ON(tkd_zaz_cnf_contact,
                    [this](void*, uint32_t i) -> void* { return i < shown.size() ? shown[i] : nullptr; });
    }
    std::vector<std::string> all;
    std::vector<void*> handles;
    std::vector<void*> shown;
    void* list = nullptr;
    // Only the addresses of these two are used, as handles for the client and the persona.
    int client = 0;
    int persona = 0;
};

// Adds one sample per key. The text is changed before the clock starts, so a sample covers the
// filtering and the paint; the last one is for the empty text, when all rows come back.
template <class Type>
void typeAndErase(QWidget* view, Type type, FrameStats& keys)
{
    QString text;
    for (const char* c = kTyped; *c; ++c) {
        text += QChar(*c);
        const auto start = Clock::now();
        type(text);
        painted(view);
        keys.add(msSince(start));
    }
    while (!text.isEmpty()) {
        text.chop(1);
        const auto start = Clock::now();
        type(text);
        painted(view);
        keys.add(msSince(start));
    }
}

int runContender(const std::string& which, int count)
{
    // Has to be set before QApplication is built, which picks its platform then. A value from the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv, so they are declared before it and outlive
    // it.
    int argc = 1;
    char name[] = "bench_contacts_tab";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    TKDFake::Core::instance().reset();
    auto scheduler = std::make_unique<TKD::ManualScheduler>();
    TKD::UiContext ctx(1, TKD::UiContext::processResolver(), std::move(scheduler));
    ctx.start();
    Tallik::Style::AssetStore::of(ctx);
    QWidget root;
    root.resize(kWidth, kHeight);
    Tallik::Widgets::OverlayRoot::set(ctx, &root);
    root.show();
    // Taken before either contender makes its data, so the growth printed later counts the
    // contacts or the model as well as the widgets.
    const size_t rssBefore = HistoryBench::residentBytes();
    FrameStats keys;
    if (which == "tab") {
        FakeContacts fake(count);
        TKD::Zaz::ZazState::of(ctx).init(TKDFake::Handle{&fake.client});
        // The client is reported ready before the clock starts, so the list is built with its
        // contacts available.
        TKD::Zaz::ZazClient::__onStateChanged(ctx, 0, TKD::Zaz::ZazClient::kStateReady);
        const auto start = Clock::now();
        auto* list = new Tallik::Contacts::ContactsList(ctx, &root);
        list->setGeometry(root.rect());
        list->show();
        painted(list->scrollArea()->viewport());
        print("first_paint_ms", msSince(start));
        print("rows_built", list->builtRows());
        print("rss_mib", (double(HistoryBench::residentBytes()) - double(rssBefore)) / (1 << 20));
        auto* field = list->searchInput()->field();
        typeAndErase(
            list->scrollArea()->viewport(),
            [field](const QString& t) {
                // setText does not send textEdited, which Qt keeps for edits by the user, so it is
                // sent by hand to act as typing.
                field->setText(t);
                Q_EMIT field->textEdited(t);
            },
            keys);
        // Deleted here because root would delete it only after the fake's handlers had lost their
        // object.
        delete list;
    } else {
        QStandardItemModel model;
        for (const std::string& n : names(count)) model.appendRow(new QStandardItem(QString::fromStdString(n)));
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        // Matches the fake filter, which lowers both sides: "name 12" has to find "Name 12".
        proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
        const auto start = Clock::now();
        auto* view = new QListView(&root);
        // Lets the view measure one row and use that size for all of them.
        view->setUniformItemSizes(true);
        view->setModel(&proxy);
        view->setGeometry(root.rect());
        view->show();
        painted(view->viewport());
        print("first_paint_ms", msSince(start));
        print("rss_mib", (double(HistoryBench::residentBytes()) - double(rssBefore)) / (1 << 20));
        typeAndErase(
            view->viewport(), [&proxy](const QString& t) { proxy.setFilterFixedString(t); }, keys);
        // Root outlives the model and the proxy, so the view has to go before they do.
        delete view;
    }
    print("key_median_ms", keys.quantile(0.5));
    print("key_p99_ms", keys.quantile(0.99));
    print("keys", double(keys.count()));
    return 0;
}

} // namespace

// An argument that is not a contact count names the contender, the last one winning, and any name
// but "tab" runs the plain list. Without a name the program starts itself once for each contender.
int main(int argc, char** argv)
{
    int count = 10000;
    std::string which;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--contacts=", 0) == 0)
            count = std::stoi(a.substr(11));
        else
            which = a;
    }
    if (!which.empty()) return runContender(which, count);
    for (const char* contender : {"tab", "list"}) {
        std::printf("[%s]\n", contender);
        // The child writes to the same output directly; without the flush its lines could come
        // before this heading when output is buffered.
        std::fflush(stdout);
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QString::fromLocal8Bit(argv[0]), {contender, QString("--contacts=%1").arg(count)});
        // Waits without a time limit, so the contenders never run side by side and compete for the
        // processor.
        p.waitForFinished(-1);
    }
    return 0;
}
