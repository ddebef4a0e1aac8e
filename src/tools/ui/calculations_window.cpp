/*
 * A tool window with five frames: arithmetic on two operands, text and file checksums and
 * encodings, Unix timestamp conversion, tone playback, and colour conversion. CreateControls lays
 * out the controls, CreateContent attaches key and mouse handlers, and OnCommand routes each click
 * to one handler per action. A file digest runs on digestThread_ and returns its result through a
 * posted kDigestDone message, which OnMessage takes ownership of. Tones run on two timers that
 * StartTone sets and StopTone kills. OnClosing and the destructor end both before the members go
 * away.
 */
#include "tools/ui/calculations_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <uxtheme.h>

#include <algorithm>

#include "platform/file_helpers.h"
#include "platform/win_ansi_codec.h"
#include "texts/text_ids.h"
#include "tools/calculations.h"
#include "tools/colour_codes.h"
#include "tools/encodings.h"
#include "tools/number_text.h"
#include "tools/unix_time.h"

namespace vp::tools {

namespace {

using namespace calc_ids;

// Every control placed by CreateControls lies inside this area: the bottom label ends at y 482,
// within the height of 490.
constexpr int kClientWidth = 600, kClientHeight = 490;
// The refill timer queues one more buffer every 25 ms while a tone plays. The stop timer ends the
// tone after kToneMilliseconds.
constexpr UINT_PTR kRefillTimer = 1, kStopTimer = 2;  // Timer1 is the stop timer
constexpr UINT kDigestDone = WM_APP + 17;             // wParam: upper case; lParam: owned result

int Selected(HWND combo) {
    LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    // With no selection, CB_ERR reads as index 0, the first entry.
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

bool Checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::wstring FormatDate(const CivilTime& time) {
    // Zero-initialized fields (the weekday and the milliseconds) are not read by the short-date
    // and time formats.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(time.year);
    st.wMonth = static_cast<WORD>(time.month);
    st.wDay = static_cast<WORD>(time.day);
    st.wHour = static_cast<WORD>(time.hour);
    st.wMinute = static_cast<WORD>(time.minute);
    st.wSecond = static_cast<WORD>(time.second);
    // The buffers start zeroed, so if formatting fails the result is an empty text rather than
    // garbage.
    wchar_t date[128] = {}, clock[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128, nullptr);
    std::wstring text = date;
    // Midnight prints as the date alone.
    if (time.hour || time.minute || time.second) {
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, clock, 128);
        text += L" ";
        text += clock;
    }
    return text;
}

std::wstring LocaleText(LCTYPE type) {
    wchar_t text[128] = {};
    // The result is empty when the call fails, because the buffer starts zeroed.
    GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, text, 128);
    return text;
}

std::optional<CivilTime> ParseLocalDate(const std::wstring& text) {
    // The field order comes from the user's short-date pattern. The AM and PM designators are
    // passed along so that 12-hour texts parse too.
    return ParseDateTime(text, DateOrderOf(LocaleText(LOCALE_SSHORTDATE)), LocaleText(LOCALE_S1159),
                         LocaleText(LOCALE_S2359));
}

ZoneRules SystemRules() {
    // Adapts the per-year system zone lookup to the callable form that FromLocal and FromTimestamp
    // take.
    return [](int year) { return win::SystemZoneRule(year); };
}

UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* choose = reinterpret_cast<CHOOSECOLORW*>(lParam);
        // lCustData holds the title pointer that ChooseColour set. Returning 0 lets the dialog's
        // own handling of every message go on.
        SetWindowTextW(dialog, reinterpret_cast<const wchar_t*>(choose->lCustData));
    }
    return 0;
}

}  // namespace

CalculationsWindow::CalculationsWindow(const ToolContext& context)
    : ToolWindow(context, {kClassName, kTextCalculations, kClientWidth, kClientHeight, kText1}),
      fileDrop_([this](const std::wstring& text, bool) { TakeDrop(text); }) {}

CalculationsWindow::~CalculationsWindow() {
    Destroy();  // while the object is whole, so OnClosing runs
    // DigestOfFile was handed a pointer to this flag, so raising it before the join lets a running
    // file digest stop early.
    cancelDigest_ = true;
    // The worker uses digests_ and cancelDigest_ through this, so it must be joined before the
    // members are destroyed.
    if (digestThread_.joinable()) digestThread_.join();
}

