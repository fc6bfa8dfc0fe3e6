/*
 * Checks the scroll physics against closed formulas, against differential equations and against
 * each other. The friction and spring simulations are tested alone first, so the bouncing
 * simulation can then be compared with a plain friction started from the same numbers. One test
 * goes through a position's ballistic activity, where offset corrections make the bouncing
 * simulation change from friction to spring and back. The simulations share one tolerance, and
 * times are seconds from the start of the motion.
 */
#include "Tallik/Chat/HistoryCore/ChatBouncingScrollSimulation.h"

#include "Tallik/Chat/HistoryCore/ChatBallisticScrollActivity.h"
#include "Tallik/Chat/HistoryCore/ChatScrollPosition.h"
#include "Tallik/Chat/HistoryCore/FrictionSimulation.h"
#include "Tallik/Chat/HistoryCore/ScrollSpringSimulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace Tallik::Chat::History;

const PhysicsTolerance kTol = PhysicsTolerance::forScroll(1.0);

// Central difference of f at t.
template <class F>
double slope(F&& f, double t, double h = 1e-5)
{
    // Needs f on both sides of t, so a call at t = 0 would ask for a negative time. That is why
    // the callers shift t by 1e-4 or begin at 0.02.
    return (f(t + h) - f(t - h)) / (2 * h);
}

struct FrictionCase {
    const char* name;
    double velocity;
};

