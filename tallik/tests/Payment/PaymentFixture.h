#pragma once
// A window context on a manual clock over the fake native core, with a widget application, and a
// place in the build folder for the grabs.
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

class PaymentFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "payment_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        auto clock = std::make_unique<TKD::ManualScheduler>();
        m_clock = clock.get();
        m_ctx = std::make_unique<TKD::UiContext>(1, TKD::UiContext::processResolver(), std::move(clock));
        m_ctx->start();
    }
    void TearDown() override
    {
        m_ctx.reset();
        TKDFake::Core::instance().reset();
    }

    TKD::UiContext& ctx() { return *m_ctx; }
    TKD::ManualScheduler& clock() { return *m_clock; }

    // Paints w on white, as the pages that hold it do.
    static void onWhite(QWidget& w)
    {
        w.setAutoFillBackground(true);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Qt::white);
        w.setPalette(pal);
    }
    // Writes w's grab to <build>/grabs/<name>.png and returns the path.
    static QString grab(QWidget& w, const QString& name)
    {
        const QString dir = QStringLiteral(TK_BINARY_DIR) + "/grabs";
        QDir().mkpath(dir);
        const QString path = dir + '/' + name + ".png";
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
        return path;
    }

private:
    std::unique_ptr<TKD::UiContext> m_ctx;
    TKD::ManualScheduler* m_clock = nullptr;
};
