// The roster area: the roster answer, its pushes and group info, byte for byte.
#include "ClientCoreSupport.h"

namespace ClientCoreTest {
namespace {

TEST_F(ClientCore, RosterAnswerHoldsEachGroupWithItsRecordAndMembersThenAFinalOk)
{
    salesGroup({alice, bob});
    auto a = session("alice");
    a->write(objectInfo(5, 6, 1, 0));
    const std::string group = Body().u64(76, 7).u64(83, alice).raw(salesRecord()).close().b;
    EXPECT_EQ(a->next(), packet(10, 0x1, 5, group + aliceRecord() + bobRecord()));
    EXPECT_EQ(a->next(), packet(1, 0x3, 5, ""));

    // The knob: a non-final Ok comes before the final one.
    svc.chat->roster().sendNonFinalOk(true);
    a->write(objectInfo(6, 6, 1, 0));
    EXPECT_EQ(typeOf(a->next().value_or("")), 10u);
    EXPECT_EQ(a->next(), packet(1, 0x1, 6, ""));
    EXPECT_EQ(a->next(), packet(1, 0x3, 6, ""));

    // A user without groups gets the final Ok alone.
    svc.chat->roster().sendNonFinalOk(false);
    auto c = session("carol");
    c->write(objectInfo(2, 6, 1, 0));
    EXPECT_EQ(c->next(), packet(1, 0x3, 2, ""));
}

TEST_F(ClientCore, MembershipChangesArePushedToTheMembers)
{
    salesGroup({alice});
    auto a = session("alice");
    auto b = session("bob");
    const std::string head = Body().u64(76, 7).close().b;

    svc.chat->roster().addMember(7, bob);
    EXPECT_EQ(a->next(), packet(10, 0, 0, head + bobRecord())) << "the others get the new member";
    EXPECT_EQ(b->next(),
              packet(10, 0, 0,
                     Body().u64(76, 7).u64(83, alice).raw(salesRecord()).close().b + aliceRecord() + bobRecord()))
        << "the new member gets the whole group";

    svc.chat->roster().removeMember(7, bob);
    EXPECT_EQ(a->next(), packet(10, 0x4, 0, head + Body().u64(4, bob).close().b));
    EXPECT_EQ(b->next(), packet(10, 0x4, 0, head + Body().u64(4, ~uint64_t(0)).close().b))
        << "the group is dropped for the removed member";

    svc.chat->roster().removeGroup(7);
    EXPECT_EQ(a->next(), packet(10, 0x4, 0, head + Body().u64(4, ~uint64_t(0)).close().b));
    expectNothingMore(*b);
}

TEST_F(ClientCore, AUserInvitedToAGroupReadsItsRecordBeforeJoining)
{
    salesGroup({alice});
    auto c = session("carol");
    c->write(objectInfo(2, 5, 1, 7));
    EXPECT_EQ(typeOf(c->next().value_or("")), 2u) << "no member, no invitation";
    svc.chat->roster().addInvitee(7, carol);
    c->write(objectInfo(3, 5, 1, 7));
    EXPECT_EQ(c->next(), packet(1, 0x3, 3, Body().open(93).raw(salesRecord()).close().u64(83, alice).b));
    auto b = session("bob");
    b->write(objectInfo(4, 5, 1, 7));
    EXPECT_EQ(typeOf(b->next().value_or("")), 2u) << "the invitation is carol's";
}

TEST_F(ClientCore, GroupInfoAnswersTheRecordAndOwnerOrRefuses)
{
    salesGroup({alice});
    auto a = session("alice");
    a->write(objectInfo(9, 5, 1, 7));
    EXPECT_EQ(a->next(), packet(1, 0x3, 9, Body().open(93).raw(salesRecord()).close().u64(83, alice).b));

    a->write(objectInfo(10, 5, 1, 8));
    EXPECT_EQ(a->next(), packet(2, 0x3, 10, Body().u32(1, 404).str(2, "Group not found").b));

    svc.chat->roster().refuseGroupInfo(1, 403, "Not now");
    a->write(objectInfo(11, 5, 1, 7));
    EXPECT_EQ(a->next(), packet(2, 0x3, 11, Body().u32(1, 403).str(2, "Not now").b));
    a->write(objectInfo(12, 5, 1, 7));
    EXPECT_EQ(typeOf(a->next().value_or("")), 1u) << "the knob refuses only the next request";

    auto c = session("carol");
    c->write(objectInfo(2, 5, 1, 7));
    EXPECT_EQ(c->next(), packet(2, 0x3, 2, Body().u32(1, 404).str(2, "Group not found").b)) << "carol is no member";

    a->write(objectInfo(13, 6, 2, 0));
    EXPECT_EQ(typeOf(a->next().value_or("")), 2u) << "an unknown roster command is refused";
}

} // namespace
} // namespace ClientCoreTest