TEST(FrictionSimulation, VelocityDecaysByDragAndDecelerationToRest)
{
    // Both directions are needed because the constant deceleration must oppose the sign of the
    // velocity.
    const FrictionCase cases[] = {{"up fast", 4000}, {"up slow", 300}, {"down fast", -4000}, {"down slow", -60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrictionSimulation f(0.135, 1000, c.velocity, kTol, 1400);
        const double sign = c.velocity > 0 ? 1 : -1;
        for (double t : {0.0, 0.05, 0.1}) {
            // The formula holds only while the list moves. The throw at -60 rests after about 0.04
            // s, so only t = 0 is checked for it.
            if (t >= f.finalTime()) break;
            // For 4000 at t = 0.1 this is 4000 * 0.8185 - 140, about 3134; for -4000 the sign
            // turns it into -3134.
            EXPECT_NEAR(f.dx(t), c.velocity * std::pow(0.135, t) - sign * 1400 * t, 1e-9);
            // The position is the velocity's integral.
            EXPECT_NEAR(slope([&](double s) { return f.x(s); }, t + 1e-4), f.dx(t + 1e-4), 1e-3);
        }
        // At rest at finalTime, where the velocity reaches 0, and still there afterwards.
        EXPECT_NEAR(c.velocity * std::pow(0.135, f.finalTime()) - sign * 1400 * f.finalTime(), 0, 1e-6);
        EXPECT_EQ(f.dx(f.finalTime() + 1), 0);
        // Past the end the position must be finalX itself, since the raw formula would turn round
        // and run backwards.
        EXPECT_DOUBLE_EQ(f.x(f.finalTime() + 1), f.finalX());
        EXPECT_TRUE(f.isDone(f.finalTime()));
        EXPECT_FALSE(f.isDone(0));
        // It travels the way it was thrown and never back.
        EXPECT_GT((f.finalX() - 1000) * sign, 0);
        // No jump is allowed where the moving formula hands over to the resting position.
        EXPECT_NEAR(f.x(f.finalTime() - 1e-9), f.finalX(), 1e-3);
    }
}

TEST(FrictionSimulation, NoVelocityIsAtRestAtOnce)
{
    FrictionSimulation f(0.135, 42, 0, kTol, 1400);
    EXPECT_TRUE(f.isDone(0));
    EXPECT_EQ(f.x(0), 42);
    EXPECT_EQ(f.x(3), 42);
}

struct SpringCase {
    const char* name;
    PhysicsSpringDescription spring;
    double start, end, velocity;
};

TEST(ScrollSpringSimulation, FollowsTheDampedSpringAndSettlesOnItsEnd)
{
    // The second case starts at 600 with a velocity pointing away from 500, so its distance grows
    // before it shrinks.
    const SpringCase cases[] = {
        {"scroll spring, at rest", PhysicsSpringDescription::forScroll(), 600, 500, 0},
        {"scroll spring, moving away", PhysicsSpringDescription::forScroll(), 600, 500, 900},
        {"critical", PhysicsSpringDescription::withDampingRatio(0.5, 100, 1.0), -80, 0, -300},
        {"under-damped", PhysicsSpringDescription::withDampingRatio(0.5, 100, 0.3), 40, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollSpringSimulation s(c.spring, c.start, c.end, c.velocity, kTol);
        EXPECT_NEAR(s.x(0), c.start, 1e-9);
        EXPECT_NEAR(s.dx(0), c.velocity, 1e-9);
        // m x'' + c x' + k (x - end) = 0 along the way.
        for (double t : {0.02, 0.1, 0.3}) {
            // A settled spring reports its end exactly, so the equation of motion no longer
            // applies to it.
            if (s.isDone(t)) break;
            const double acc = slope([&](double u) { return s.dx(u); }, t);
            const double residual =
                c.spring.mass * acc + c.spring.damping * s.dx(t) + c.spring.stiffness * (s.x(t) - c.end);
            // The allowed error grows with the distance to cover: 0.1 for 600 to 500, 0.04 for 40
            // to 0, and at least 0.001.
            EXPECT_NEAR(residual, 0, 1e-3 * std::max(1.0, std::abs(c.start - c.end)));
        }
        double t = 0;
        while (!s.isDone(t) && t < 10) t += 1.0 / 60;
        // The loop's bound of 10 s turns a spring that never settles into a failure instead of a
        // hang.
        EXPECT_LT(t, 10);
        // Exact equality: a finished spring must sit on its end, not merely within the tolerance
        // of it.
        EXPECT_EQ(s.x(t), c.end);
    }
}

TEST(ScrollSpringSimulation, TheScrollSpringReturnsWithoutSwingingPastItsEnd)
{
    ScrollSpringSimulation s(PhysicsSpringDescription::forScroll(), 700, 500, 0, kTol);
    double last = 700;
    for (double t = 0; t < 3; t += 1.0 / 120) {
        const double x = s.x(t);
        EXPECT_GE(x, 500);
        // Each sample is held against the one before, so a swing back upwards fails even when it
        // stays above 500.
        EXPECT_LE(x, last);
        last = x;
    }
}

TEST(ChatBouncingScrollSimulation, InsideTheRangeItIsTheFriction)
{
    // The arguments run leading extent, position, spring, tolerance, trailing extent, velocity.
    // Deceleration alone stops 3000 within 3000 * 3000 / 2800, about 3214 px, so the end at 100000
    // is never reached.
    ChatBouncingScrollSimulation sim(0, 200, PhysicsSpringDescription::forScroll(), kTol, 100000, 3000);
    FrictionSimulation f(0.135, 200, 3000, kTol, 1400);
    ASSERT_TRUE(sim.frictionSimulation);
    // The friction rests after about 0.62 s, so t = 1.0 compares the two at rest as well.
    for (double t : {0.0, 0.1, 0.4, 1.0}) {
        EXPECT_DOUBLE_EQ(sim.x(t), f.x(t));
        EXPECT_DOUBLE_EQ(sim.dx(t), f.dx(t));
    }
    EXPECT_FALSE(sim.springSimulation);
    EXPECT_TRUE(sim.isDone(f.finalTime() + 0.01));
}

struct OutCase {
    const char* name;
    double position;
    double expectedEnd;
};

TEST(ChatBouncingScrollSimulation, AFlingMadeOutOfRangeIsASpringTowardTheNearerSide)
{
    const OutCase cases[] = {{"past the end", 650, 500}, {"below the start", -30, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChatBouncingScrollSimulation sim(0, c.position, PhysicsSpringDescription::forScroll(), kTol, 500, 0);
        EXPECT_FALSE(sim.frictionSimulation);
        ASSERT_TRUE(sim.springSimulation);
        EXPECT_EQ(sim.springSimulation->end(), c.expectedEnd);
        EXPECT_NEAR(sim.x(0), c.position, 1e-9);
        double t = 0;
        while (!sim.isDone(t) && t < 5) t += 1.0 / 60;
        EXPECT_EQ(sim.x(t), c.expectedEnd);
    }
}

TEST(ChatBouncingScrollSimulation, ACorrectionPastTheEndSwitchesToASpringAndOneBackReturnsToTheFriction)
{
    ChatScrollPosition position(nullptr, {});
    position.applyViewportDimension(600);
    position.applyContentDimensions(0, 5000);
    position.setPixels(3000);
    position.goBallistic(2500);
    ChatBallisticScrollActivity* fling = position.activity();
    ASSERT_TRUE(fling);
    ChatBouncingScrollSimulation& sim = fling->simulation();
    // A reference with the fling's own start and velocity, which no correction touches.
    FrictionSimulation f(0.135, 3000, 2500, kTol, 1400);

    EXPECT_DOUBLE_EQ(sim.x(0.1), f.x(0.1));
    // The history shifted the list up by 2500 (items entered below): the corrected position
    // lies past the end.
    fling->addOffsetCorrection(2500);
    const double t = 0.2;
    // Asking for the position is what makes the simulation notice the correction, so this comes
    // before the look at springSimulation. The friction stands near 3384 here, and 3384 + 2500
    // lies past 5000.
    const double x = sim.x(t);
    ASSERT_TRUE(sim.springSimulation);
    EXPECT_NEAR(x, f.x(t), 1e-9) << "the spring starts at the friction's own position";
    EXPECT_NEAR(sim.dx(t), f.dx(t), 1e-9) << "with the friction's velocity";
    // The spring counts its time from its own start, so the simulation keeps the moment of the
    // switch.
    EXPECT_EQ(sim.timeOffset, t);
    // The spring works in uncorrected positions: its end is 2500, which the correction of 2500
    // brings to 5000.
    EXPECT_NEAR(sim.springSimulation->end() + fling->offsetCorrection, 5000, 1e-9)
        << "aiming where the list's end truly is";
    // Items left below again: back in range, the friction goes on on its own time base.
    fling->addOffsetCorrection(-2500);
    // The friction is near 3501 by now, as if the spring had never run.
    EXPECT_DOUBLE_EQ(sim.x(0.3), f.x(0.3));
    EXPECT_FALSE(sim.springSimulation);
    EXPECT_EQ(sim.timeOffset, 0);
}

TEST(ChatBouncingScrollSimulation, PrintsItsExtents)
{
    ChatBouncingScrollSimulation sim(0, 100, PhysicsSpringDescription::forScroll(), kTol, 500, 10);
    EXPECT_EQ(sim.toString(), "ChatBouncingScrollSimulation(leadingExtent: 0.0, trailingExtent: 500.0)");
    ChatBouncingScrollSimulation odd(-2.5, 0, PhysicsSpringDescription::forScroll(), kTol, 1234.75, 10);
    EXPECT_EQ(odd.toString(), "ChatBouncingScrollSimulation(leadingExtent: -2.5, trailingExtent: 1234.75)");
}

} // namespace
