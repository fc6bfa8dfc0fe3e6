#pragma once
// A window context over the fake native core, with a widget application; the assets are those
// the build copies beside the test executable (data/assets), as beside the program.
#include "TKD/ManualScheduler.h"
#include "TKD/UiContext.h"
#include "TKDFake/Core.h"
#include "Tallik/Style/AssetStore.h"
#include "TestSupport/TestPaths.h"

#include <QApplication>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class AssetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "assets_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        TKDFake::Core::instance().reset();
        m_ctx = makeContext(1);
    }
    void TearDown() override
    {
        m_ctx.reset();
        TKDFake::Core::instance().reset();
    }
    static std::unique_ptr<TKD::UiContext> makeContext(int32_t window)
    {
        auto ctx = std::make_unique<TKD::UiContext>(window, TKD::UiContext::processResolver(),
                                                    std::make_unique<TKD::ManualScheduler>());
        ctx->start();
        return ctx;
    }
    TKD::UiContext& ctx() { return *m_ctx; }
    Tallik::Style::AssetStore& store() { return Tallik::Style::AssetStore::of(ctx()); }

    // The picture names of the committed table (first word of each line).
    static std::vector<QString> tableNames()
    {
        QFile f(QString(TK_SOURCE_DIR) + "/assets/icons.map");
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QTextStream in(&f);
        std::vector<QString> names;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#')) continue;
            names.push_back(line.section(' ', 0, 0, QString::SectionSkipEmpty));
        }
        return names;
    }

private:
    std::unique_ptr<TKD::UiContext> m_ctx;
};
