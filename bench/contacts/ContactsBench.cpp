// The contact list and a contact filter on the UI side, without a client: one synchronisation
// reply of 5000 contact records read and applied to a new list, and a filter over that list
// rebuilt for a search text. Both count contacts per second.
#include "ContactList/ContactListFixture.h"
#include "ZAZ/UI/Contacts/AContactsFilter.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace ContactListTest;

namespace {

constexpr int kContacts = 5000;

// Records with ids 1..n and names of four letters, the last reply of a synchronisation.
std::string syncEntries(int n)
{
    std::string entries;
    for (int i = 1; i <= n; ++i) entries += record(static_cast<uint64_t>(i), 1000 + i, static_cast<char>('A' + i % 26));
    return entries + version(7);
}

class ListFilter : public ZAZ::UI::AContactsFilter {
public:
    explicit ListFilter(RecordingList* list) : AContactsFilter(nullptr, 0, 1), m_list(list) {}
    ZAZ::UI::AContactsList* contactsList() const override { return m_list; }

private:
    RecordingList* m_list;
};

void applySync(benchmark::State& state)
{
    const std::string entries = syncEntries(kContacts);
    for (auto _ : state) {
        auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
        list->roster = false;
        task(entries, true)->apply(*list);
        benchmark::DoNotOptimize(list->contacts().size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kContacts);
}

void filterByText(benchmark::State& state)
{
    auto list = RefObj::Ptr<RecordingList>::adopt(new RecordingList());
    list->roster = false;
    task(syncEntries(kContacts), true)->apply(*list);
    auto filter = RefObj::Ptr<ListFilter>::adopt(new ListFilter(list.get()));
    filter->init(1, "");
    const char* texts[] = {"a", "b", "q"};
    size_t i = 0;
    for (auto _ : state) {
        filter->setFilter(1, texts[i++ % 3], true);
        benchmark::DoNotOptimize(filter->size());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kContacts);
    filter->close();
}

} // namespace

BENCHMARK(applySync)->Unit(benchmark::kMillisecond);
BENCHMARK(filterByText)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
