// GoogleTest main with the GUI application the shell's classes need.
#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Sound files play through Qt's FFmpeg media back end, as in the program.
    ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