void CalculationsWindow::CreateControls() {
    HWND window = hwnd();
    const ui::Dpi dpi = ui::Dpi::Of(window);
    font_ = ui::CreateMessageFont(dpi);
    boldFont_ = ui::CreatePointFont(L"Arial", 8, dpi, FW_BOLD);
    const TextCatalogue& texts = context_.texts;
    // Every control is created visible and with the message font; the helpers below only fix
    // class, style and default sizes.
    auto add = [&](const wchar_t* cls, int id, const std::wstring& text, DWORD style, int x, int y,
                   int w, int h, DWORD ex = 0) {
        return ui::AddControl(window, {cls, id, text, style | WS_VISIBLE, x, y, w, h, ex}, dpi,
                              font_.get());
    };
    // A frame paints only its edge and caption: it lets the window paint its inside, which
    // the window's clipping of its children would otherwise leave unpainted.
    auto group = [&](int id, int textId, int x, int y, int w, int h) {
        add(L"BUTTON", id, texts.GetText(textId), BS_GROUPBOX, x, y, w, h, WS_EX_TRANSPARENT);
    };
    auto label = [&](int id, const std::wstring& text, int x, int y, int w, int h = 16) {
        return add(L"STATIC", id, text, SS_LEFT, x, y, w, h);
    };
    auto edit = [&](int id, const std::wstring& text, int x, int y, int w, DWORD style = 0) {
        return add(L"EDIT", id, text, ES_AUTOHSCROLL | WS_TABSTOP | style, x, y, w, 23,
                   WS_EX_CLIENTEDGE);
    };
    auto button = [&](int id, const std::wstring& text, int x, int y, int w, int h = 24) {
        return add(L"BUTTON", id, text, BS_PUSHBUTTON | WS_TABSTOP, x, y, w, h);
    };
    // A drop-down list: the user can only pick an entry and cannot type one.
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;

    label(kIntro, texts.GetText(kTextInThisWindowYouCan), 10, 6, 580, 30);

    // Frame1: two numbers.
    group(kFrame1, 280, 10, 40, 285, 120);
    // For combo boxes the height includes the dropped-down list, which is why it is 200 rather
    // than an edit height.
    HWND operations = add(WC_COMBOBOXW, kCombo1, L"", list, 20, 62, 70, 200);
    for (const std::wstring& name : OperationNames(texts))
        SendMessageW(operations, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Selecting entry 0 means Compute always has an operation to read.
    SendMessageW(operations, CB_SETCURSEL, 0, 0);
    edit(kText1, L"1", 98, 62, 85);
    edit(kText2, L"1", 192, 62, 90);
    button(kLabel1, texts.GetText(kTextCompute), 20, 94, 100);
    label(kLabel16, texts.GetText(kTextOutput), 20, 128, 55);
    edit(kTxtCalcres, L"", 78, 125, 172, ES_READONLY);
    button(kFZ1, L"?", 256, 125, 28, 23);

    // Frame2: checksums and encodings.
    group(kFrame2, 279, 305, 40, 285, 275);
    // The first radio button starts a group and WS_GROUP on kText3 closes it, so the two options
    // form one group.
    add(L"BUTTON", kOptHash0, texts.GetText(kTextText), BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP,
        315, 60, 90, 18);
    add(L"BUTTON", kOptHash1, texts.GetText(kTextFileCalculations), BS_AUTORADIOBUTTON, 410, 60, 90,
        18);
    // Text is the initial source.
    CheckRadioButton(window, kOptHash0, kOptHash1, kOptHash0);
    add(L"EDIT", kText3, texts.GetText(kTextText) + L"\r\n",
        ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 315, 82,
        265, 62, WS_EX_CLIENTEDGE);
    edit(kTxtHashFile, L"", 315, 150, 228);
    // Files and text dropped onto the box; without OLE on this thread, files through the shell.
    if (!fileDrop_.Register(Control(kTxtHashFile))) DragAcceptFiles(Control(kTxtHashFile), TRUE);
    button(kCmdHashfile, L"...", 548, 150, 32, 23);
    HWND functions = add(WC_COMBOBOXW, kCombHash, L"", list, 315, 181, 150, 300);
    for (int f = 0; f < kHashFunctionCount; ++f)
        SendMessageW(functions, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(HashFunctionName(f)));
    // ROT13 is the initial function.
    SendMessageW(functions, CB_SETCURSEL, kRot13, 0);
    button(kCommand9, texts.GetText(kTextGo), 472, 180, 70);
    button(kFZ2, L"?", 548, 180, 32);
    label(kLabel3, texts.GetText(kTextOutput), 315, 212, 100);
    add(L"EDIT", kText4, L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL | WS_TABSTOP,
        315, 230, 265, 76, WS_EX_CLIENTEDGE);

    // Frame3: Unix timestamps.
    group(kFrame3, 276, 10, 165, 285, 150);
    label(kLabel5, texts.GetText(kTextDateAndTimeLocalTimezone), 20, 183, 265);
    edit(kText6, L"", 20, 200, 170);
    label(kLblLoct, L"", 195, 204, 95);
    label(kLabel6, texts.GetText(kTextDateAndTimeUTCGMT), 20, 228, 265);
    edit(kText7, L"", 20, 245, 170, ES_READONLY);
    label(kLabel4, L"Timestamp:", 20, 276, 72);
    edit(kText5, L"", 95, 272, 95);
    // The arrows are drawn (OnDrawItem), so they need no symbol font; the texts name them for
    // screen readers.
    add(L"BUTTON", kCommand3, L"\u2193", BS_OWNERDRAW | WS_TABSTOP, 195, 272, 28, 23);
    add(L"BUTTON", kCommand4, L"\u2191", BS_OWNERDRAW | WS_TABSTOP, 226, 272, 28, 23);
    button(kHlif, L"?", 258, 272, 28, 23);

    // Frame4: tones.
    group(kFrame4, 291, 10, 320, 390, 140);
    label(kLabel8, texts.GetText(kTextDTMFSignals), 20, 338, 110);
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            // The id is kCommand1 + rc, so OnCommand recovers rc by subtraction. Key 32 sits at x
            // 47, y 402 and reads '8'.
            const int rc = r * 10 + c;
            button(kCommand1 + rc, std::wstring(1, DtmfLabel(rc)), 20 + (c - 1) * 27,
                   354 + (r - 1) * 24, 25, 22);
        }
    }
    label(kLabel9, texts.GetText(kTextMusicNotes), 140, 338, 250);
    const std::vector<std::wstring> notes =
        NoteNames(context_.texts.germanMode() ? lang::kGerman : context_.texts.offset());
    for (int n = 1; n <= 8; ++n)
        button(kCommand2 + n, notes[n - 1], 140 + (n - 1) * 31, 354, 29, 24);
    label(kLabel10, texts.GetText(kTextOwnFrequency), 140, 386, 250);
    label(kLabel12, L"1:", 140, 407, 14);
    // With the defaults 500 and 0, Play sounds 500 Hz alone, since OwnFrequencies copies the first
    // frequency into an empty second.
    edit(kText80, L"500", 155, 403, 62);
    label(kLabel11, L"2:", 223, 407, 14);
    edit(kText81, L"0", 238, 403, 62);
    button(kCommand6, texts.GetText(kTextPlay), 306, 402, 62);
    button(kCommand5, L"?", 371, 402, 24);
    add(L"BUTTON", kCheck1, texts.GetText(kTextSawtooth), BS_AUTOCHECKBOX | WS_TABSTOP, 140, 434,
        200, 18);

    // Frame5: colours.
    group(kFrame5, 307, 405, 320, 185, 140);
    // This default is turned into the number box and the preview by HtmlToNumber at the end of
    // CreateContent.
    edit(kTxtFarbHT, L"#FFFFFF", 415, 340, 95);
    button(kCmdFrabOK1, L"OK", 514, 340, 34, 23);
    button(kFZ3, L"?", 552, 340, 28, 23);
    label(kLabel14, L"RGB HEX", 415, 366, 95);
    edit(kTxtFarbHE, L"0", 415, 382, 95);
    button(kCmdFrabOK0, L"OK", 514, 382, 34, 23);
    // The preview has no colour of its own; OnControlColour paints its background from preview_.
    add(L"STATIC", kLblFarbPrev, L"", SS_CENTER | SS_CENTERIMAGE, 415, 412, 68, 40);
    button(kCmdFarbBrws, texts.GetText(kTextChooseColor), 488, 411, 92, 22);
    // A static control with SS_NOTIFY so it receives mouse input. traceMouse_ turns a press and
    // drag on it into colour tracing, and its border is hidden while tracing.
    add(L"STATIC", kCmdFarbSuch, texts.GetText(kTextTraceColor),
        SS_CENTER | SS_CENTERIMAGE | SS_NOTIFY | WS_BORDER, 488, 436, 92, 18);

    // The bold font replaces the message font that add gave the label.
    ui::SetFont(label(kLabel7, texts.GetText(kTextAllInformationIsSuppliedWithout), 10, 466, 580),
                boldFont_.get());
    // The option buttons draw inside their frame without visual styles.
    SetWindowTheme(Control(kOptHash0), L"", L"");
    SetWindowTheme(Control(kOptHash1), L"", L"");
}

