#pragma once
// HostWindow: a native window whose content is one UI-module instance (ViewController). The
// engine project names the module file and the window's entry arguments. Thread: the GUI thread.
#include "ViewController.h"
#include "Win32Window.h"

#include <memory>
#include <string>
#include <vector>

struct EngineProject {
    // <exe dir>/data/libapp.so
    std::string modulePath;
    std::vector<std::string> entryArguments;
};

class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProject project) : m_project(std::move(project)) {}
    ~HostWindow() override;

    const EngineProject& project() const { return m_project; }
    ViewController* controller() const { return m_controller.get(); }

protected:
    // The window id given to the module.
    virtual uint32_t ModuleWindowId() const = 0;
    virtual void OnEngineCreated() {}
    virtual void OnReady() {}
    // Makes the module instance; false (window left empty) when the module or instance fails.
    bool OnCreate() override;
    void OnDestroy() override;

    EngineProject m_project;

private:
    std::unique_ptr<ViewController> m_controller;
};
