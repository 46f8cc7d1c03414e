/*
 * Builds the program's main window twice, as a floating and a standard frame over one AppCore, and
 * keeps the two in step. The frame made without a sibling creates the mix, cue-mix, effect and
 * sample-rate panels and the effect slots, and owns them. The second frame copies those pointers
 * and links its MainFrameLogic to the first. Panels are restacked over whichever frame is shown
 * (FloatAbove, OnShowFrame, OnPanelShown), and deleting either frame deletes the other. The static
 * FollowMix pushes a loaded mix's values into the shared panels and refreshes both frames.
 */
#include "CtrlPanel/VelbrinControlFrame.h"

#include <wx/menu.h>

#include "CtrlPanel/AboutText.h"
#include "CtrlPanel/AppCore.h"
#include "CtrlPanel/CustomCueMixWindow.h"
#include "CtrlPanel/CustomMixWindow.h"
#include "CtrlPanel/EffectSlots.h"
#include "CtrlPanel/PanelWindow.h"
#include "CtrlPanel/VelbrinHAL.h"
#include "CtrlPanel/device/MeterList.h"
#include "CtrlPanel/effects/MixEngine.h"
#include "PAL/CustomCueMixPage.h"
#include "PAL/CustomMixPage.h"
#include "PAL/MeterPage.h"
#include "PAL/ResourceArchive.h"
#include "PAL/ViewLib/PageController.h"
#include "platform/MessageSink.h"
#include "platform/wx/DesktopLaunch.h"
#include "platform/wx/FramePlacement.h"
#include "platform/wx/KeepAbove.h"

// clang-format off
wxBEGIN_EVENT_TABLE(VelbrinControlFrame, SkinWindow)
    EVT_MENU(VelbrinControlFrame::kAboutId, VelbrinControlFrame::OnAbout)
    EVT_MENU(VelbrinControlFrame::kSupportId, VelbrinControlFrame::OnWebLink)
    EVT_MENU(VelbrinControlFrame::kUpdatesId, VelbrinControlFrame::OnWebLink)
    EVT_MENU(VelbrinControlFrame::kMeteringId, VelbrinControlFrame::OnUseMetering)
    EVT_SET_FOCUS(VelbrinControlFrame::OnSetFocus)
    EVT_ACTIVATE(VelbrinControlFrame::OnActivateFrame)
    EVT_SHOW(VelbrinControlFrame::OnShowFrame)
    EVT_CLOSE(VelbrinControlFrame::OnCloseFrame)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// One row per effect window: the window slot it fills, the AppCore effect block whose page it
// shows, and the meter group handed to SkinWindow, where 0 means the window gets no meter groups
// at all.
struct EffectWindowShape {
    EffectWindowIndex index;
    int32_t block;       // the effect controller it shows
    uint32_t meterGroup; // 0: none
};

// In the order the windows are made.
constexpr EffectWindowShape kEffectWindows[kEffectWindowCount] = {
    {kReverbWindow1, AppCore::kReverb1Block, 0},     {kReverbWindow2, AppCore::kReverb2Block, 0},
    {kEqWindow1, AppCore::kEq1Block, 4},             {kEqWindow2, AppCore::kEq2Block, 5},
    {kCompressorWindow1, AppCore::kCompressor1Block, 2}, {kCompressorWindow2, AppCore::kCompressor2Block, 3},
    {kAmpSimWindow1, AppCore::kAmpSim1Block, 6},     {kAmpSimWindow2, AppCore::kAmpSim2Block, 7},
};

// Null until the HAL exists; every meter use in the frame tests m_meters first, because it is read
// once, in the constructor.
MeterList* HalMeters()
{
    return VelbrinHAL::HasInstance() ? VelbrinHAL::GetInstance()->GetMeterList() : nullptr;
}

}  // namespace