bool CalculationsWindow::CreateContent() {
    // The controls must exist before the handlers below attach to them by id.
    CreateControls();

    auto filter = [this](HWND edit, UINT message, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_CHAR) return std::nullopt;
        DWORD caret = 0;
        // Only the selection start is asked for, so the caret position is where a typed character
        // would go.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
        if (OperandAcceptsChar(static_cast<wchar_t>(w), static_cast<int>(caret)))
            return std::nullopt;
        // Returning 0 swallows the rejected character, so the edit never sees it; nullopt passes
        // accepted ones on.
        MessageBeep(MB_OK);
        return 0;
    };
    // Both operand boxes share the same filter.
    operand1Keys_.Attach(Control(kText1), filter);
    operand2Keys_.Attach(Control(kText2), filter);
    textKeys_.Attach(Control(kText3), [this](HWND, UINT message, WPARAM, LPARAM) {
        // Typing into the text box switches the source back to Text. The character is still passed
        // on.
        if (message == WM_CHAR) SelectSource(false);
        return std::optional<LRESULT>();
    });
    fileKeys_.Attach(Control(kTxtHashFile),
                     [this](HWND, UINT message, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
                         // WM_DROPFILES arrives only when the OLE drop target could not be
                         // registered and the shell path was used. The HDROP is released only
                         // after its paths are copied, and only the first path is taken.
                         if (message == WM_DROPFILES) {
                             auto paths = DroppedFilePaths(reinterpret_cast<HDROP>(w));
                             DragFinish(reinterpret_cast<HDROP>(w));
                             if (paths.empty())
                                 MessageBeep(MB_OK);
                             else
                                 TakeDrop(paths.front());
                             return 0;
                         }
                         if (message == WM_CHAR) {
                             // Enter runs the function and is swallowed; any other character
                             // selects the file source and then goes on to the edit.
                             if (w == L'\r') {
                                 RunFunction();
                                 return 0;
                             }
                             SelectSource(true);
                         }
                         (void)l;
                         return std::nullopt;
                     });
    traceMouse_.Attach(Control(kCmdFarbSuch), [this](HWND label, UINT message, WPARAM, LPARAM) {
        return OnTraceMouse(label, message);
    });

    // Fills the number box and the preview from the default "#FFFFFF".
    HtmlToNumber();
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // The current local time pre-fills the date box so that the down arrow works at once.
    ui::SetText(Control(kText6),
                FormatDate({now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}));
    return true;
}

