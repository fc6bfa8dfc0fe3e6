// GoogleTest main with the GUI application the shell's classes need. A program of its own: its
// first window bridge is window 1, the main window the tray and a second start reach.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
