/*
 * Lets application unit tests start the simulated unit through HalTest and build an AppCore
 * against a RecordingHost, then destroy the core before the simulation goes. The fakes keep every
 * call in public fields. A test sets a window's state, drives the core or the frame logic, and
 * reads back what was shown, sized, raised or recorded.
 */
#pragma once
// The application's device side (AppCore) on the simulated unit, with a host that records what the
// application would do with its windows; and fakes of the windows the main-frame reactions drive.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CtrlPanel/AppCore.h"
#include "CtrlPanel/FrameWindow.h"
#include "PAL/LinkWindow.h"
#include "PAL/ViewLib/ControlPage.h"
#include "support/HalFixture.h"

// Each vector keeps its calls' arguments in call order; modal is what IsModalRunning answers, and
// the test sets it.
class RecordingHost : public AppCore::Host {
public:
    void SetFramesSampleRate(float rate) override { frameRates.push_back(rate); }
    void ShowConnectionLost(bool show) override { connectionLost.push_back(show); }
    void HandOffToUpdater() override { ++handOffs; }
    void RunMixDialog(bool save) override { dialogs.push_back(save); }
    bool IsModalRunning() override { return modal; }

    std::vector<float> frameRates;
    std::vector<bool> connectionLost;
    std::vector<bool> dialogs;
    int handOffs = 0;
    bool modal = false;
};

class FakeLinkWindow : public LinkWindow {
public:
    // Starts hidden at the given outer rectangle, which is 300 by 100 at the origin by default.
    explicit FakeLinkWindow(int32_t x = 0, int32_t y = 0, int32_t w = 300, int32_t h = 100) : x(x), y(y), w(w), h(h) {}
    void GetPosition(int32_t& px, int32_t& py) override { px = x, py = y; }
    void GetSize(int32_t& pw, int32_t& ph) override { pw = w, ph = h; }
    void SetSize(int32_t px, int32_t py, int32_t pw, int32_t ph) override { x = px, y = py, w = pw, h = ph; }
    bool IsShown() override { return shown; }
    // Always reports success, whatever the window's earlier state.
    bool Show(bool show) override
    {
        shown = show;
        return true;
    }
    void Raise() override { ++raises; }
    // With placeLater, the desktop places the window when the test runs the waiting calls.
    void WhenPlaced(std::function<void()> then) override
    {
        // The test runs the queued callbacks itself, in order; the fake never removes them from
        // waiting.
        if (placeLater)
            waiting.push_back(std::move(then));
        else
            then();
    }
    void SetCaption(const std::string& text) override { title = text; }
    std::string GetCaption() override { return title; }

    int32_t x, y, w, h;
    bool shown = false;
    int raises = 0;
    std::string title;
    bool placeLater = false;
    std::vector<std::function<void()>> waiting;
};

class FakeFrameWindow : public FrameWindow {
public:
    bool IsFrameShown() override { return shown; }
    void ShowFrame(bool show) override
    {
        shown = show;
        ++showCalls;
    }
    void GetFrameRect(int32_t& px, int32_t& py, int32_t& pw, int32_t& ph) override { px = x, py = y, pw = w, ph = h; }
    void SetFrameRect(int32_t px, int32_t py, int32_t pw, int32_t ph) override { x = px, y = py, w = pw, h = ph; }
    void GetClientArea(int32_t& pw, int32_t& ph) override { pw = clientWidth, ph = clientHeight; }
    void SetClientArea(int32_t pw, int32_t ph) override { clientWidth = pw, clientHeight = ph; }
    // A page sets the client area to the page's own size; null detaches and keeps the last client
    // size.
    void ShowPage(ControlPage* shownPage) override
    {
        page = shownPage;
        ++pageCalls;
        if (page)
            page->GetSize(clientWidth, clientHeight);
    }
    void ShowMetering(bool on) override { metering = on ? 1 : 0; }

    bool shown = false;
    int32_t x = 0, y = 0, w = 0, h = 0;
    int32_t clientWidth = 0, clientHeight = 0;
    ControlPage* page = nullptr;
    int pageCalls = 0;
    int showCalls = 0;
    int metering = -1;  // -1: never told
};

class AppTest : public HalTest {
protected:
    void SetUp() override
    {
        // The base is set up before the core is made and built, and the HAL instance is fetched
        // only after Build.
        HalTest::SetUp();
        core = std::make_unique<AppCore>(host);
        core->Build();
        hal = VelbrinHAL::GetInstance();
    }
    void TearDown() override
    {
        // The core goes before the base's teardown, while what it was built on still exists.
        core.reset();
        HalTest::TearDown();
    }

    // The HAL opened as the application opens it, with the monitor given time to find the unit's
    // audio device.
    bool OpenUnit()
    {
        // EnsureOpen is called whatever WaitFor returned, and only its result is returned.
        WaitFor([&] { return hal->GetMonitor()->HasDevice(); });
        return hal->EnsureOpen();
    }

    RecordingHost host;
    std::unique_ptr<AppCore> core;
};