void CalculationsWindow::OnClosing() {
    fileDrop_.Revoke();
    // The tone is stopped while the window still has its handle, so its timers can be killed.
    StopTone();
    cancelDigest_ = true;
    if (digestThread_.joinable()) digestThread_.join();
    // Capture is released while traceMouse_ is still attached, so the WM_CAPTURECHANGED it causes
    // reaches OnTraceMouse and restores the border and cursor.
    if (tracing_) ReleaseCapture();
    operand1Keys_.Detach();
    operand2Keys_.Detach();
    textKeys_.Detach();
    fileKeys_.Detach();
    traceMouse_.Detach();
}

bool CalculationsWindow::OnCommand(int id, int code, HWND) {
    const TextCatalogue& texts = context_.texts;
    // The whole range kCommand1 + 1 to + 44 counts as handled, but only ids that decode to a row
    // and a column in 1..4 sound a tone.
    if (id > kCommand1 && id <= kCommand1 + 44 && code == BN_CLICKED) {
        if (auto pair = DtmfFrequencies(id - kCommand1)) StartTone(pair->first, pair->second);
        return true;
    }
    if (id > kCommand2 && id <= kCommand2 + 8 && code == BN_CLICKED) {
        // The note is set before the playing tone is checked: it mixes into a tone still on.
        const double frequency = NoteFrequency(id - kCommand2);
        // StartTone returns at once while a tone is on; otherwise both frequencies are the note,
        // so the two waves sound as one.
        synth_.SetFirst(frequency);
        StartTone(frequency, frequency);
        return true;
    }
    // kOptHash1 passes with any notification code so that its case below can consume non-click
    // codes too.
    if (code != BN_CLICKED && id != kOptHash1) return false;
    switch (id) {
        case kLabel1:
            Compute();
            return true;
        case kCommand9:
            RunFunction();
            return true;
        case kOptHash1:
            if (code == BN_CLICKED) SelectSource(true);
            return true;
        case kCmdHashfile:
            BrowseFile();
            return true;
        case kCommand3:
            DateToTimestamp();
            return true;
        case kCommand4:
            TimestampToDate();
            return true;
        case kCommand6:
            PlayOwnFrequency();
            return true;
        case kCmdFrabOK1:
            HtmlToNumber();
            return true;
        case kCmdFrabOK0:
            NumberToHtml();
            return true;
        case kCmdFarbBrws:
            ChooseColour();
            return true;
        case kFZ1:
            ShowToolMessage(hwnd(), texts.GetText(kTextHereItIsPossibleTo), MB_ICONINFORMATION);
            return true;
        case kFZ2:
            ShowToolMessage(hwnd(), texts.GetText(kTextHereItIsPossibleToCreate),
                            MB_ICONINFORMATION);
            return true;
        case kHlif:
            ShowToolMessage(hwnd(), texts.GetText(kTextHereYouCanConvertA), MB_ICONINFORMATION);
            return true;
        case kCommand5:
            ShowToolMessage(hwnd(), texts.GetText(kTextGeneratesFrequenciesOutOfThe),
                            MB_ICONINFORMATION);
            return true;
        case kFZ3:
            ShowToolMessage(hwnd(), texts.GetText(kTextHereYouCanConvertColors),
                            MB_ICONINFORMATION);
            return true;
        // Escape, or any other IDCANCEL, closes the window.
        case IDCANCEL:
            Destroy();
            return true;
        default:
            return false;
    }
}

// ---- Frame1 ----------------------------------------------------------------------------------

void CalculationsWindow::Compute() {
    // The operation index, both raw operand texts and the decimal separator go to Calculate; a
    // failure shows the catalogue's failure text in the result box.
    auto result = Calculate(Selected(Control(kCombo1)), ui::WindowText(Control(kText1)),
                            ui::WindowText(Control(kText2)), context_.decimalSeparator);
    ui::SetText(Control(kTxtCalcres), result ? *result : CalcFailureText(context_.texts));
}

