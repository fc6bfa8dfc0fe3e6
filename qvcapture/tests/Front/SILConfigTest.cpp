/*
 * Checks which state a configuration gives an item added below a parent, over a table of parent
 * states and selectNewWindows values. Each row builds a parent and a child by hand, registers the
 * parent only if the row gives it a state, then adds the child and reads its state back.
 */
#include "QVCaptureTest/FakeCapture.h"
#include "SILConfig.h"

#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace QVCapture;

namespace {

using namespace QVCaptureTest;
using Item = SharedItemsList::Item;

// A new item takes its parent's state when that is 1 or 3; a parent without an entry counts
// with the default state, which selectNewWindows picks.
TEST(SILConfig, ANewItemFollowsItsParentsStateOrTheDefault)
{
    struct Case {
        const char* name;
        int32_t kind;                       // of the new item
        std::optional<int32_t> parentState; // none: the parent has no entry
        bool selectNewWindows;
        int32_t expected;
        bool logged; // "item not found" for the parent
    };
    // NotSet and Mixed differ: a process below a NotSet application stays NotSet even with
    // selectNewWindows on, while a window below a Mixed process gets the default.
    const Case cases[] = {
        {"process of a shared app", SharedItemsList::kProcess, SILConfig::Shared, false, SILConfig::Shared, false},
        {"process of an unshared app", SharedItemsList::kProcess, SILConfig::NotShared, true, SILConfig::NotShared,
         false},
        {"process of a new app keeps 0", SharedItemsList::kProcess, SILConfig::NotSet, true, SILConfig::NotSet, false},
        {"window of a mixed process", SharedItemsList::kWindow, SILConfig::Mixed, false, SILConfig::NotShared, false},
        {"process of an app without entry, new shared", SharedItemsList::kProcess, std::nullopt, true,
         SILConfig::Shared, true},
        {"process of an app without entry, new not shared", SharedItemsList::kProcess, std::nullopt, false,
         SILConfig::NotShared, true},
    };
    FakeWorld w;
    w.monitors = {monitor(1, 0, 1920)};
    auto capture = fakeCapture(w);
    for (const Case& c : cases) {
        TestSupport::LogCapture log;
        // A new configuration for each row, so no states carry over; the capture is shared by all
        // rows.
        auto config = RefObj::Ptr<SILConfig>::adopt(new SILConfig(capture.get(), false));
        config->selectNewWindows = c.selectNewWindows;
        Item parent, item;
        // The log text expected below contains this id, so the two must change together.
        parent.id = 9000;
        parent.kind = c.kind == SharedItemsList::kWindow ? SharedItemsList::kProcess : SharedItemsList::kApplication;
        item.id = 9001;
        item.kind = c.kind;
        item.parent = &parent;
        if (c.parentState) {
            config->itemAdded(&parent);
            config->setItemState(parent.id, *c.parentState);
        }
        // The parent's state is looked up during this call, so the parent has to be registered and
        // set before it.
        config->itemAdded(&item);
        EXPECT_EQ(config->getItemState(item.id), c.expected) << c.name;
        EXPECT_EQ(log.has("SILConfig::getItemState(9000) - item not found"), c.logged) << c.name;
        // Both items live on this pass's stack, so they are taken out, child first, before they go
        // out of scope.
        config->itemRemoved(&item);
        config->itemRemoved(&parent);
    }
}

} // namespace
