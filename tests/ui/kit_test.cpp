// The window kit under Wine: the window base's dispatch and exception policy, subclass chains,
// the modal loop's endings, dialogs with catalogue texts, the topmost hand-off and DPI scaling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

#include "support/window_pump.h"
#include "ui/kit.h"

namespace vp::ui {
namespace {

// Runs fn once, from a thread timer, after ms milliseconds (inside whatever loop runs then).
std::map<UINT_PTR, std::function<void()>>& Pending() {
    // Maps each timer id that SetTimer hands back to the function waiting on it. A function-local
    // static lets After and RunPending share the map without any setup step.
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}
// Kills the timer before anything else, so each function runs at most once. The function is moved
// out and erased before it is called, so it may call After or run a nested loop without meeting
// its own entry again.
void CALLBACK RunPending(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = Pending().find(id);
    // An id with no entry is ignored.
    if (found == Pending().end()) return;
    auto fn = std::move(found->second);
    Pending().erase(found);
    fn();
}
// A thread timer (null window) gets a fresh id from the system, and the function is stored under
// that id. It fires only when some loop dispatches WM_TIMER, which in these tests is the modal
// loop under test.
void After(UINT ms, std::function<void()> fn) {
    Pending()[SetTimer(nullptr, 0, ms, &RunPending)] = std::move(fn);
}

// One registered class, shared by every Probe window.
const WindowClass kProbeClass{L"VellumpadKitProbe"};

// A window that records what its handlers saw.
class Probe : public Window {
  public:
    // Makes OnCreate return false, so creation is refused.
    bool refuseCreate = false;
    // Makes OnCommand throw before it records anything, so a failed call leaves no trace in
    // commands.
    bool throwOnCommand = false;
    // Captures hwnd() from inside OnCreate, which shows whether the handle is already set when the
    // first handler runs.
    HWND seenAtCreate = nullptr;
    std::vector<int> commands;
    // The handlers encode in each string whether hwnd() was still set at that point.
    std::vector<std::string> events;

    // Creates a 100 by 100 window at (10, 10). The owner goes in as the spec's parent, and the
    // result is Create's.
    bool Make(HWND owner = nullptr, DWORD style = WS_POPUP) {
        WindowSpec spec;
        spec.style = style;
        spec.parent = owner;
        spec.x = spec.y = 10;
        spec.width = spec.height = 100;
        return Create(kProbeClass, spec);
    }