// ---- Frame2 ----------------------------------------------------------------------------------

void CalculationsWindow::SelectSource(bool file) {
    CheckRadioButton(hwnd(), kOptHash0, kOptHash1, file ? kOptHash1 : kOptHash0);
    // Switching to the file source with a text-only function moves the selection to MD2, which can
    // digest files.
    if (file && !HashesFiles(Selected(Control(kCombHash))))
        SendMessageW(Control(kCombHash), CB_SETCURSEL, kMd2, 0);
}

void CalculationsWindow::TakeDrop(const std::wstring& text) {
    // A dropped file names itself; dropped text is taken as a name too (a path dragged from an
    // editor, say). Either way the box now holds a file to digest, with MD5 as the function.
    ui::SetText(Control(kTxtHashFile), text);
    SelectSource(true);
    SendMessageW(Control(kCombHash), CB_SETCURSEL, kMd5, 0);
}

void CalculationsWindow::RunFunction() {
    const int function = Selected(Control(kCombHash));
    // The file is digested only when the File option is on and the function works on files or is
    // kLen.
    const bool fromFile =
        Checked(Control(kOptHash1)) && (HashesFiles(function) || function == kLen);
    const std::wstring text = ui::WindowText(Control(kText3));
    HWND output = Control(kText4);
    const TextCatalogue& texts = context_.texts;
    std::wstring path;
    // The path is resolved whenever File is checked, even for text-only functions, so an
    // unresolvable name stops here with a message.
    if (Checked(Control(kOptHash1))) {
        path = win::ResolveChecksumFile(ui::WindowText(Control(kTxtHashFile)));
        if (path.empty()) {
            MessageBoxW(
                hwnd(),
                texts.GetText(kTextErrorFileNotFound, L"Fehler: Datei nicht gefunden").c_str(),
                L"Vellumpad", MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL);
            return;
        }
    }
    // A text-only function run with File checked switches the option back to Text before working
    // on the text box.
    if (!fromFile && Checked(Control(kOptHash1)) && !HashesFiles(function) && function != kLen)
        SelectSource(false);
    win::WinAnsiCodec codec;
    win::SystemCaseMapper cases;
    // A failed digest shows the error text followed by the function's name instead of hex.
    auto digestText = [&](DigestAlgorithm algorithm, std::string_view bytes, bool upper) {
        auto digest = digests_.Of(algorithm, bytes);
        ui::SetText(output,
                    digest ? HexText(*digest, upper)
                           : texts.GetText(kTextError, L"Fehler") + HashFunctionName(function));
    };
    // Indexed by function − kMd2, so kMd2, kMd4, kMd5 and kSha1 must stay consecutive and in this
    // order.
    static constexpr DigestAlgorithm kAlgorithms[] = {DigestAlgorithm::kMd2, DigestAlgorithm::kMd4,
                                                      DigestAlgorithm::kMd5,
                                                      DigestAlgorithm::kSha1};
    switch (function) {
        case kRot13:
            ui::SetText(output, Rot13(text, codec));
            break;
        case kMd2:
        case kMd4:
        case kMd5:
        case kSha1: {
            const DigestAlgorithm algorithm = kAlgorithms[function - kMd2];
            // MD2 and MD4 print upper-case hex; MD5 and SHA-1 print lower case.
            const bool upper = function == kMd2 || function == kMd4;
            if (!fromFile) {
                digestText(algorithm, codec.Encode(text), upper);
                break;
            }
            // A file may be large: it is read beside the window, which stays responsive.
            if (digestThread_.joinable()) break;  // one at a time
            // Resets the flag that a cancel may have left raised.
            cancelDigest_ = false;
            // Go stays disabled until FinishFileDigest, so a second click cannot start a second
            // digest.
            EnableWindow(Control(kCommand9), FALSE);
            ui::SetText(output, L"...");
            HWND window = hwnd();
            // The lambda takes the window handle and copies of path and upper, so it never calls
            // back into the window from the worker.
            digestThread_ = std::thread([this, window, algorithm, path, upper] {
                auto digest = win::DigestOfFile(digests_, algorithm, path, &cancelDigest_);
                // The result is put on the heap and its ownership passes with the message. If the
                // post fails, the worker deletes it itself.
                auto* result = new std::optional<std::vector<uint8_t>>(std::move(digest));
                if (!PostMessageW(window, kDigestDone, upper, reinterpret_cast<LPARAM>(result)))
                    delete result;
            });
            break;
        }
        case kSha256:
            // SHA-256 takes the text through LowBytes rather than the codec used by the other
            // digests.
            digestText(DigestAlgorithm::kSha256, LowBytes(text), false);
            break;
        case kBase64Encode:
            ui::SetText(output, Base64Encode(codec.Encode(text)));
            break;
        case kBase64Decode:
            ui::SetText(output, codec.Decode(Base64Decode(text)));
            break;
        case kUrlEncode:
            ui::SetText(output, UrlEncode(text, codec));
            break;
        case kUrlDecode:
            ui::SetText(output, UrlDecode(text, codec));
            break;
        case kUpperCase:
            ui::SetText(output, cases.Upper(text));
            break;
        case kLowerCase:
            ui::SetText(output, cases.Lower(text));
            break;
        case kTitleCase:
            ui::SetText(output, TitleCase(text, cases));
            break;
        case kLen:
            if (fromFile)
                ui::SetText(output, std::to_wstring(win::FileLength(path).value_or(0)));
            else
                ui::SetText(output, std::to_wstring(text.size()));
            break;
        default:
            break;
    }
}

