#pragma once
// The kit's window fixture (manual clock, fake native core, fonts, grabs) with a stepped animation driver for the controls' slides.
#include "UiSupport/UiFixture.h"

#include <QAbstractAnimation>
#include <QCoreApplication>

#include <memory>

// Animation time that only step() moves.
class StepAnimationDriver : public QAnimationDriver {
public:
    qint64 elapsed() const override { return m_ms; }
    // Lets newly started animations register (two queued hops) and take their start time, then
    // moves time by ms.
    void step(int ms)
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        advance();
        m_ms += ms;
        advance();
    }

private:
    qint64 m_ms = 0;
};

class FormControlsFixture : public UiSupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_driver = std::make_unique<StepAnimationDriver>();
        m_driver->install();
    }
    void TearDown() override
    {
        m_driver->uninstall();
        m_driver.reset();
        UiFixture::TearDown();
    }

    StepAnimationDriver& animations() { return *m_driver; }

private:
    std::unique_ptr<StepAnimationDriver> m_driver;
};