// The sibling must be fully built: the second frame reads its panel pointers. SetShared comes
// after the pointers are set in either branch.
VelbrinControlFrame::VelbrinControlFrame(AppCore& core, long style, VelbrinControlFrame* sibling,
                                         MessageSink& messages)
    : SkinWindow(nullptr, 0, kTitle, style, nullptr, 0),
      m_logic(*this, core.GetMainController(), core.GetPages()),
      m_messages(messages),
      m_meters(HalMeters())
{
    BuildHelpMenu();
    SetView(m_logic.GetCurrentPage());
    if (!sibling) {
        MakePanels(core);
    } else {
        // Borrowed, not owned: m_ownWindows stays null here, and the destructor uses that to drop
        // these pointers instead of freeing them.
        m_windows = sibling->m_windows;
        m_panels = sibling->m_panels;
        m_slots = sibling->m_slots;
        m_sibling = sibling;
        // The link is two-way, so either frame can find the other through ShownFrame, the
        // destructor and GetFrameRect.
        sibling->m_sibling = this;
        m_logic.LinkSibling(&sibling->m_logic);
    }
    m_logic.SetShared(m_panels, m_slots);
    // Only a tool-window frame (the floating style) watches its own minimising; the panels are
    // bound in FloatAbove.
    if (HasFlag(wxFRAME_TOOL_WINDOW))
        Bind(wxEVT_ICONIZE, &VelbrinControlFrame::OnToolIconized, this);
    if (VelbrinHAL::HasInstance())
        m_logic.SetSampleRate(float(VelbrinHAL::GetInstance()->GetSampleRate()));
}

VelbrinControlFrame::~VelbrinControlFrame()
{
    // Clearing the sibling's back link before deleting it stops the sibling's destructor from
    // deleting this frame a second time.
    m_logic.DetachPage();
    VelbrinControlFrame* sibling = m_sibling;
    m_sibling = nullptr;
    m_logic.LinkSibling(nullptr);
    if (sibling) {
        sibling->m_sibling = nullptr;
        delete sibling;
    }
    if (!m_ownWindows) {
        // They went with the sibling.
        m_windows = nullptr;
        m_panels = nullptr;
    }
    // The links go before the windows they point at (children of this frame, destroyed by the base).
    m_logic.SetShared(nullptr, nullptr);
    // The slots go only after the logic has let go of them through SetShared(nullptr), so the
    // logic never holds a freed pointer.
    m_ownSlots.reset();
}

void VelbrinControlFrame::BuildHelpMenu()
{
    // Kept so ShowMetering can tick the metering item; SetMenuBar gives the bar and the menu to
    // the frame.
    m_helpMenu = new wxMenu;
    m_helpMenu->Append(kAboutId, "&About VelbrinControl\tF1");
    m_helpMenu->Append(kSupportId, "Online support");
    m_helpMenu->Append(kUpdatesId, "Updates && downloads");
    m_helpMenu->AppendSeparator();
    m_helpMenu->AppendCheckItem(kMeteringId, "Use Metering");
    auto* bar = new wxMenuBar;
    bar->Append(m_helpMenu, "Help");
    SetMenuBar(bar);
}

