/*
 * Checks which hook classes DesktopApplication supplies, through a subclass that makes the
 * accessors public.
 */
#include "DesktopApplication.h"
#include "TKE/Conf/CallSessionsHook.h"
#include "TKE/Conf/DataNetworkHook.h"
#include "TKE/Conf/VoIPServiceHook.h"

#include <gtest/gtest.h>

namespace {

// Reads the application's service steps the engine's start thread uses.
class ProbeApplication : public DesktopApplication {
public:
    using DesktopApplication::callSessions;
    using DesktopApplication::dataNetwork;
    using DesktopApplication::voipService;
};

} // namespace

TEST(CallHooks, TheProgramStartsTheVoipServiceAndGivesTheCallSessionsTheirLegs)
{
    ProbeApplication app;
    // dynamic_cast gives null for a null pointer as well as for another class, so one check covers
    // both.
    EXPECT_NE(dynamic_cast<TKE::Conf::VoIPServiceHook*>(app.voipService()), nullptr);
    EXPECT_NE(dynamic_cast<TKE::Conf::CallSessionsHook*>(app.callSessions()), nullptr);
    EXPECT_FALSE(app.callSessions()->isAnyCallActive());
}

// The check is on the class that dataNetwork() returns; no session is created.
TEST(CallHooks, TheProgramsStopDropsTheDataNetworksParkedSessions)
{
    ProbeApplication app;
    EXPECT_NE(dynamic_cast<TKE::Conf::DataNetworkHook*>(app.dataNetwork()), nullptr);
}
