/*
 * Calls two bindings and compares the arguments recorded by the fake core with those the caller
 * passed.
 */
#include "CallBridgeFixture.h"

class CallBridgeBindings : public CallBridgeFixture {};

// The call-bridge bindings supply their constant arguments: the caller passes the others.
TEST_F(CallBridgeBindings, FixedArgumentsAreSuppliedByTheBindings)
{
    int list = 0, from = 0, to = 0, queue = 0;
    ctx->csb.csl_start(TKDFake::Handle{&list}, TKDFake::Handle{&from}, TKDFake::Handle{&to}, 0, 1, 42);
    // Six arguments go in and seven arrive: the added one is the 1 just before 42.
    EXPECT_EQ(fake().last("tkd_csl_start")->args,
              (std::vector<std::string>{named(&list), named(&from), named(&to), "0", "1", "1", "42"}));
    tkd_msb_UxLink link{};
    ctx->csb.msb_create(TKDFake::Handle{&queue}, &link);
    // Here the added argument is the trailing 0.
    EXPECT_EQ(fake().last("tkd_msb_create")->args, (std::vector<std::string>{named(&queue), named(&link), "0"}));
    EXPECT_TRUE(ctx->csb.csl_start.bound());
    EXPECT_EQ(std::string(ctx->csb.msb_create.name()), "tkd_msb_create");
}
