#pragma once
// Tallik::CloudFiles::ServiceLogo: the logo row of one of the two linked services: its mark
// (28 x 28) and its name in semibold dark text, "Dropbox" or "Dropbox Sign", so the two rows of a
// page tell their service apart. GUI thread.
#include <QWidget>

namespace TKD {
class UiContext;
}

namespace Tallik::CloudFiles {

class ServiceLogo : public QWidget {
public:
    enum class Service { dropBox, dropBoxSign };

    ServiceLogo(TKD::UiContext& ctx, Service service, QWidget* parent = nullptr);

    static QString nameOf(Service service);
};

} // namespace Tallik::CloudFiles
