#pragma once
// WinDisplayCaptureService: the desktop shell's form of the display-capture service. While the user
// shares the screen it shows the green border around the shared area, kept out of the captured
// picture. At most one border exists in the process. Thread: the main (GUI) thread; the presenter
// posts area changes there.
#include "DesktopCapture.h"
#include "TKE/DisplayCaptureService.h"

class BorderOnlyWindow;

class WinDisplayCaptureService : public TKE::DisplayCaptureService {
public:
    explicit WinDisplayCaptureService(DesktopCapture& capture);
    ~WinDisplayCaptureService() override;

    // The base's presenter, then the border over the shared monitor (kept when there is one).
    void startPresenter() override;
    // The presented area moves the border.
    void onPresentedArea(int32_t x, int32_t y, int32_t width, int32_t height) override;
    // The base's presenter removed, then the border.
    void stopPresenter() override;

    // Places the border around the area, given in the shared monitor's reported resolution (1/96
    // inch at its dpi) from its top left corner.
    void showSharedArea(int32_t x, int32_t y, int32_t width, int32_t height);

    // The border of the process, or null.
    static BorderOnlyWindow* border();

private:
    void destroyBorder();

    DesktopCapture& m_capture;
};
