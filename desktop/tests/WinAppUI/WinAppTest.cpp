// The application object of the program: an exception out of an event handler is written at
// panic level and the event loop goes on with the next event.
#include "Log/Levels.h"
#include "TestSupport/LogCapture.h"
#include "WinApp.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Thrower : public QObject {
public:
    enum Kind { Std, Other };
    explicit Thrower(Kind kind) : m_kind(kind) {}

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User) return QObject::event(e);
        if (m_kind == Std) throw std::runtime_error("boom in a handler");
        throw 42;
    }

private:
    Kind m_kind;
};

} // namespace

TEST(WinApp, AnExceptionFromAHandlerIsAPanicLineAndTheLoopGoesOn)
{
    auto& log = TestSupport::LogCapture::get();
    log.clear();
    const struct {
        Thrower::Kind kind;
        const char* line;
    } cases[] = {{Thrower::Std, "[ZONE GUARD] Unhandled Qt exception: boom in a handler, stack: "},
                 {Thrower::Other, "[ZONE GUARD] Unhandled Qt exception: , stack: "}};
    for (const auto& c : cases) {
        Thrower target(c.kind);
        QEvent direct(QEvent::User);
        EXPECT_FALSE(QCoreApplication::sendEvent(&target, &direct));
        EXPECT_EQ(log.count(Log::PNC, c.line), 1u) << c.line;

        // From the loop itself: the posted event throws, the timer behind it still runs.
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        bool after = false;
        QTimer::singleShot(0, [&] {
            after = true;
            QCoreApplication::exit(0);
        });
        EXPECT_EQ(WinApp::instance()->run(), 0);
        EXPECT_TRUE(after);
        EXPECT_EQ(log.count(Log::PNC, c.line), 2u) << c.line;
    }
}