// The order matters. Every window exists before views are set and FloatAbove runs, and EffectSlots
// gets complete m_panels and the full effects array before Settle.
void VelbrinControlFrame::MakePanels(AppCore& core)
{
    m_ownWindows = std::make_unique<Windows>();
    m_ownPanels = std::make_unique<FramePanels>();
    m_windows = m_ownWindows.get();
    m_panels = m_ownPanels.get();
    PageController* main = core.GetMainController();
    for (int32_t pair = 0; pair < FramePanels::kPairs; ++pair) {
        m_windows->inputMix[pair] = new CustomMixWindow(CustomMixPage::MainBase(pair), main, this,
                                                        CustomMixWindow::TitleFor(pair), kPanelStyle);
        m_windows->cueMix[pair] = new CustomCueMixWindow(CustomCueMixPage::MainBase(pair), main, this,
                                                         CustomCueMixWindow::TitleFor(pair), kPanelStyle);
        m_panels->inputMix[pair] = m_windows->inputMix[pair];
        m_panels->cueMix[pair] = m_windows->cueMix[pair];
        m_panels->cueMixControllers[pair] = m_windows->cueMix[pair]->GetOwnController();
    }
    for (const EffectWindowShape& shape : kEffectWindows) {
        MeterGroups* groups = shape.meterGroup ? m_meters : nullptr;
        auto* window = new SkinWindow(this, wxID_ANY, wxString::FromUTF8(FramePanels::kEffectTitles[shape.index]),
                                      kPanelStyle, groups, int32_t(shape.meterGroup));
        m_windows->effects[shape.index] = window;
        m_panels->effects[shape.index] = window;
    }
    // The main meter group is switched on only when the HAL's meter list exists.
    if (m_meters)
        m_meters->SetEnabled(kMainMeterGroup, true);
    // Zero-filled, so a block for which core.GetEffect returns null leaves its window without a
    // view and reaches EffectSlots as null.
    PageController* effects[AppCore::kEffectCount] = {};
    for (int32_t block = 0; block < AppCore::kEffectCount; ++block)
        effects[block] = core.GetEffect(block);
    for (const EffectWindowShape& shape : kEffectWindows)
        if (effects[shape.block])
            m_windows->effects[shape.index]->SetView(effects[shape.block]->GetPage());
    m_windows->sampleRate = new PanelWindow(&ResourceArchive::Global(), this, PanelWindow::kTitle, kPanelStyle);
    m_panels->sampleRate = m_windows->sampleRate;
    for (int32_t pair = 0; pair < FramePanels::kPairs; ++pair) {
        FloatAbove(m_windows->inputMix[pair]);
        FloatAbove(m_windows->cueMix[pair]);
    }
    for (SkinWindow* window : m_windows->effects)
        FloatAbove(window);
    FloatAbove(m_windows->sampleRate);
    // The slots write the effect order through the core's kFxOrderWriter.
    m_ownSlots = std::make_unique<EffectSlots>(core.GetMainController()->GetSet(), *m_panels, effects,
                                               core.GetWriter(AppCore::kFxOrderWriter));
    m_ownSlots->Settle();
    m_slots = m_ownSlots.get();
}

// Both frames share m_windows, so a window floated from either frame joins the one list that both
// frames restack.
void VelbrinControlFrame::FloatAbove(wxTopLevelWindow* window)
{
    if (!window || !m_windows)
        return;
    m_windows->above.emplace_back(window);
    // A panel gets its desktop window when first shown, transient for its parent, which is the hidden
    // frame while the other one is shown: every show hands it to the shown frame.
    window->Bind(wxEVT_SHOW, &VelbrinControlFrame::OnPanelShown, this);
    window->Bind(wxEVT_ICONIZE, &VelbrinControlFrame::OnToolIconized, this);
    // Without a shown frame (both hidden during start-up), stacking waits for the panel's own show
    // event.
    if (VelbrinControlFrame* shown = ShownFrame())
        KeepAbove(*window, *shown);
}

// Null when neither frame is shown, for example before the first Show or after both have gone.
VelbrinControlFrame* VelbrinControlFrame::ShownFrame()
{
    if (IsShown())
        return this;
    return m_sibling && m_sibling->IsShown() ? m_sibling : nullptr;
}

// Only hiding a frame that is shown and has panels records their order. If the panels are stacked
// C, A, B at that moment, the list becomes that order, and KeepAllAbove restores it over the next
// frame shown.
bool VelbrinControlFrame::Show(bool show)
{
    if (!show && m_windows && IsShown()) {
        // The window manager may restack the panels while no frame is shown: the order they have now
        // is the one they get back over the next frame shown.
        std::vector<wxTopLevelWindow*> windows = AboveWindows();
        SortByStacking(windows);
        m_windows->above.assign(windows.begin(), windows.end());
    }
    return SkinWindow::Show(show);
}

// List entries that test as null are skipped, so callers get only windows that can still be
// stacked.
std::vector<wxTopLevelWindow*> VelbrinControlFrame::AboveWindows() const
{
    std::vector<wxTopLevelWindow*> windows;
    if (m_windows)
        for (wxTopLevelWindow* window : m_windows->above)
            if (window)
                windows.push_back(window);
    return windows;
}

void VelbrinControlFrame::OnShowFrame(wxShowEvent& event)
{
    event.Skip();
    // The frame was mapped over the open panels.
    if (event.IsShown())
        KeepAllAbove(AboveWindows(), *this);
}

