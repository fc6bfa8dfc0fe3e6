// The floor of the start-up benchmark: a plain QWidget of the main window's default size. Once its
// first paint has been handled it prints the wall-clock time in microseconds, then runs until ended.
#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace {

class Window : public QWidget {
protected:
    bool event(QEvent* e) override
    {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(this, [] {
                timespec ts{};
                ::clock_gettime(CLOCK_REALTIME, &ts);
                std::printf("painted %lld\n", static_cast<long long>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000);
                std::fflush(stdout);
            }, Qt::QueuedConnection);
        }
        return handled;
    }

private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    w.resize(1024, 768);
    w.show();
    return app.exec();
}