void CalculationsWindow::FinishFileDigest(bool upper, std::optional<std::vector<uint8_t>> digest) {
    // Joining the finished worker makes digestThread_ unjoinable again, which RunFunction requires
    // before starting the next file.
    if (digestThread_.joinable()) digestThread_.join();
    EnableWindow(Control(kCommand9), TRUE);
    // An empty result, whether from cancellation or a read failure, shows the file-not-found text.
    ui::SetText(Control(kText4), digest ? HexText(*digest, upper)
                                        : context_.texts.GetText(kTextErrorFileNotFound,
                                                                 L"Fehler: Datei nicht gefunden"));
}

void CalculationsWindow::BrowseFile() {
    const TextCatalogue& texts = context_.texts;
    std::wstring filter = texts.GetText(kTextAllFiles) + L" (*.*)";
    // The filter needs pairs of strings ending in a double NUL: the second L'\0' plus c_str's
    // terminator close the list.
    filter += L'\0';
    filter += L"*.*";
    filter += L'\0';
    const std::wstring title = texts.GetText(kTextVellumpadSelectFile);
    wchar_t file[MAX_PATH * 4] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = hwnd();
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(std::size(file));
    dialog.lpstrTitle = title.c_str();
    dialog.Flags =
        OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_EXPLORER;
    if (!GetOpenFileNameW(&dialog)) {
        const DWORD error = CommDlgExtendedError();
        // An extended error of 0 means the user cancelled, which empties the file box; any other
        // code is shown with the error text.
        if (error == 0) {
            ui::SetText(Control(kTxtHashFile), L"");
        } else {
            ShowToolMessage(hwnd(), texts.GetText(kTextError, L"Commondialog Fehler: ") +
                                        std::to_wstring(error));
        }
        return;
    }
    ui::SetText(Control(kTxtHashFile), file);
    // A picked file also switches the source to File, moving a text-only function to MD2.
    SelectSource(true);
}

// ---- Frame3 ----------------------------------------------------------------------------------

void CalculationsWindow::DateToTimestamp() {
    auto local = ParseLocalDate(ui::WindowText(Control(kText6)));
    // Either a parse failure or a local time that FromLocal cannot map ends in the invalid-date
    // message.
    auto zoned = local ? FromLocal(*local, SystemRules()) : std::nullopt;
    if (!zoned) {
        ShowToolMessage(hwnd(), context_.texts.GetText(kTextInvalidDate));
        return;
    }
    ui::SetText(Control(kText7), FormatDate(zoned->utc));
    ui::SetText(Control(kText5), std::to_wstring(zoned->timestamp));
    // The label beside the local box names the zone in effect at that date.
    ui::SetText(Control(kLblLoct), zoned->zoneName + L":");
}

void CalculationsWindow::TimestampToDate() {
    auto seconds = ParseTimestamp(ui::WindowText(Control(kText5)));
    // A text that is not a timestamp, or one FromTimestamp rejects, shows the invalid-number
    // message and leaves all boxes as they were.
    auto zoned = seconds ? FromTimestamp(*seconds, SystemRules()) : std::nullopt;
    if (!zoned) {
        ShowToolMessage(hwnd(), context_.texts.GetText(kTextInvalidNumber));
        return;
    }
    ui::SetText(Control(kText7), FormatDate(zoned->utc));
    ui::SetText(Control(kText6), FormatDate(zoned->local));
    ui::SetText(Control(kLblLoct), zoned->zoneName + L":");
}

// ---- Frame4 ----------------------------------------------------------------------------------

void CalculationsWindow::StartTone(double first, double second) {
    // refillTimer_ is nonzero exactly while a tone plays, so a second start is ignored.
    if (refillTimer_) return;  // a tone is playing
    std::wstring error;
    if (!player_.Open(&error)) {
        ShowToolMessage(hwnd(), L"Cannot open device " + error);
        return;
    }
    synth_.SetFrequencies(first, second);
    const bool sawtooth = Checked(Control(kCheck1));
    // kToneBufferCount / 2 + 1 = 3 buffers are queued before the first refill, about 3 × 171 ms of
    // sound.
    for (int i = 0; i < kToneBufferCount / 2 + 1; ++i) player_.QueueNext(synth_, sawtooth);
    // SetTimer returns the nonzero id, which doubles as the playing flag.
    refillTimer_ = SetTimer(hwnd(), kRefillTimer, 25, nullptr);
    SetTimer(hwnd(), kStopTimer, kToneMilliseconds, nullptr);
}