void VelbrinControlFrame::OnPanelShown(wxShowEvent& event)
{
    event.Skip();
    auto* window = dynamic_cast<wxTopLevelWindow*>(event.GetEventObject());
    VelbrinControlFrame* shown = event.IsShown() ? ShownFrame() : nullptr;
    if (window && shown)
        KeepAbove(*window, *shown);
}

// The restore is deferred and uses weak references, because the frame or the panel may be
// destroyed before the queued call runs.
void VelbrinControlFrame::OnToolIconized(wxIconizeEvent& event)
{
    event.Skip();
    // The floating frame and the panels have no taskbar entry: minimised while the floating frame is the
    // one shown, nothing would bring them back. (Some window managers offer it whatever the hints say.)
    VelbrinControlFrame* shown = ShownFrame();
    // A minimised standard frame is left alone, since it keeps a taskbar entry.
    if (!event.IsIconized() || !shown || !shown->HasFlag(wxFRAME_TOOL_WINDOW))
        return;
    wxWeakRef<wxTopLevelWindow> window(dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()));
    wxWeakRef<VelbrinControlFrame> frame(shown);
    CallAfter([window, frame] {
        if (frame && frame->IsIconized())
            frame->Iconize(false);
        if (window && window->IsIconized())
            window->Iconize(false);
    });
}

// Meter levels go only to the frame whose view is the logic's current page, not while another view
// is set.
void VelbrinControlFrame::OnTick()
{
    MeterPage* page = m_logic.GetCurrentPage();
    if (page && m_meters && GetView() == page)
        page->SetMeterLevels(m_meters);
}

// Without decorations of its own, a frame borrows the sibling's frame extents when the sibling has
// known extents; otherwise GetOuterRect gets none.
void VelbrinControlFrame::GetFrameRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height)
{
    // A frame never shown has had no decorations yet: it gets those of the other frame.
    FrameExtents siblingExtents;
    const bool assume = m_sibling && GetFrameExtents(*m_sibling, siblingExtents);
    const OuterRect rect = GetOuterRect(*this, assume ? &siblingExtents : nullptr);
    x = rect.x;
    y = rect.y;
    width = rect.width;
    height = rect.height;
}

// Width and height are ignored: the client area is set separately. The later move keeps the bottom
// edge. With y 100 and an assumed height 600, the bottom is 700; if real decorations make the
// height 610, the frame moves to y 90.
void VelbrinControlFrame::SetFrameRect(int32_t x, int32_t y, int32_t, int32_t)
{
    // The client area (the page's) is set next; the outer size follows from it.
    MoveOuterTo(*this, x, y);
    FrameExtents own;
    if (IsOnScreen(*this) || GetFrameExtents(*this, own))
        return;
    // The height was reckoned with the other frame's decorations: once the window manager has framed
    // this one, the bottom edge goes where that height put it.
    int32_t ignored = 0, assumedHeight = 0;
    GetFrameRect(ignored, ignored, ignored, assumedHeight);
    const int32_t bottom = y + assumedHeight;
    OnceOnScreen(*this, [this, x, bottom] {
        const OuterRect rect = GetOuterRect(*this);
        if (rect.y + rect.height != bottom)
            MoveOuterTo(*this, x, bottom - rect.height);
    });
}

// Activation waits until the frame is on screen, since an unmapped window cannot take the
// keyboard.
void VelbrinControlFrame::Activate()
{
    OnceOnScreen(*this, [this] { ActivateShown(*this); });
}

void VelbrinControlFrame::GetClientArea(int32_t& width, int32_t& height)
{
    GetClientSize(&width, &height);
}

void VelbrinControlFrame::SetClientArea(int32_t width, int32_t height)
{
    FitClientSize(width, height);
}

// The menu tick and the meter list's disabled flag are set together, so the menu shows the
// metering state.
void VelbrinControlFrame::ShowMetering(bool on)
{
    if (m_helpMenu)
        m_helpMenu->Check(kMeteringId, on);
    if (m_meters)
        m_meters->SetDisabled(!on);
}