  protected:
    bool OnCreate() override {
        seenAtCreate = hwnd();
        return !refuseCreate;
    }
    // The id is recorded only after the throw check, so a throwing call leaves commands unchanged.
    bool OnCommand(int id, int, HWND) override {
        if (throwOnCommand) throw std::runtime_error("handler failed");
        commands.push_back(id);
        return true;
    }
    // The test expects "destroy", so the handle is still set during OnDestroy.
    void OnDestroy() override { events.push_back(hwnd() ? "destroy" : "destroy without hwnd"); }
    // The test expects "destroyed", so the handle has already been cleared by OnDestroyed.
    void OnDestroyed() override { events.push_back(hwnd() ? "destroyed with hwnd" : "destroyed"); }
};

TEST(KitWindow, DispatchesToHandlersAndLeavesTheRestToTheDefault) {
    Probe probe;
    ASSERT_TRUE(probe.Make());
    // The handle seen inside OnCreate is the same one Create leaves behind.
    EXPECT_EQ(probe.seenAtCreate, probe.hwnd());
    // MAKEWPARAM puts 42 in the low word, and the low word is the id that OnCommand receives.
    SendMessageW(probe.hwnd(), WM_COMMAND, MAKEWPARAM(42, BN_CLICKED), 0);
    EXPECT_EQ(probe.commands, std::vector<int>{42});
    // Unhandled: the default procedure stores the text.
    SendMessageW(probe.hwnd(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"caption"));
    EXPECT_EQ(WindowText(probe.hwnd()), L"caption");
}

TEST(KitWindow, AThrowingHandlerLeavesTheWindowWorking) {
    Probe probe;
    ASSERT_TRUE(probe.Make());
    probe.throwOnCommand = true;
    // A throwing handler makes SendMessageW return 0. The window survives, and the next command,
    // 8, is handled normally.
    EXPECT_EQ(SendMessageW(probe.hwnd(), WM_COMMAND, 7, 0), 0);
    EXPECT_TRUE(IsWindow(probe.hwnd()));
    probe.throwOnCommand = false;
    SendMessageW(probe.hwnd(), WM_COMMAND, 8, 0);
    EXPECT_EQ(probe.commands, std::vector<int>{8});
}

TEST(KitWindow, RefusedCreationFailsAndLeavesNoWindow) {
    Probe probe;
    probe.refuseCreate = true;
    // When OnCreate refuses, Make reports failure and no handle stays behind.
    EXPECT_FALSE(probe.Make());
    EXPECT_EQ(probe.hwnd(), nullptr);
}

TEST(KitWindow, DestructionReportsInOrderAndLetsGoOfTheHandle) {
    HWND window = nullptr;
    std::vector<std::string> events;
    {
        Probe probe;
        ASSERT_TRUE(probe.Make());
        window = probe.hwnd();
        // Destroying the window from outside clears the object's handle while the object still
        // lives.
        DestroyWindow(window);
        EXPECT_EQ(probe.hwnd(), nullptr);
        events = probe.events;
        // The destructor of an object whose window is gone touches nothing.
    }
    EXPECT_EQ(events, (std::vector<std::string>{"destroy", "destroyed"}));
    EXPECT_FALSE(IsWindow(window));

    HWND alive = nullptr;
    {
        Probe probe;
        ASSERT_TRUE(probe.Make());
        alive = probe.hwnd();
    }
    // The second block lets the destructor run on a live window, and afterwards the handle is no
    // longer a window.
    EXPECT_FALSE(IsWindow(alive)) << "the destructor destroys a window that still exists";
}

TEST(KitWindow, AClassNameTakenByAnotherProcedureIsRefused) {
    WNDCLASSEXW foreign{};
    foreign.cbSize = sizeof(foreign);
    foreign.lpfnWndProc = DefWindowProcW;
    foreign.hInstance = GetModuleHandleW(nullptr);
    foreign.lpszClassName = L"VellumpadKitForeign";
    // Registers the name with DefWindowProcW as the procedure. The kit's Create then refuses the
    // name instead of using someone else's class.
    ASSERT_TRUE(RegisterClassExW(&foreign));
    Probe probe;
    EXPECT_FALSE(probe.Create(WindowClass{L"VellumpadKitForeign"}, WindowSpec{}));
}

// ---- subclassing ---------------------------------------------------------------------------

TEST(KitSubclass, RemovingOneSubclassKeepsTheOnesPutOnLater) {
    Probe probe;
    ASSERT_TRUE(probe.Make());
    std::vector<std::string> seen;
    // Builds a filter that logs its name on WM_COMMAND and returns nullopt, so the message always
    // goes on down the chain.
    const auto recorder = [&seen](const char* name) {
        return [&seen, name](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == WM_COMMAND) seen.push_back(name);
            return std::nullopt;
        };
    };
    // Stacks two subclasses on one window. Detaching the earlier one must neither unhook the later
    // one nor bypass the window's own procedure.
    Subclass first, second;
    ASSERT_TRUE(first.Attach(probe.hwnd(), recorder("first")));
    ASSERT_TRUE(second.Attach(probe.hwnd(), recorder("second")));
    first.Detach();  // the give-back of an earlier takeover
    SendMessageW(probe.hwnd(), WM_COMMAND, 5, 0);
    EXPECT_EQ(seen, std::vector<std::string>{"second"});
    EXPECT_EQ(probe.commands, std::vector<int>{5}) << "the window's own procedure still runs";
}

TEST(KitSubclass, AnswersStopTheChainAndFaultsPassTheMessageOn) {
    Probe probe;
    ASSERT_TRUE(probe.Make());
    Subclass subclass;
    bool fail = false;
    subclass.Attach(probe.hwnd(),
                    [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                        if (message != WM_COMMAND) return std::nullopt;
                        if (fail) throw std::runtime_error("subclass failed");
                        if (wParam == 1) return 99;
                        return std::nullopt;
                    });
    EXPECT_EQ(SendMessageW(probe.hwnd(), WM_COMMAND, 1, 0), 99);
    EXPECT_TRUE(probe.commands.empty());
    fail = true;
    // The throwing filter does not swallow the message. Id 2 still reaches the window's handler.
    SendMessageW(probe.hwnd(), WM_COMMAND, 2, 0);
    EXPECT_EQ(probe.commands, std::vector<int>{2});

    probe.Destroy();
    EXPECT_FALSE(subclass.attached()) << "the subclass goes with its window";
}

// ---- the modal loop ------------------------------------------------------------------------

TEST(KitModal, EndsWhenFinishedWithTheOwnerDisabledMeanwhile) {
    // Both windows are unowned popups except that modal is owned by owner.
    Probe owner, modal;
    ASSERT_TRUE(owner.Make());
    ASSERT_TRUE(modal.Make(owner.hwnd()));
    bool finished = false, ownerDisabledInside = false;
    std::vector<ModalEnd> closes;
    // Runs inside RunModalLoop: it checks that the owner is disabled, marks the work finished, and
    // posts WM_NULL so a message arrives after finished is set.
    After(50, [&] {
        ownerDisabledInside = !IsWindowEnabled(owner.hwnd());
        finished = true;
        PostMessageW(modal.hwnd(), WM_NULL, 0, 0);
    });
    // The third argument pairs an end predicate with a close step. The loop must re-enable the
    // owner and call the close step exactly once, with the reason it ended.
    const ModalEnd end =
        RunModalLoop(modal.hwnd(), owner.hwnd(),
                     {[&] { return finished; }, [&](ModalEnd how) { closes.push_back(how); }});
    EXPECT_EQ(end, ModalEnd::Finished);
    EXPECT_TRUE(ownerDisabledInside);
    EXPECT_TRUE(IsWindowEnabled(owner.hwnd()));
    EXPECT_EQ(closes, std::vector<ModalEnd>{ModalEnd::Finished});
}

TEST(KitModal, TheOwnersEndEndsTheLoopAndTheCloseStepStillRuns) {
    auto owner = std::make_unique<Probe>();
    Probe modal;
    ASSERT_TRUE(owner->Make());
    ASSERT_TRUE(modal.Make(owner->hwnd()));
    After(50, [&] { owner->Destroy(); });
    int closes = 0;
    const ModalEnd end =
        RunModalLoop(modal.hwnd(), owner->hwnd(), {{}, [&](ModalEnd) { ++closes; }});
    EXPECT_EQ(end, ModalEnd::OwnerGone);
    EXPECT_EQ(closes, 1);
}

TEST(KitModal, QuitEndsTheLoopAndIsPostedAgainForTheMainLoop) {
    Probe modal;
    ASSERT_TRUE(modal.Make());
    // The exit code 3 travels with WM_QUIT.
    After(50, [] { PostQuitMessage(3); });
    bool closed = false;
    EXPECT_EQ(RunModalLoop(modal.hwnd(), nullptr, {{}, [&](ModalEnd) { closed = true; }}),
              ModalEnd::Quit);
    EXPECT_TRUE(closed);
    MSG message{};
    // The loop consumed WM_QUIT to end, so it must post it again; the code 3 must survive for the
    // outer loop.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

// ---- dialogs -------------------------------------------------------------------------------

constexpr int kLabel = 100, kUnknown = 101, kPlain = 102, kOkButton = 103;

// The catalogue lambda knows ids 7 and 8 and returns an empty string for every other id.
class TextDialog : public Dialog {
  public:
    TextDialog()
        : Dialog([](int id) -> std::wstring {
              if (id == 7) return L"Caption seven";
              if (id == 8) return L"Label eight";
              return {};
          }) {}

    // The caption "#7" and the first label "#8" are placeholders the catalogue knows. "#9" is a
    // placeholder with no text, and "x#8" is not a placeholder at all. All positions are dialog
    // template units.
    INT_PTR Run(HWND owner, std::function<void(ModalEnd)> onClose = {}) {
        DialogTemplate dialog(L"#7", 120, 60);
        dialog.Add(DialogTemplate::kStatic, kLabel, L"#8", SS_LEFT, 5, 5, 100, 8);
        dialog.Add(DialogTemplate::kStatic, kUnknown, L"#9", SS_LEFT, 5, 15, 100, 8);
        dialog.Add(DialogTemplate::kStatic, kPlain, L"x#8", SS_LEFT, 5, 25, 100, 8);
        dialog.Add(DialogTemplate::kButton, kOkButton, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 40,
                   40, 14);
        return RunModal(owner, dialog, std::move(onClose));
    }

    std::vector<std::wstring> textsAtInit;
    bool throwOnCommand = false;

  protected:
    void OnInit() override {
        // Reads caption and label texts at init time, after the placeholders have been replaced.
        textsAtInit = {WindowText(hwnd()), ItemText(kLabel), ItemText(kUnknown), ItemText(kPlain)};
    }
    void OnCommand(int id, int code, HWND control) override {
        if (throwOnCommand) throw std::runtime_error("handler failed");
        // OK closes with its own id as the result. The call then still goes on to the base class's
        // handling.
        if (id == kOkButton) Close(kOkButton);
        Dialog::OnCommand(id, code, control);
    }
};

TEST(KitDialog, PutsInCatalogueTextsByIdAndReturnsTheCloseResult) {
    TextDialog dialog;
    // Posted rather than sent, so the dialog's loop picks it up after the dialog is running.
    After(100, [&] { PostMessageW(dialog.hwnd(), WM_COMMAND, kOkButton, 0); });
    EXPECT_EQ(dialog.Run(nullptr), kOkButton);
    EXPECT_EQ(dialog.textsAtInit,
              (std::vector<std::wstring>{L"Caption seven", L"Label eight", L"#9", L"x#8"}));
    EXPECT_EQ(dialog.hwnd(), nullptr) << "the dialog is destroyed when RunModal returns";
}

TEST(KitDialog, EscapeCancelsAndAFailingHandlerDoesNotEndTheDialog) {
    TextDialog dialog;
    After(100, [&] {
        dialog.throwOnCommand = true;
        // Sent synchronously while throwOnCommand is set. The dialog must still exist afterwards,
        // because the throw stops Close from running.
        SendMessageW(dialog.hwnd(), WM_COMMAND, kOkButton, 0);
        EXPECT_TRUE(IsWindow(dialog.hwnd()));
        dialog.throwOnCommand = false;
        // Escape arrives as a posted key-down, and the dialog treats it as cancel.
        PostMessageW(dialog.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
}

TEST(KitDialog, TheOwnersEndClosesAModalDialogAndRunsTheCloseStep) {
    auto owner = std::make_unique<Probe>();
    ASSERT_TRUE(owner->Make());
    TextDialog dialog;
    After(100, [&] { owner->Destroy(); });
    std::vector<ModalEnd> closes;
    // Destroying the owner ends the dialog with IDCANCEL. The close step reports OwnerGone.
    EXPECT_EQ(dialog.Run(owner->hwnd(), [&](ModalEnd how) { closes.push_back(how); }), IDCANCEL);
    EXPECT_EQ(closes, std::vector<ModalEnd>{ModalEnd::OwnerGone});
}

// ---- topmost hand-off ----------------------------------------------------------------------

bool IsTopmost(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST; }

// TopmostHandOff clears the topmost flag for its scope but remembers the wish. Nested hand-offs
// restore only when the outermost one ends.
TEST(KitTopmost, HandsTheLayerOffForTheScopeAndKeepsTheWish) {
    Probe main;
    ASSERT_TRUE(main.Make());
    SetTopmost(main.hwnd(), true);
    ASSERT_TRUE(IsTopmost(main.hwnd()));
    {
        TopmostHandOff outer(main.hwnd());
        EXPECT_FALSE(IsTopmost(main.hwnd()));
        EXPECT_TRUE(WantsTopmost(main.hwnd()));
        {
            TopmostHandOff inner(main.hwnd());  // a dialog from a dialog
        }
        EXPECT_FALSE(IsTopmost(main.hwnd())) << "the outer dialog is still open";
    }
    EXPECT_TRUE(IsTopmost(main.hwnd()));

    // The wish changed while handed off is what the end restores.
    {
        TopmostHandOff handOff(main.hwnd());
        // Changing the wish during a hand-off changes what its end restores.
        SetTopmost(main.hwnd(), false);
        EXPECT_FALSE(WantsTopmost(main.hwnd()));
    }
    EXPECT_FALSE(IsTopmost(main.hwnd()));
    {
        // With no wish to be topmost, a hand-off has nothing to take away or give back.
        TopmostHandOff nothingToDo(main.hwnd());
        EXPECT_FALSE(WantsTopmost(main.hwnd()));
    }
    EXPECT_FALSE(IsTopmost(main.hwnd()));
}

// ---- DPI and texts -------------------------------------------------------------------------

TEST(KitDpi, ScalesFrom96AndConvertsTwipsAndPoints) {
    struct Case {
        int dpi, design, scaled, twips, twipPixels, fontHeight9pt;
    };
    // Worked numbers at 144 DPI: 10 × 144 / 96 = 15, and 1440 twips (one inch) = 144 px. At 120
    // DPI, 7 × 1.25 = 8.75 rounds to 9, and Unscale(9) = 7.2 rounds back to 7. 720 twips = 60 px,
    // and 9 pt = -9 × 120 / 72 = -15, negative as a character height. DPI 0 behaves like 96.
    for (const Case& c : {Case{96, 10, 10, 1440, 96, -12}, Case{144, 10, 15, 1440, 144, -18},
                          Case{120, 7, 9, 720, 60, -15}, Case{0, 10, 10, 1440, 96, -12}}) {
        const Dpi dpi(c.dpi);
        EXPECT_EQ(dpi.Scale(c.design), c.scaled) << c.dpi;
        EXPECT_EQ(dpi.Unscale(c.scaled), c.design) << c.dpi;
        EXPECT_EQ(dpi.TwipsToPixels(c.twips), c.twipPixels) << c.dpi;
        EXPECT_EQ(dpi.PixelsToTwips(c.twipPixels), c.twips) << c.dpi;
        EXPECT_EQ(dpi.FontHeight(9), c.fontHeight9pt) << c.dpi;
    }
    Probe probe;
    ASSERT_TRUE(probe.Make());
    // On a single monitor, a window's DPI and the DPI for a null window both equal the system DPI.
    EXPECT_EQ(DpiOf(probe.hwnd()), SystemDpi()) << "one monitor: the window's DPI is the system's";
    EXPECT_EQ(DpiOf(nullptr), SystemDpi());
    EXPECT_GT(SystemDpi(), 0);
}

TEST(KitTexts, PlaceholdersAreHashAndOneToSixDigits) {
    // A placeholder is '#' followed by one to six decimal digits, with nothing before or after
    // them.
    EXPECT_EQ(PlaceholderId(L"#171"), 171);
    EXPECT_EQ(PlaceholderId(L"#123456"), 123456);
    for (const wchar_t* text : {L"#", L"171", L"#1234567", L"#12a", L" #1", L"#-1", L""}) {
        EXPECT_EQ(PlaceholderId(text), std::nullopt) << text;
    }
    // The placeholders made from named ids read back as those ids, at the ends of the range.
    EXPECT_STREQ(Placeholder<171>, L"#171");
    EXPECT_STREQ(Placeholder<0>, L"#0");
    EXPECT_STREQ(Placeholder<9>, L"#9");
    EXPECT_STREQ(Placeholder<10>, L"#10");
    EXPECT_STREQ(Placeholder<999999>, L"#999999");
    // A placeholder built from a number parses back to that number.
    EXPECT_EQ(PlaceholderId(Placeholder<123456>), 123456);
}

TEST(KitControls, PlacesControlsIn96DpiPixels) {
    Probe parent;
    ASSERT_TRUE(parent.Make(nullptr, WS_POPUP));
    auto font = CreateMessageFont(Dpi(144));
    // The rectangle 10, 20, 30, 40 is given in 96-DPI pixels. At 144 DPI each value grows by 1.5,
    // to 15, 30, 45, 60.
    HWND button = AddControl(parent.hwnd(), {L"BUTTON", 5, L"Go", WS_VISIBLE, 10, 20, 30, 40},
                             Dpi(144), font.get());
    ASSERT_NE(button, nullptr);
    RECT rect{};
    GetWindowRect(button, &rect);
    // Converts the screen rectangle into the parent's client coordinates, where the scaled
    // position can be compared.
    MapWindowPoints(nullptr, parent.hwnd(), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 15);
    EXPECT_EQ(rect.top, 30);
    EXPECT_EQ(rect.right - rect.left, 45);
    EXPECT_EQ(rect.bottom - rect.top, 60);
    EXPECT_EQ(GetDlgCtrlID(button), 5);
    // AddControl gives the control the font passed in, as WM_GETFONT shows.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), font.get());
}

// The client area of window as the screen shows it.
std::vector<COLORREF> ScreenPixels(HWND window) {
    // Copies the window's client area off the screen DC into a memory bitmap, then reads it one
    // pixel at a time, row by row. This only sees what is actually visible, so the window must be
    // on top and uncovered.
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    const int width = client.right - client.left, height = client.bottom - client.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, client.left, client.top, SRCCOPY);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(GetPixel(memory, x, y));
    // The old bitmap goes back into the memory DC before the bitmap and DC are deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The note's box keeps a DC of its own: it must wrap and paint as the system's edit box does,
// also after it has grown (its painting narrows the DC's clipping to the old size), and leave
// the DC unclipped for those who draw over it.
TEST(KitControls, PrivateDcEditWrapsAndPaintsAsTheSystemEditAfterGrowing) {
    Probe parent;
    ASSERT_TRUE(parent.Make(nullptr, WS_POPUP | WS_VISIBLE));
    // Topmost and 620 by 200, so both boxes sit uncovered on the screen while pixels are read.
    SetWindowPos(parent.hwnd(), HWND_TOPMOST, 0, 0, 620, 200, SWP_SHOWWINDOW);
    auto font = CreateMessageFont(Dpi(96));
    const wchar_t* privateDc = PrivateDcEditClass(GetModuleHandleW(nullptr));
    EXPECT_STRNE(privateDc, L"EDIT");
    const std::wstring text =
        L"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda\r\nmu nu xi omicron";
    const DWORD style = WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL;
    // Both boxes get the same text, style and font. They start 90 wide and are painted, then both
    // grow to 300 and are painted again, so the private-DC box paints after growing.
    HWND system =
        AddControl(parent.hwnd(), {L"EDIT", 1, text, style, 0, 0, 90, 180, 0}, Dpi(96), font.get());
    HWND own = AddControl(parent.hwnd(), {privateDc, 2, text, style, 310, 0, 90, 180, 0}, Dpi(96),
                          font.get());
    ASSERT_TRUE(system && own);
    for (HWND box : {system, own}) UpdateWindow(box);
    vp::test::Pump();
    MoveWindow(system, 0, 0, 300, 180, TRUE);
    MoveWindow(own, 310, 0, 300, 180, TRUE);
    for (HWND box : {system, own}) UpdateWindow(box);
    vp::test::Pump();

    // The text holds a single line break, so more than two lines proves that word wrap happened.
    const LRESULT lines = SendMessageW(system, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 2);
    ASSERT_EQ(SendMessageW(own, EM_GETLINECOUNT, 0, 0), lines);
    // Every line starts at the same character index in both boxes, so they wrap alike.
    for (WPARAM line = 0; line < WPARAM(lines); ++line) {
        EXPECT_EQ(SendMessageW(own, EM_LINEINDEX, line, 0),
                  SendMessageW(system, EM_LINEINDEX, line, 0));
    }
    const std::vector<COLORREF> expected = ScreenPixels(system);
    // Not every pixel matches the first one, so the compared area is not a blank fill.
    EXPECT_NE(std::count(expected.begin(), expected.end(), expected.front()),
              std::ptrdiff_t(expected.size()));  // the text is on the screen
    EXPECT_TRUE(ScreenPixels(own) == expected) << "the grown box paints differently";

    HDC dc = GetDC(own);
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 0 when the DC has no clipping region.
    EXPECT_EQ(GetClipRgn(dc, clip), 0) << "the box's DC is left clipped";
    DeleteObject(clip);
    ReleaseDC(own, dc);
}

}  // namespace
}  // namespace vp::ui
