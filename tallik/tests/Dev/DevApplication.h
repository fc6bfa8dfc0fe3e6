#pragma once
// The widget application the Dev group's tests share, made by the first test that needs it.
#include <QApplication>

namespace DevTests {

inline void ensureApplication()
{
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tallik_dev_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

} // namespace DevTests