// Static, because it works on both frames. The panels are shared, so one frame (the standard one
// if given) serves their controllers. For pair 1 and j 3, the input controller's parameter 3 takes
// main parameter MainBase(1)+3.
void VelbrinControlFrame::FollowMix(VelbrinControlFrame* floating, VelbrinControlFrame* standard,
                                    PageController* main, bool loaded)
{
    VelbrinControlFrame* frame = standard ? standard : floating;
    if (!frame || !main)
        return;
    if (loaded) {
        for (int32_t pair = 0; pair < FramePanels::kPairs; ++pair) {
            PageController* input = frame->GetInputMixWindow(pair)->GetOwnController();
            for (int32_t j = 0; j < input->GetParameterCount(); ++j)
                input->SetParameter(j, main->GetParameter(CustomMixPage::MainBase(pair) + j));
            PageController* cue = frame->GetCueMixWindow(pair)->GetOwnController();
            for (int32_t j = 0; j < cue->GetParameterCount(); ++j)
                cue->SetParameter(j, main->GetParameter(CustomCueMixPage::MainBase(pair) + j));
        }
        if (VelbrinHAL::HasInstance()) {
            VelbrinHAL* hal = VelbrinHAL::GetInstance();
            // The unit's stereo mode follows the loaded mix engine's input setting, but only after
            // a load.
            hal->SetStereo(hal->GetMixEngine()->IsStereoInput());
        }
    }
    // Metering is refreshed on both frames; the effect order and the stereo titles only on one.
    for (VelbrinControlFrame* each : {floating, standard})
        if (each)
            each->OnParameterChanged(MainFrameLogic::kMetering);
    frame->OnParameterChanged(MainFrameLogic::kInput1FxOrder);
    frame->OnParameterChanged(MainFrameLogic::kInput2FxOrder);
    frame->OnParameterChanged(MainFrameLogic::kStereoInput);
}

std::string VelbrinControlFrame::AboutBoxText()
{
    // Works with no HAL, handing null to AboutText::Build.
    return AboutText::Build(VelbrinHAL::HasInstance() ? VelbrinHAL::GetInstance() : nullptr);
}

// An id other than the two links gives an empty string, which OnWebLink treats as no page to open.
std::string VelbrinControlFrame::UrlFor(int menuId)
{
    if (menuId == kSupportId)
        return kSupportUrl;
    if (menuId == kUpdatesId)
        return kUpdatesUrl;
    return std::string();
}

void VelbrinControlFrame::OnAbout(wxCommandEvent&)
{
    // The box runs its own loop, during which the frame may be destroyed; the weak reference is
    // checked before this frame is touched again.
    wxWeakRef<VelbrinControlFrame> self(this);
    m_messages.ShowMessage(AboutBoxText(), "VelbrinControl", MessageStyle::Ok | MessageStyle::IconInformation);
    // The window manager may keep the keyboard when the box goes (a tool window is not given it back).
    if (self && IsShown())
        ActivateShown(*this);
}

void VelbrinControlFrame::OnWebLink(wxCommandEvent& event)
{
    const std::string url = UrlFor(event.GetId());
    if (!url.empty())
        OpenWebPage(url);
}

void VelbrinControlFrame::OnUseMetering(wxCommandEvent&)
{
    m_logic.ToggleMetering();
}

void VelbrinControlFrame::OnSetFocus(wxFocusEvent&)
{
    // Focus, and in OnActivateFrame activation, moves the main meter group to the front of the
    // meter list.
    if (m_meters)
        m_meters->MoveToFront(kMainMeterGroup);
}

void VelbrinControlFrame::OnActivateFrame(wxActivateEvent& event)
{
    // A frame without child windows gets no focus event on this desktop; activation stands in for it.
    if (event.GetActive() && m_meters)
        m_meters->MoveToFront(kMainMeterGroup);
    event.Skip();
}

// Every close, vetoable or not, destroys this frame, and its destructor deletes the sibling with
// it.
void VelbrinControlFrame::OnCloseFrame(wxCloseEvent&)
{
    Destroy();
}