void CalculationsWindow::StopTone() {
    // The timers are killed only while the window still has a handle. The flag is cleared and the
    // player closed either way, so the next StartTone can open it again.
    if (hwnd()) {
        KillTimer(hwnd(), kRefillTimer);
        KillTimer(hwnd(), kStopTimer);
    }
    refillTimer_ = 0;
    player_.Close();
}

bool CalculationsWindow::OnTimer(UINT_PTR id) {
    if (id == kRefillTimer) {
        player_.QueueNext(synth_, Checked(Control(kCheck1)));
        return true;
    }
    if (id == kStopTimer) {
        StopTone();
        return true;
    }
    return false;
}

void CalculationsWindow::PlayOwnFrequency() {
    // While a tone plays, Play does nothing and leaves the boxes as typed.
    if (refillTimer_) return;
    std::wstring first = ui::WindowText(Control(kText80));
    std::wstring second = ui::WindowText(Control(kText81));
    const OwnTone tone =
        OwnFrequencies(first, second, context_.decimalSeparator, context_.ntFamily);
    // Writing both boxes back shows the "0" that OwnFrequencies put into an empty box.
    ui::SetText(Control(kText80), first);
    ui::SetText(Control(kText81), second);
    switch (tone.kind) {
        case OwnTone::kInvalid:
            ShowToolMessage(hwnd(), L"Falsche Frequenz");
            break;
        case OwnTone::kBeep: {
            // The system beep waits until it ends: it sounds beside the window.
            const auto frequency = static_cast<DWORD>(tone.first < 32767 ? tone.first : 32767);
            // The detached thread owns nothing of the window; it only holds a copy of the
            // frequency.
            std::thread([frequency] { Beep(frequency, 400); }).detach();
            break;
        }
        case OwnTone::kWave:
            StartTone(tone.first, tone.second);
            break;
    }
}

// ---- Frame5 ----------------------------------------------------------------------------------

void CalculationsWindow::HtmlToNumber() {
    auto number = HtmlToColourNumber(ui::WindowText(Control(kTxtFarbHT)));
    // On a parse failure the number box keeps its old text and the preview shows the invalid
    // state.
    if (number) ui::SetText(Control(kTxtFarbHE), *number);
    UpdatePreview(!number);
}

void CalculationsWindow::NumberToHtml() {
    auto html = ColourNumberToHtml(ui::WindowText(Control(kTxtFarbHE)), [](int index) {
        // Lets ColourNumberToHtml resolve numbers that name a system colour through the live
        // system palette.
        return static_cast<uint32_t>(GetSysColor(index));
    });
    if (html) ui::SetText(Control(kTxtFarbHT), *html);
    UpdatePreview(!html);
}

void CalculationsWindow::UpdatePreview(bool failed) {
    auto value = failed ? std::nullopt : ColourNumberValue(ui::WindowText(Control(kTxtFarbHE)));
    HWND label = Control(kLblFarbPrev);
    if (!value) {
        preview_.Set(RGB(0, 0, 0));
        ui::SetText(label, context_.texts.germanMode() ? L"Ung\u00FCltig" : L"Invalid");
    } else {
        // A value at or above kSystemColourBase names a system colour, with value −
        // kSystemColourBase as its index; smaller values are used directly as the colour.
        COLORREF colour = *value >= kSystemColourBase
                              ? GetSysColor(static_cast<int>(*value - kSystemColourBase))
                              : static_cast<COLORREF>(*value);
        preview_.Set(colour);
        ui::SetText(label, L"");
    }
    // The erase makes the label repaint, which asks OnControlColour for the new background.
    InvalidateRect(label, nullptr, TRUE);
}

void CalculationsWindow::ChooseColour() {
    // A static array, so the custom colours persist across dialogs for as long as the process
    // runs.
    static COLORREF custom[16] = {};
    const std::wstring title = context_.texts.GetText(kTextVellumpadChooseColor);
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof choose;
    choose.hwndOwner = hwnd();
    // Together with CC_RGBINIT, this makes the dialog open on the colour currently previewed.
    choose.rgbResult = preview_.colour();
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
    choose.lpfnHook = ColourDialogHook;
    // title outlives ChooseColorW, which returns only after the hook has read it in WM_INITDIALOG.
    choose.lCustData = reinterpret_cast<LPARAM>(title.c_str());
    if (!ChooseColorW(&choose)) return;
    ui::SetText(Control(kTxtFarbHE), ColourNumberText(choose.rgbResult));
    NumberToHtml();
}

void CalculationsWindow::TakePixel() {
    POINT cursor{};
    GetCursorPos(&cursor);
    // Reads from the screen DC, so any pixel under the cursor counts, inside this window or not.
    const COLORREF pixel = GetPixel(win::WindowDC(nullptr).get(), cursor.x, cursor.y);
    // CLR_INVALID leaves both boxes and the preview unchanged.
    if (pixel == CLR_INVALID) return;
    ui::SetText(Control(kTxtFarbHE), ColourNumberText(pixel));
    NumberToHtml();
}

