/*
 * Converts a number between units of a chosen category. CreateContent builds the controls, selects
 * the remembered category, and takes over a number selected in the note. FillUnits refills both
 * unit lists whenever the category changes and converts at once. ConvertNow reads the category,
 * both units and the input, passes them to Convert, and writes back the result, any rewritten
 * input and the two's-complement hint. OnClosing writes the chosen category into the integer held
 * by reference, so that integer must outlive the window.
 */
#include "tools/ui/converter_window.h"

#include <commctrl.h>

#include "texts/text_ids.h"
#include "tools/number_text.h"
#include "tools/unit_converter.h"

namespace vp::tools {

namespace {

using namespace converter_ids;

constexpr int kClientWidth = 330, kClientHeight = 238;

// With no selection (CB_ERR) the first item, index 0, is used, so callers never receive a negative
// index.
int Selected(HWND combo) {
    LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? 0 : static_cast<int>(index);
}

// The list is cleared first, so refilling on every category change never piles up duplicate
// entries.
void Fill(HWND combo, const std::vector<std::wstring>& items) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& item : items)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

}  // namespace

ConverterWindow::ConverterWindow(const ToolContext& context, int& rememberedCategory)
    : ToolWindow(context, {kClassName, kTextUnitConverter, kClientWidth, kClientHeight, kText1}),
      rememberedCategory_(rememberedCategory) {}

ConverterWindow::~ConverterWindow() { Destroy(); }  // while whole, so OnClosing runs

