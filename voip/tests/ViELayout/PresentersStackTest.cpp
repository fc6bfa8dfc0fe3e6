/*
 * Exercises the ordered list of session ids. A table runs one operation per row on a freshly
 * filled stack and compares the returned number and the dumped order; separate tests cover wrapped
 * snapshots and the logging of zero ids.
 */
#include "ViE/PresentersStack.h"

#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using qv::ViE::PresentersStack;

namespace {

void fill(PresentersStack& s, std::initializer_list<uint32_t> ids)
{
    // moveToBack appends an id that is not there yet, so distinct ids end up in list order; a
    // repeated one would be moved, not doubled.
    for (uint32_t id : ids) s.moveToBack(id);
}

} // namespace

TEST(PresentersStack, Operations)
{
    // Results are folded into one number so that a row can check two calls: in the indexOf row, 3
    // is at index 2 and 9 is absent with -1, so 2 * 10 - 1 = 19. Operations without a result
    // return 0 through the comma operator. In the rotate row with 5 steps on 2 entries, 5 mod 2 =
    // 1 step remains.
    const struct {
        const char* name;
        std::initializer_list<uint32_t> start;
        std::function<int64_t(PresentersStack&)> op;
        const char* dump;
        int64_t result;
    } rows[] = {
        {"contains", {1, 2, 3}, [](auto& s) { return s.contains(2) + 2 * s.contains(9); }, "[1][2][3]", 1},
        {"indexOf", {1, 2, 3}, [](auto& s) { return s.indexOf(3) * 10 + s.indexOf(9); }, "[1][2][3]", 19},
        {"size", {4, 5}, [](auto& s) { return int64_t(s.size()); }, "[4][5]", 2},
        {"items", {4, 5}, [](auto& s) { return int64_t(s.items().front()); }, "[4][5]", 4},
        {"remove", {1, 2, 3}, [](auto& s) { return s.remove(2), s.remove(9), 0; }, "[1][3]", 0},
        {"moveToBack", {1, 2, 3}, [](auto& s) { return s.moveToBack(1), s.moveToBack(7), 0; }, "[2][3][1][7]", 0},
        {"moveToBack zero", {1}, [](auto& s) { return s.moveToBack(0), 0; }, "[1][0]", 0},
        {"moveToFront", {1, 2, 3}, [](auto& s) { return s.moveToFront(3), 0; }, "[3][1][2]", 0},
        {"moveToFront zero", {1, 2}, [](auto& s) { return s.moveToFront(0), 0; }, "[1][2]", 0},
        {"pushFront keep",
         {1, 2, 3},
         [](auto& s) {
             // The given order is kept: 3 is moved rather than doubled, 9 is added, and 0 is left
             // out.
             return s.pushFront({3, 9, 0}, true), 0;
         },
         "[3][9][1][2]",
         0},
        {"pushFront reversed",
         {1, 2, 3},
         [](auto& s) {
             // Without keep, the ids go in front one after the other: 3 gives [3][1][2], then 9
             // gives [9][3][1][2].
             return s.pushFront({3, 9}, false), 0;
         },
         "[9][3][1][2]",
         0},
        {"replace", {1, 2, 3}, [](auto& s) { return s.replace(1, 3); }, "[3][2]", 1},
        {"replace absent", {1, 2}, [](auto& s) { return s.replace(1, 9) + s.replace(2, 2); }, "[1][2]", 0},
        {"rotate forward", {1, 2, 3}, [](auto& s) { return s.rotate(1), 0; }, "[2][3][1]", 0},
        {"rotate backward", {1, 2, 3}, [](auto& s) { return s.rotate(-1), 0; }, "[3][1][2]", 0},
        {"rotate 5 of 2", {1, 2}, [](auto& s) { return s.rotate(5), 0; }, "[2][1]", 0},
        {"rotate empty", {}, [](auto& s) { return s.rotate(3), 0; }, "[]", 0},
        {"swap", {1, 2, 3}, [](auto& s) { return s.swap(1, 3); }, "[3][2][1]", 1},
        {"swap absent", {1, 2}, [](auto& s) { return s.swap(1, 9) + s.swap(1, 1); }, "[1][2]", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TestSupport::LogCapture log;
        PresentersStack s;
        fill(s, r.start);
        EXPECT_EQ(r.op(s), r.result);
        EXPECT_EQ(s.dump(), r.dump);
    }
}

TEST(PresentersStack, Snapshot)
{
    PresentersStack s;
    EXPECT_TRUE(s.snapshot(3, 0).empty());
    fill(s, {1, 2, 3});
    // Offsets wrap in both directions: with three entries, 4 becomes 1, and both -1 and -4 become
    // 2. A limit of 0 means the whole stack, and a limit of 5 yields three ids without repeats.
    const struct {
        int32_t offset;
        uint32_t limit;
        std::vector<uint32_t> expect;
    } rows[] = {
        {0, 0, {1, 2, 3}}, {-1, 0, {3, 1, 2}}, {4, 2, {2, 3}}, {-4, 0, {3, 1, 2}}, {2, 5, {3, 1, 2}}, {0, 1, {1}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.offset);
        EXPECT_EQ(s.snapshot(r.offset, r.limit), r.expect);
    }
}

TEST(PresentersStack, ZeroIdsAreRefusedAtTheFrontAndLogged)
{
    TestSupport::LogCapture log;
    PresentersStack s;
    fill(s, {5});
    // Only the front operations refuse 0; moveToBack accepts it, as the table above shows.
    s.moveToFront(0);
    s.pushFront({0, 6, 0}, true);
    EXPECT_EQ(s.dump(), "[6][5]");
    EXPECT_EQ(log.count(Log::FLT, "Attempt to add session with ID=0 to stack"), 1u);
    // pushFront logs once for each zero in its list, with a wording of its own, so the two zeros
    // count twice here and not in the line above.
    EXPECT_EQ(log.count(Log::FLT, "Attempt to add sessions with ID=0 to stack"), 2u);
}
