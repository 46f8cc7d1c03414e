#pragma once
// What the stereo links and the main frame's reactions need of a panel window: where it is and how big
// (its outer frame), whether it is shown, bringing it to the front, and its title. The skinned window
// implements it; tests use a fake.

#include <cstdint>
#include <functional>
#include <string>

class LinkWindow {
public:
    virtual ~LinkWindow() = default;
    virtual void GetPosition(int32_t& x, int32_t& y) = 0;
    virtual void GetSize(int32_t& width, int32_t& height) = 0;
    virtual void SetSize(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual bool IsShown() = 0;
    virtual bool Show(bool show) = 0;
    virtual void Raise() = 0;
    // Calls then once the window is where the desktop shows it (a window just shown may be placed by the
    // desktop later); at once here.
    virtual void WhenPlaced(std::function<void()> then) { then(); }
    // The window's title, UTF-8.
    virtual void SetCaption(const std::string& title) = 0;
    virtual std::string GetCaption() = 0;
};