bool ConverterWindow::CreateContent() {
    HWND window = hwnd();
    const ui::Dpi dpi = ui::Dpi::Of(window);
    font_ = ui::CreateMessageFont(dpi);
    boldFont_ = ui::CreatePointFont(L"Arial", 8, dpi, FW_BOLD);
    const TextCatalogue& texts = context_.texts;
    auto add = [&](const wchar_t* cls, int id, const std::wstring& text, DWORD style, int x, int y,
                   int w, int h, DWORD ex = 0) {
        // WS_VISIBLE is added to every style, and each control gets the message font with its
        // coordinates scaled for the window's DPI.
        return ui::AddControl(window, {cls, id, text, style | WS_VISIBLE, x, y, w, h, ex}, dpi,
                              font_.get());
    };
    const DWORD list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
    HWND label1 =
        add(L"STATIC", kLabel1, texts.GetText(kTextCategoryOfUnits), SS_LEFT, 10, 10, 310, 16);
    ui::SetFont(label1, boldFont_.get());
    add(WC_COMBOBOXW, kCombKat, L"", list, 10, 28, 310, 300);
    add(L"STATIC", kLabel2, texts.GetText(kTextFrom), SS_LEFT, 10, 62, 150, 16);
    add(L"EDIT", kText1, L"1", ES_AUTOHSCROLL | WS_TABSTOP, 10, 80, 150, 23, WS_EX_CLIENTEDGE);
    add(WC_COMBOBOXW, kCombo1, L"", list, 170, 80, 150, 300);
    add(L"BUTTON", kDoConvert, texts.GetText(kTextConvert), BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 110,
        110, 26);
    add(L"STATIC", kLabel3, texts.GetText(kTextToUnitConverter), SS_LEFT, 10, 144, 150, 16);
    add(L"EDIT", kText2, L"1", ES_AUTOHSCROLL | ES_READONLY | WS_TABSTOP, 10, 162, 150, 23,
        WS_EX_CLIENTEDGE);
    add(WC_COMBOBOXW, kCombo2, L"", list, 170, 162, 150, 300);
    add(L"STATIC", kLabInf, L"", SS_LEFT, 10, 190, 310, 16);
    add(L"BUTTON", kCmdPaste0, texts.GetText(kTextCopyIntoNote), BS_PUSHBUTTON | WS_TABSTOP, 10,
        206, 152, 26);
    add(L"BUTTON", kCmdPaste1, texts.GetText(kTextCopyIntoClipboard), BS_PUSHBUTTON | WS_TABSTOP,
        168, 206, 152, 26);

    // Every message to the input edit passes through OnNumberKey first; returning nullopt there
    // lets the edit handle it normally.
    numberKeys_.Attach(Control(kText1), [this](HWND edit, UINT message, WPARAM w, LPARAM l) {
        return OnNumberKey(edit, message, w, l);
    });

    Fill(Control(kCombKat), CategoryNames(texts));
    int category = rememberedCategory_;
    // A stored value outside 0..kCategoryCount-1, such as -1, falls back to the first category.
    if (category < 0 || category >= kCategoryCount) category = 0;
    SelectCategory(category);

    // A number selected in the note is taken over.
    HWND note = context_.note ? context_.note() : nullptr;
    if (note && IsWindow(note)) {
        DWORD start = 0, end = 0;
        SendMessageW(note, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        // Only selections of 2 to 199 characters are considered, so a single selected digit such
        // as "7" is not taken over.
        if (end > start && end - start >= 2 && end - start < 200) {
            std::wstring all = ui::WindowText(note);
            // This keeps substr within the note's text when the reported selection reaches past
            // its end.
            if (end <= all.size()) {
                std::wstring selected = all.substr(start, end - start);
                if (IsNumber(selected, context_.decimalSeparator)) {
                    ui::SetText(Control(kText1), selected);
                    ConvertNow();  // the user sees the number they chose converted
                }
            }
        }
    }
    return true;
}

void ConverterWindow::OnClosing() {
    // This is read while the combo box still exists, so the next window can start in the same
    // category.
    rememberedCategory_ = Selected(Control(kCombKat));
    numberKeys_.Detach();
}

void ConverterWindow::SelectCategory(int category) {
    SendMessageW(Control(kCombKat), CB_SETCURSEL, category, 0);
    FillUnits();
}

void ConverterWindow::FillUnits() {
    const int category = Selected(Control(kCombKat));
    std::vector<std::wstring> units = UnitNames(category, context_.texts);
    Fill(Control(kCombo1), units);
    Fill(Control(kCombo2), units);
    ui::SetText(Control(kText2), L"");
    const std::wstring input = ui::WindowText(Control(kText1));
    // In every category except number systems and coordinates, input that is not a number is
    // replaced by "0". Convert therefore gets a numeric value after a category switch.
    if (category != kNumberSystems && category != kCoordinates &&
        !IsNumber(input, context_.decimalSeparator))
        ui::SetText(Control(kText1), L"0");
    // By default the conversion runs from the first unit to the second, so the result differs from
    // the input right away.
    SendMessageW(Control(kCombo1), CB_SETCURSEL, 0, 0);
    SendMessageW(Control(kCombo2), CB_SETCURSEL, 1, 0);
    ConvertNow();
}

void ConverterWindow::ConvertNow() {
    ConversionRequest request;
    request.category = Selected(Control(kCombKat));
    request.from = Selected(Control(kCombo1));
    request.to = Selected(Control(kCombo2));
    request.input = ui::WindowText(Control(kText1));
    request.separator = context_.decimalSeparator;
    ui::SetText(Control(kLabInf), L"");
    ConversionOutcome outcome = Convert(request);
    // Invalid input only shows a message. The previous result stays in place, and the input is not
    // rewritten.
    if (outcome.failure == ConversionFailure::kInvalidInput) {
        ShowToolMessage(hwnd(), FailureText(outcome.failure, context_.texts));
        return;
    }
    // Convert may return the input in a changed form. It is written back with the caret at its
    // end, so typing continues after it.
    if (outcome.input != request.input) {
        ui::SetText(Control(kText1), outcome.input);
        const auto length = static_cast<LPARAM>(outcome.input.size());
        SendMessageW(Control(kText1), EM_SETSEL, length, length);
    }
    // Any other failure is shown as text in the result field instead of a number.
    const std::wstring result = outcome.failure == ConversionFailure::kNone
                                    ? outcome.result
                                    : FailureText(outcome.failure, context_.texts);
    ui::SetText(Control(kText2), result);
    if (outcome.twosComplement) ui::SetText(Control(kLabInf), kTwosComplementInfo);
    // For non-decimal targets, long results such as binary strings are scrolled to their end, so
    // the low-order digits stay visible.
    if (request.category == kNumberSystems && request.to != kDecimal) {
        const auto length = static_cast<LPARAM>(result.size());
        SendMessageW(Control(kText2), EM_SETSEL, length, length);
        SendMessageW(Control(kText2), EM_SCROLLCARET, 0, 0);
    }
}

std::wstring ConverterWindow::ResultText() const { return ui::WindowText(Control(kText2)); }

bool ConverterWindow::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kCombKat:
            if (code == CBN_SELCHANGE) FillUnits();
            return true;
        // Changing the source unit converts again; this also changes which characters OnNumberKey
        // accepts.
        case kCombo1:
            if (code == CBN_SELCHANGE) ConvertNow();
            return true;
        case kDoConvert:
        case IDOK:
            if (code == BN_CLICKED) ConvertNow();
            return true;
        case kCmdPaste0:
            PasteIntoNote(context_.note ? context_.note() : nullptr, ResultText());
            return true;
        case kCmdPaste1:
            PutOnClipboard(hwnd(), ResultText());
            return true;
        case IDCANCEL:
            Destroy();
            return true;
        default:
            return false;
    }
}

std::optional<LRESULT> ConverterWindow::OnNumberKey(HWND edit, UINT message, WPARAM wParam,
                                                    LPARAM) {
    // Dialog-code queries and any message other than WM_CHAR go to the edit unchanged.
    if (message == WM_GETDLGCODE) return std::nullopt;
    if (message != WM_CHAR) return std::nullopt;
    const auto ch = static_cast<wchar_t>(wParam);
    // Enter converts and is swallowed, so the edit never sees the carriage return.
    if (ch == L'\r') {
        ConvertNow();
        return 0;
    }
    DWORD caret = 0;
    // Only the selection start is fetched. It is passed as the caret position, so whether a
    // character is accepted can depend on where it would go.
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    if (ConverterAcceptsChar(ch, Selected(Control(kCombKat)), Selected(Control(kCombo1)),
                             static_cast<int>(caret)))
        return std::nullopt;
    // A rejected character beeps and is swallowed by returning 0.
    MessageBeep(MB_OK);
    return 0;
}

bool ConverterWindow::OnControlKey(MSG& message) {
    // Enter in the number converts; elsewhere the dialog keys apply.
    if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN ||
        message.hwnd != Control(kText1))
        return false;
    ConvertNow();
    return true;
}

}  // namespace vp::tools
