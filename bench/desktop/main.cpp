// The desktop benchmarks run in one process with the GUI application and the desktop application
// (its main-thread task list) the window queues need.
#include "support/Rounds.h"

#include "DesktopApplication.h"

#include <QApplication>

void registerTextureBench(int rounds);
void registerChannelQueueBench(int rounds);

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    DesktopApplication app;
    app.createCommandWindow();
    TKE::Application::resetRunningForTests();
    return BenchSupport::runRounds(argc, argv, 5, [](int rounds) {
        registerTextureBench(rounds);
        registerChannelQueueBench(rounds);
    });
}