std::optional<LRESULT> CalculationsWindow::OnTraceMouse(HWND label, UINT message) {
    // Changing the style alone does not redraw the frame; SWP_FRAMECHANGED makes the border appear
    // or vanish at once.
    auto border = [label](bool on) {
        LONG_PTR style = GetWindowLongPtrW(label, GWL_STYLE);
        SetWindowLongPtrW(label, GWL_STYLE, on ? style | WS_BORDER : style & ~WS_BORDER);
        SetWindowPos(label, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    };
    switch (message) {
        case WM_LBUTTONDOWN:
            tracing_ = true;
            // Capture keeps mouse moves coming to the label while the cursor is anywhere on
            // screen, so each move samples the pixel under it.
            SetCapture(label);
            border(false);
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            return 0;
        case WM_MOUSEMOVE:
            if (!tracing_) return std::nullopt;
            SetCursor(LoadCursorW(nullptr, IDC_CROSS));
            TakePixel();
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (!tracing_) return std::nullopt;
            tracing_ = false;
            // On WM_CAPTURECHANGED the capture is already gone, so it is released only on button
            // up.
            if (message == WM_LBUTTONUP) ReleaseCapture();
            border(true);
            SetCursor(LoadCursorW(nullptr, IDC_ARROW));
            // A final sample takes the pixel where tracing ended.
            TakePixel();
            return 0;
        default:
            return std::nullopt;
    }
}

std::optional<LRESULT> CalculationsWindow::OnControlColour(UINT message, HDC dc, HWND control) {
    if (message == WM_CTLCOLORSTATIC && control == Control(kLblFarbPrev))
        return ui::ControlColours(dc, preview_, RGB(255, 255, 255));
    return std::nullopt;
}

void CalculationsWindow::DrawArrowButton(const DRAWITEMSTRUCT& item) {
    const bool down = item.CtlID == kCommand3;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    RECT face = item.rcItem;
    DrawFrameControl(item.hDC, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));
    // An arrow of a shaft and a head, scaled with the button.
    const int width = item.rcItem.right - item.rcItem.left;
    const int height = item.rcItem.bottom - item.rcItem.top;
    // Pressing shifts the arrow by one pixel down and right to match the pushed face.
    const int cx = item.rcItem.left + width / 2 + (pushed ? 1 : 0);
    const int cy = item.rcItem.top + height / 2 + (pushed ? 1 : 0);
    // For a 23-pixel button: half = max(3, 6) = 6, head = max(3, 4) = 4 and shaft = max(1, 1) = 1.
    // A down arrow's tip sits at cy + 6, its head base at cy + 2 and its shaft end at cy − 6.
    const int half = std::max(3, height * 3 / 10);  // half the arrow's length
    const int head = std::max(3, half * 4 / 5);     // half the head's width
    const int shaft = std::max(1, head / 3);        // half the shaft's width
    // Flipping the sign of tip mirrors the same seven points for the up arrow.
    const int tip = down ? 1 : -1;
    const POINT arrow[] = {
        {cx, cy + tip * half},
        {cx + head, cy + tip * (half - head)},
        {cx + shaft, cy + tip * (half - head)},
        {cx + shaft, cy - tip * half},
        {cx - shaft, cy - tip * half},
        {cx - shaft, cy + tip * (half - head)},
        {cx - head, cy + tip * (half - head)},
    };
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    win::SelectedObject brush(item.hDC, ink);
    // The null pen leaves no outline, so the brush alone fills the arrow in text or grey.
    win::SelectedObject pen(item.hDC, GetStockObject(NULL_PEN));
    Polygon(item.hDC, arrow, static_cast<int>(std::size(arrow)));
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

std::optional<LRESULT> CalculationsWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Owner-draw items other than the two arrows go back to default handling.
        if (item.CtlType != ODT_BUTTON || (item.CtlID != kCommand3 && item.CtlID != kCommand4))
            return std::nullopt;
        DrawArrowButton(item);
        return TRUE;
    }
    if (message == kDigestDone) {
        // The unique_ptr takes over the worker's heap allocation and frees it after the digest is
        // moved out.
        std::unique_ptr<std::optional<std::vector<uint8_t>>> result(
            reinterpret_cast<std::optional<std::vector<uint8_t>>*>(lParam));
        FinishFileDigest(wParam != 0, std::move(*result));
        return 0;
    }
    return std::nullopt;
}

bool CalculationsWindow::OnControlKey(MSG& message) {
    // Enter in the file box runs the function (its own key handler sees it as WM_CHAR).
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN ||
        message.hwnd != Control(kTxtHashFile))
        return false;
    // Handling Enter at the key-down stage means it runs the function once here, before any
    // dialog-style default handling sees it.
    RunFunction();
    return true;
}

}  // namespace vp::tools
