// GoogleTest main with the GUI application the shell's classes need, and a private sound server
// (one null sink) for the players.
#include "TestSupport/PulseServer.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Sound files play through Qt's FFmpeg media back end, as in the program.
    ::setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
    TestSupport::PulseServer sound{"desktop-sound"};
    if (sound.ready()) ::setenv("PULSE_SERVER", sound.address().c_str(), 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
