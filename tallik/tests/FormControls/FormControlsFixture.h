#pragma once
// The payment tests' window context (manual clock, fake native core, widget application, grabs)
// with a stepped animation driver for the controls' slides.
#include "Payment/PaymentFixture.h"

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

class FormControlsFixture : public PaymentFixture {
public:
    using PaymentFixture::grab;
    using PaymentFixture::onWhite;

protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        m_driver = std::make_unique<StepAnimationDriver>();
        m_driver->install();
    }
    void TearDown() override
    {
        m_driver->uninstall();
        m_driver.reset();
        PaymentFixture::TearDown();
    }

    StepAnimationDriver& animations() { return *m_driver; }

private:
    std::unique_ptr<StepAnimationDriver> m_driver;
};
