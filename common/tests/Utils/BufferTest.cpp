/*
 * Checks how Buffer grows, shifts and gives up its storage, and how reference-counted objects and
 * exceptions behave. Buffer::totalBytes and IBuffer::liveCount are shared by the whole process, so
 * the tests compare them with a value read at their start and not with zero.
 */
#include "Utils/Buffer.h"

#include "Exception.h"
#include "RefObj.h"
#include "Utils/StrBuffer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

using Utils::Buffer;

TEST(BufferTest, EmptyBufferHoldsNothingAndFirstAppendAllocatesOneStep)
{
    uint64_t before = Buffer::totalBytes.load();
    Buffer b;
    EXPECT_EQ(b.data(), nullptr);
    EXPECT_EQ(b.getCapacity(), 0u);
    EXPECT_EQ(Buffer::totalBytes.load(), before);
    b.append("0123456789", 10);
    EXPECT_EQ(b.getCapacity(), 64u);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(Buffer::totalBytes.load(), before + 64);
    EXPECT_EQ(std::memcmp(b.data(), "0123456789", 10), 0);
}

// New capacity is the larger of the request and the old capacity plus 64: from 100, asking for 130
// gives 164 and asking for 300 gives 300. A request that already fits changes nothing, and the
// size stays at 100 throughout.
TEST(BufferTest, GrowthIsAtLeastOneStepOrExactlyTheRequest)
{
    struct Case {
        uint32_t ask;
        uint32_t expect;
    };
    for (Case c : {Case{130, 164}, Case{300, 300}, Case{100, 100}, Case{164, 164}, Case{101, 164}}) {
        Buffer b(100);
        b.ensureCapacity(c.ask);
        EXPECT_EQ(b.getCapacity(), c.expect) << c.ask;
        EXPECT_EQ(b.size(), 100u);
    }
}

TEST(BufferTest, ResizeSmallerKeepsCapacity)
{
    Buffer b(100, nullptr);
    b.resize(10);
    EXPECT_EQ(b.size(), 10u);
    EXPECT_EQ(b.getCapacity(), 100u);
}

// Shifting drops bytes from the front and keeps the capacity, so the 6 bytes allocated at first
// are still there at the end.
TEST(BufferTest, LshiftMovesTheRestAndClampsPastTheEnd)
{
    Buffer b(6, "abcdef");
    b.lshift(2);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(std::memcmp(b.data(), "cdef", 4), 0);
    b.lshift(4);
    EXPECT_EQ(b.size(), 0u);
    b.append("xy", 2);
    b.lshift(3); // past the end: logged, then empty
    EXPECT_EQ(b.size(), 0u);
    EXPECT_EQ(b.getCapacity(), 6u);
}

// The total counts capacity: 50 + 70 = 120. A swap leaves it alone, detach() takes off the 70 that
// a then holds, and freeStorage() the last 50. The destructors must not subtract either again.
TEST(BufferTest, DetachFreeAndSwapKeepTheTotalTrue)
{
    uint64_t before = Buffer::totalBytes.load();
    {
        Buffer a(50), c(70);
        EXPECT_EQ(Buffer::totalBytes.load(), before + 120);
        a.swap(c);
        EXPECT_EQ(a.getCapacity(), 70u);
        EXPECT_EQ(Buffer::totalBytes.load(), before + 120);
        uint8_t* p = a.detach();
        // Detached storage belongs to the caller and is released with free().
        std::free(p);
        EXPECT_EQ(a.getCapacity(), 0u);
        EXPECT_EQ(a.data(), nullptr);
        EXPECT_EQ(Buffer::totalBytes.load(), before + 50);
        c.freeStorage();
        EXPECT_EQ(Buffer::totalBytes.load(), before);
    }
    EXPECT_EQ(Buffer::totalBytes.load(), before);
}

TEST(BufferTest, LiveCountFollowsConstructionAndRelease)
{
    int32_t before = Utils::IBuffer::liveCount.load();
    auto* b = new Utils::StrBuffer("hello");
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), before + 1);
    b->appendFormat(" %d", 42);
    EXPECT_EQ(b->text, "hello 42");
    b->release();
    EXPECT_EQ(Utils::IBuffer::liveCount.load(), before);
}

// Counts its destructions in an int of the test, which can still be read after the object is gone.
struct Probe : RefObj {
    explicit Probe(int* d) : deleted(d) {}
    ~Probe() override { ++*deleted; }
    int* deleted;
};

TEST(RefObjTest, CountStartsAtOneAndLastReleaseDeletes)
{
    int deleted = 0;
    auto* p = new Probe(&deleted);
    EXPECT_EQ(p->refCount(), 1);
    p->addRef();
    EXPECT_EQ(p->release(), 1u);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->release(), 0u);
    EXPECT_EQ(deleted, 1);
}

TEST(RefObjTest, PtrHoldsExactlyOneReference)
{
    int deleted = 0;
    {
        auto a = makeRef<Probe>(&deleted);
        EXPECT_EQ(a->refCount(), 1);
        RefObj::Ptr<Probe> b = a;
        EXPECT_EQ(a->refCount(), 2);
        // Moving hands the reference over, even to a pointer of the base type, so the count stays
        // at 2 and b becomes empty.
        RefObj::Ptr<RefObj> c = std::move(b);
        EXPECT_EQ(a->refCount(), 2);
        EXPECT_FALSE(b);
        c = nullptr;
        EXPECT_EQ(a->refCount(), 1);
        a = a; // self-assignment keeps the reference
        EXPECT_EQ(a->refCount(), 1);
    }
    EXPECT_EQ(deleted, 1);
}

TEST(ExceptionTest, TypeNamesAndMessages)
{
    MemoryException m(100);
    EXPECT_STREQ(m.typeName(), "MemoryException");
    EXPECT_STREQ(m.what(), "Cannot allocate memmory (100 bytes)");
    MemoryException r(size_t(1) << 31, 10);
    EXPECT_STREQ(r.what(), "Cannot reallocate memmory from -2147483648 to 10 bytes)");
    try {
        throwExceptionf("bad %s %d", "thing", 7);
        // Reached only if the call returns, which it must not.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.typeName(), "Exception");
        EXPECT_STREQ(e.what(), "bad thing 7");
    }
}

} // namespace
