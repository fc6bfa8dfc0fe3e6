#pragma once
// A fresh fake core and a Qt application for each test.
#include "TKDFake/Core.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>

class FakeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tkd_tests";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
        fake().reset();
    }
    void TearDown() override { fake().reset(); }
    static TKDFake::Core& fake() { return TKDFake::Core::instance(); }
};
