#pragma once
// WinVideoViewer: the conference viewer of a host window; its textures come from the window.
#include "TKD/UxVideoViewer.h"

class WinVideoViewer : public TKD::UxVideoViewer {
public:
    explicit WinVideoViewer(TKD::UxWindow::Ptr window) : UxVideoViewer(std::move(window)) {}
};
