/*
 * Runs the modeless dialog that finds or replaces text in the main window's note box, or starts a
 * typed file name. Find and Replace build a TextMatcher from the term and the option boxes, then
 * hand it to a Work object run on a detached thread along with a copy of the note text. That
 * thread posts kMsgWorkDone, and OnWorkDone applies only the answer of the work still held in
 * worker_. Between presses, nextStart_ holds where the next Find continues, while matcher_ and
 * startNote_ keep the values from the first press. Any change to the term, the replacement or an
 * option resets nextStart_, so the next press starts afresh.
 */
#include "search/ui/search_dialog.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <thread>

#include "core/settings_store.h"
#include "core/text_catalogue.h"
#include "texts/text_ids.h"
#include "ui/texts.h"

namespace vp {
namespace {

// Posted by the worker thread when a Work has ended; OnMessage passes it to OnWorkDone.
constexpr UINT kMsgWorkDone = WM_APP + 41;
constexpr UINT kMsgWorkProgress = WM_APP + 42;
// Set when work starts. Each tick shows the bar and copies the worker's progress into it, so a
// search that ends before the first tick never shows the bar.
constexpr UINT_PTR kTimerShowProgress = 1;
constexpr UINT kProgressDelayMs = 250;  // short searches never show the bar

// Dialog units.
constexpr short kWidth = 262, kFindHeight = 86, kRunHeight = 44;

// Compares the last units of both strings after FoldCase. For example, "SETUP.EXE" against ".exe"
// folds "EXE" to "exe", so it matches. A text shorter than the ending fails at once.
bool EndsWithNoCase(std::wstring_view text, std::wstring_view end) {
    if (text.size() < end.size()) return false;
    for (size_t i = 0; i < end.size(); ++i)
        if (FoldCase(text[text.size() - end.size() + i]) != FoldCase(end[i])) return false;
    return true;
}

// EM_GETSEL fills both DWORDs; equal values mean there is only a caret and no selection.
std::pair<size_t, size_t> Selection(HWND edit) {
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// A length of 0 places just the caret at start; EM_SCROLLCARET then brings that place into view.
void Select(HWND edit, size_t start, size_t length) {
    SendMessageW(edit, EM_SETSEL, start, start + length);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

}  // namespace

// One search or replacement on the worker thread. The dialog keeps a reference while it
// waits; the thread keeps its own, so a dialog closed meanwhile leaves nothing dangling.
struct SearchDialog::Work {
    enum class Kind { Find, Replace } kind = Kind::Find;
    std::shared_ptr<const TextMatcher> matcher;
    // Set by StopWork or the destructor and passed to RunFind or ReplaceAll. Once it is true,
    // OnWorkDone ignores this work's answer.
    std::atomic<bool> cancel{false};
    // Written by the progress callback on the worker thread and read by the timer on the UI
    // thread, hence atomic.
    std::atomic<unsigned> progress{0};  // per mille
    HWND dialog = nullptr;
    // Find
    std::vector<int> order;
    FindRequest request;
    std::unique_ptr<PlannedNoteSource> source;
    FindResult found;
    // Replace
    std::wstring text, replacement;
    bool inSelection = false;
    ReplaceOutcome replaced;

    // Runs on the worker thread and fills either found or replaced before posting. Progress
    // example: 3 of 8 done gives 3*1000/8 = 375; a total of 0 is divided as 1.
    void Run() {
        if (kind == Kind::Find) {
            found = RunFind(*matcher, order, request, *source, &cancel,
                            [this](size_t done, size_t total) {
                                progress = unsigned(done * 1000 / (total ? total : 1));
                            });
        } else {
            replaced = matcher->ReplaceAll(text, replacement, &cancel);
        }
        PostMessageW(dialog, kMsgWorkDone, 0, 0);
    }
};

SearchDialog::SearchDialog(SearchHost& host, SettingsStore& store, const TextCatalogue& texts,
                           const FileSystem& files, const AnsiCodec& codec)
    : ui::Dialog([&texts](int id) { return texts.GetText(id); }),
      host_(host),
      store_(store),
      texts_(texts),
      files_(files),
      codec_(codec) {}

// Only signals the work to stop; the detached thread holds its own reference to Work and ends by
// itself.
SearchDialog::~SearchDialog() {
    if (worker_) worker_->cancel = true;
}

std::wstring SearchDialog::Text(int id, std::wstring_view german) const {
    return texts_.GetText(id, german);
}

// Run mode gets a lower template without the option boxes and help link. The replacement edit is
// always created, and SetUpMode hides it outside Replace mode.
ui::DialogTemplate SearchDialog::BuildTemplate() const {
    const bool run = mode_ == SearchMode::Run;
    ui::DialogTemplate t(L"", kWidth, run ? kRunHeight : kFindHeight);
    using T = ui::DialogTemplate;
    t.Add(T::kCombo, kIdSearchTerm, L"",
          CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 7, 7, 184, 80);
    t.Add(T::kButton, kIdSearchButton, ui::Placeholder<kTextFind>, BS_DEFPUSHBUTTON | WS_TABSTOP,
          197, 6, 58, 14);
    t.Add(T::kEdit, kIdReplacement, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 25, 184, 13);
    t.Add(T::kButton, kIdSecondButton, ui::Placeholder<kTextCancel>, BS_PUSHBUTTON | WS_TABSTOP,
          197, 24, 58, 14);
    if (!run) {
        t.Add(T::kButton, kIdMatchCase, ui::Placeholder<kTextMatchCase>,
              BS_AUTOCHECKBOX | WS_TABSTOP, 7, 44, 120, 10);
        t.Add(T::kButton, kIdRegex, ui::Placeholder<kTextRegularExpression>,
              BS_AUTOCHECKBOX | WS_TABSTOP, 131, 44, 100, 10);
        t.Add(T::kStatic, kIdRegexHelp, L"?", SS_NOTIFY | SS_CENTER, 236, 43, 12, 11);
        t.Add(T::kButton, kIdAllNotes, ui::Placeholder<kTextSearchInAllVellumpads>,
              BS_AUTOCHECKBOX | WS_TABSTOP, 7, 58, 184, 10);
    }
    return t;
}

void SearchDialog::Open(SearchMode mode, std::wstring title, std::wstring okCaption,
                        std::wstring secondCaption) {
    // Reopening in the same mode (Run excepted) only brings the dialog forward. Otherwise it is
    // closed and rebuilt, because the template depends on the mode.
    if (open()) {
        if (mode_ == mode && mode != SearchMode::Run) {
            SetForegroundWindow(hwnd());
            SetFocus(Item(kIdSearchTerm));
            return;
        }
        Close(IDCANCEL);
    }
    mode_ = mode;
    title_ = std::move(title);
    okCaption_ = std::move(okCaption);
    secondCaption_ = std::move(secondCaption);
    handOff_.emplace(host_.MainWindow());
    CreateModeless(host_.MainWindow(), BuildTemplate());
    // Creation failed, so the hand-off taken just before is released again.
    if (!hwnd()) {
        handOff_.reset();
        return;
    }
    ShowWindow(hwnd(), SW_SHOW);
    ui::SetTopmost(hwnd(), true);
    SetForegroundWindow(hwnd());
    SetFocus(Item(kIdSearchTerm));
}

void SearchDialog::Find(bool fromF3) {
    // F3 with the Find dialog open searches on, unless work is already running; any other call
    // opens or refocuses the dialog.
    if (open() && mode_ == SearchMode::Find && fromF3) {
        if (!searching()) OnSearchButton();
        return;
    }
    Open(SearchMode::Find);
}

void SearchDialog::RestartSearch() {
    // Editing the term or replacement forgets the position, so the next press starts a new search
    // with a new matcher. This is skipped while work is running.
    if (!open() || mode_ != SearchMode::Find || searching()) return;
    nextStart_.reset();
    SetSearchButtonText(kTextFind);
}

void SearchDialog::OnInit() {
    // The tool-window style gives the dialog its small caption.
    SetWindowLongPtrW(hwnd(), GWL_EXSTYLE,
                      GetWindowLongPtrW(hwnd(), GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    // The small caption takes effect only when the frame is recalculated; without it the
    // band the normal caption held stays unpainted.
    SetWindowPos(hwnd(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (HWND help = Item(kIdRegexHelp)) {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(hwnd(), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        font.lfUnderline = TRUE;
        // underlined_ keeps the font alive while the help control uses it; WM_SETFONT does not
        // hand ownership over.
        underlined_.reset(CreateFontIndirectW(&font));
        SendMessageW(help, WM_SETFONT, reinterpret_cast<WPARAM>(underlined_.get()), FALSE);
    }
    // The progress of a long search, shown after a moment in the place of the option boxes'
    // last row.
    const RECT bar = DialogUnits(7, mode_ == SearchMode::Run ? 26 : 72, 248, 8);
    CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD, bar.left, bar.top, bar.right - bar.left,
                    bar.bottom - bar.top, hwnd(),
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdSearchProgress)),
                    GetModuleHandleW(nullptr), nullptr);
    // A range of 0–1000 matches Work::progress, which counts per mille.
    SendMessageW(Item(kIdSearchProgress), PBM_SETRANGE32, 0, 1000);
    SetUpMode();
}

void SearchDialog::SetUpMode() {
    Show(kIdReplacement, mode_ == SearchMode::Replace);
    HWND term = Item(kIdSearchTerm);
    switch (mode_) {
        case SearchMode::Find:
        case SearchMode::Replace: {
            ui::SetText(hwnd(), Text(mode_ == SearchMode::Find ? 649 : 129,
                                     mode_ == SearchMode::Find ? L"Suchen" : L""));
            SetItemText(kIdSearchButton, Text(mode_ == SearchMode::Find ? 128 : 643,
                                              mode_ == SearchMode::Find ? L"" : L"Alle ersetzen"));
            SetItemText(kIdSecondButton, Text(kTextCancel));
            Show(kIdAllNotes, mode_ == SearchMode::Find);
            if (mode_ == SearchMode::Find) {
                // The stored option boxes are restored in Find mode only; if the stored value does
                // not parse, the boxes stay as they are.
                if (const auto bits = ParseFindOptionBits(store_.Get(kSearchOptionBits))) {
                    SetChecked(kIdMatchCase, bits->matchCase);
                    SetChecked(kIdAllNotes, bits->allNotes);
                    SetChecked(kIdRegex, bits->regex);
                }
            }
            searchHistory_.Load(store_, kSearchHistoryPrefix);
            // The selected text of the note is the term; without one the newest history entry.
            HWND edit = host_.NoteEdit();
            const auto [start, end] = Selection(edit);
            if (end > start) {
                const int length = GetWindowTextLengthW(edit);
                std::wstring all(size_t(length) + 1, L'\0');
                GetWindowTextW(edit, all.data(), length + 1);
                all.resize(size_t(length));
                // A selection reaching past the text just read is ignored rather than cut out of
                // range.
                if (end <= all.size()) SetWindowTextW(term, all.substr(start, end - start).c_str());
            }
            host_.SetFindOpen(mode_ == SearchMode::Find);
            break;
        }
        case SearchMode::Run:
            SetWindowTextW(hwnd(), (title_.empty() ? Text(kTextVellumpad) : title_).c_str());
            SetItemText(kIdSearchButton, okCaption_.empty() ? Text(kTextOK) : okCaption_);
            if (secondCaption_.empty()) {
                Show(kIdSecondButton, false);
            } else {
                SetItemText(kIdSecondButton, secondCaption_);
            }
            // File names complete as they are typed (Tab moves through the suggestions).
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (GetComboBoxInfo(term, &info)) SHAutoComplete(info.hwndItem, SHACF_FILESYS_ONLY);
            runHistory_.Load(store_, kRunHistoryPrefix);
            break;
    }
    // In every mode, the combo is refilled from the history and any search position is dropped.
    RefreshHistoryList();
    nextStart_.reset();
}

void SearchDialog::RefreshHistoryList() {
    HWND term = Item(kIdSearchTerm);
    std::wstring typed = ItemText(kIdSearchTerm);
    // The typed text goes to History().Update before the list is rebuilt. CB_SETCURSEL 0 also puts
    // the first entry into the edit field, which is why StartFind and StartReplace write the term
    // back afterwards.
    History().Update(typed);
    SendMessageW(term, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& entry : History().Shown())
        SendMessageW(term, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    if (SendMessageW(term, CB_GETCOUNT, 0, 0) > 0) SendMessageW(term, CB_SETCURSEL, 0, 0);
}

void SearchDialog::UpdateHistory() { RefreshHistoryList(); }

SearchOptions SearchDialog::Options() const {
    SearchOptions options;
    // Only case and regular expression come from the boxes; wholeWord keeps its default.
    options.matchCase = Checked(kIdMatchCase);
    options.regex = Checked(kIdRegex);
    return options;
}

void SearchDialog::SetSearchButtonText(int id) {
    SetItemText(kIdSearchButton, Text(id, id == 782 ? L"Weitersuchen" : L""));
}

void SearchDialog::OnCommand(int id, int code, HWND) {
    switch (id) {
        case kIdSearchButton:
            if (code == BN_CLICKED) OnSearchButton();
            return;
        case kIdSecondButton:
            if (code != BN_CLICKED) return;
            // The second button has three roles: it stops running work, browses in Run mode when
            // it has a caption, and otherwise closes the dialog.
            if (searching()) {
                StopWork();
            } else if (mode_ == SearchMode::Run && !secondCaption_.empty()) {
                Browse();
            } else {
                Close(IDCANCEL);
            }
            return;
        case kIdSearchTerm:
            if (code == CBN_EDITCHANGE || code == CBN_SELCHANGE) RestartSearch();
            return;
        case kIdReplacement:
            if (code == EN_CHANGE) RestartSearch();
            return;
        case kIdMatchCase:
        case kIdAllNotes:
        case kIdRegex:
            if (code == BN_CLICKED) {
                // A changed option makes the saved position meaningless, so the next press builds
                // a new matcher.
                nextStart_.reset();
                if (mode_ == SearchMode::Find) SetSearchButtonText(kTextFind);
            }
            return;
        case kIdRegexHelp:
            if (code == STN_CLICKED) ShowRegexHelp();
            return;
    }
}

std::optional<INT_PTR> SearchDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kMsgWorkDone:
            OnWorkDone();
            return TRUE;
        case WM_TIMER:
            // The timer repeats, so the bar keeps showing the latest per-mille value until the
            // work ends.
            if (wParam == kTimerShowProgress && worker_) {
                ShowWindow(Item(kIdSearchProgress), SW_SHOW);
                SendMessageW(Item(kIdSearchProgress), PBM_SETPOS, worker_->progress.load(), 0);
                return TRUE;
            }
            return std::nullopt;
        case WM_CTLCOLORSTATIC:
            // Draws the help "?" as blue text on the dialog face, so it looks like a link.
            if (reinterpret_cast<HWND>(lParam) == Item(kIdRegexHelp)) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(0, 0, 255));
                SetBkMode(dc, TRANSPARENT);
                return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
            }
            return std::nullopt;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == Item(kIdRegexHelp)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                // DWLP_MSGRESULT TRUE tells the dialog manager the cursor is set, so the default
                // arrow does not replace the hand.
                SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return std::nullopt;
    }
    return std::nullopt;
}

void SearchDialog::OnDestroy() {
    // Work is stopped first so its answer is dropped; only then are the histories and options
    // saved.
    StopWork();
    SaveAndForget();
}

void SearchDialog::SaveAndForget() {
    // Find and Replace share the search history; Run keeps its own.
    if (mode_ == SearchMode::Run) {
        runHistory_.Save(store_, kRunHistoryPrefix);
    } else {
        searchHistory_.Save(store_, kSearchHistoryPrefix);
    }
    if (mode_ == SearchMode::Find) {
        store_.Set(
            kSearchOptionBits,
            FormatFindOptionBits({Checked(kIdMatchCase), Checked(kIdAllNotes), Checked(kIdRegex)}));
        host_.SetFindOpen(false);
    }
    matcher_.reset();
    nextStart_.reset();
    handOff_.reset();  // the main window goes back to the topmost layer
}

bool SearchDialog::PreTranslate(MSG& message) {
    if (!open()) return false;
    // Only keys for this dialog or its controls are handled here; everything else goes on to other
    // windows.
    if (message.hwnd != hwnd() && !IsChild(hwnd(), message.hwnd)) return false;
    if (message.message == WM_KEYDOWN) {
        if (message.wParam == VK_F3 && mode_ == SearchMode::Find) {
            if (!searching()) OnSearchButton();
            return true;
        }
        // Esc stops running work instead of closing the dialog; otherwise IsDialogMessageW gives
        // Tab, Enter and Esc their dialog meaning.
        if (message.wParam == VK_ESCAPE && searching()) {
            StopWork();
            return true;
        }
    }
    return IsDialogMessageW(hwnd(), &message) != FALSE;
}

// ---- Find, replace, run ----------------------------------------------------------------------

void SearchDialog::OnSearchButton() {
    if (searching()) return;
    switch (mode_) {
        case SearchMode::Find:
            StartFind();
            break;
        case SearchMode::Replace:
            StartReplace();
            break;
        case SearchMode::Run:
            RunTerm();
            break;
    }
}

bool SearchDialog::PrepareMatcher() {
    FindOutcome error;
    std::unique_ptr<TextMatcher> matcher =
        TextMatcher::Create(ItemText(kIdSearchTerm), Options(), &error);
    // On failure, matcher_ keeps its previous matcher. ReportFailure stays silent for an empty
    // term, which Create reports as BadPattern with no detail.
    if (!matcher) {
        ReportFailure(error.error, error.detail);
        return false;
    }
    matcher_ = std::move(matcher);
    return true;
}

void SearchDialog::StartFind() {
    const std::wstring term = ItemText(kIdSearchTerm);
    if (term.empty()) return;
    const bool allNotes = Checked(kIdAllNotes);
    // This is the first press of a search. Later presses reuse matcher_ and startNote_ and
    // continue from nextStart_.
    if (!nextStart_) {
        UpdateHistory();
        // Restores the typed term after the history refill has replaced the edit field with the
        // first entry.
        SetItemText(kIdSearchTerm, term);
        if (!PrepareMatcher()) return;
        startNote_ = host_.ShownNote();
    }
    host_.WakeForSearch();
    auto work = std::make_shared<Work>();
    work->kind = Work::Kind::Find;
    work->matcher = matcher_;
    HWND edit = host_.NoteEdit();
    const int length = GetWindowTextLengthW(edit);
    // The buffer needs room for the terminating null GetWindowTextW writes; it is then trimmed to
    // the text.
    work->request.shownText.resize(size_t(length) + 1);
    GetWindowTextW(edit, work->request.shownText.data(), length + 1);
    work->request.shownText.resize(size_t(length));
    work->request.shownNote = host_.ShownNote();
    work->request.nextStart = nextStart_.value_or(0);
    work->request.allNotes = allNotes;
    work->request.startNote = startNote_;
    work->source = std::make_unique<PlannedNoteSource>(files_, codec_);
    if (allNotes) {
        // For a search over all notes, the thread also gets the note order and the source planned
        // by the host.
        work->order = host_.NotesInOrder();
        host_.PlanSearch(*work->source);
    }
    if (!nextStart_) {
        // A new search starts at the top of the note.
        Select(edit, 0, 0);
    }
    StartWork(std::move(work));
}

void SearchDialog::StartReplace() {
    const std::wstring term = ItemText(kIdSearchTerm);
    UpdateHistory();
    SetItemText(kIdSearchTerm, term);
    if (term.empty()) return;
    HWND edit = host_.NoteEdit();
    // A locked note is not changed; a beep is the only answer.
    if (host_.NoteLocked()) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    if (!PrepareMatcher()) return;
    auto work = std::make_shared<Work>();
    work->kind = Work::Kind::Replace;
    work->matcher = matcher_;
    work->replacement = ItemText(kIdReplacement);
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(size_t(length));
    const auto [start, end] = Selection(edit);
    // With a selection inside the text, only the selected part is replaced; otherwise the whole
    // text is.
    work->inSelection = end > start && end <= text.size();
    work->text = work->inSelection ? text.substr(start, end - start) : std::move(text);
    host_.SetStatus(Text(kTextReplacing));
    StartWork(std::move(work));
}

void SearchDialog::StartWork(std::shared_ptr<Work> work) {
    work->dialog = hwnd();
    // worker_ marks this work as the one whose answer counts; the search button stays disabled
    // until it ends or is stopped.
    worker_ = work;
    EnableWindow(Item(kIdSearchButton), FALSE);
    if (mode_ != SearchMode::Run) SetItemText(kIdSecondButton, Text(kTextCancel));
    SendMessageW(Item(kIdSearchProgress), PBM_SETPOS, 0, 0);
    SetTimer(hwnd(), kTimerShowProgress, kProgressDelayMs, nullptr);
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    // The lambda's copy of the shared pointer keeps Work alive after the dialog drops it or
    // closes.
    std::thread([work] { work->Run(); }).detach();
}

void SearchDialog::StopWork() {
    if (!worker_) return;
    worker_->cancel = true;
    worker_.reset();  // its answer, when it comes, is dropped
    // StopWork also runs from OnDestroy, so without a window only the work is stopped.
    if (!hwnd()) return;
    KillTimer(hwnd(), kTimerShowProgress);
    ShowWindow(Item(kIdSearchProgress), SW_HIDE);
    EnableWindow(Item(kIdSearchButton), TRUE);
    // A stopped search loses its position; the next press starts over.
    nextStart_.reset();
    if (mode_ == SearchMode::Find) SetSearchButtonText(kTextFind);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void SearchDialog::OnWorkDone() {
    // Only the answer of the work still waited for counts.
    std::shared_ptr<Work> work = worker_;
    if (!work) return;
    // The message may belong to an earlier, stopped work whose thread ended just now.
    if (work->cancel) return;
    worker_.reset();
    KillTimer(hwnd(), kTimerShowProgress);
    ShowWindow(Item(kIdSearchProgress), SW_HIDE);
    EnableWindow(Item(kIdSearchButton), TRUE);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    if (work->kind == Work::Kind::Find) {
        FinishFind(work->found);
        return;
    }
    const ReplaceOutcome& out = work->replaced;
    if (out.error != SearchError::None) {
        host_.SetStatus(L"");
        ReportFailure(out.error, out.detail);
        return;
    }
    HWND edit = host_.NoteEdit();
    // Without a selection, the whole text is selected, so EM_REPLACESEL swaps all of it.
    if (!work->inSelection) SendMessageW(edit, EM_SETSEL, 0, -1);
    // Replaced as a typed change: the edit control can undo it.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(out.text.c_str()));
    if (work->inSelection) {
        const auto [start, end] = Selection(edit);
        // After EM_REPLACESEL, the caret sits at the end of the new text. For example, if 10..15
        // is replaced by 8 units, the caret is at 18, and 18 - 8 = 10 reselects 10..18.
        Select(edit, end - out.text.size(), out.text.size());
        (void)start;
    }
    host_.SetStatus(Text(kTextReplacingFinished) + L"; " + std::to_wstring(out.count) +
                    Text(kTextItemsReplaced));
}

void SearchDialog::FinishFind(const FindResult& result) {
    HWND edit = host_.NoteEdit();
    switch (result.kind) {
        case FindResult::Kind::HitInShownNote:
            Select(edit, result.hit.position, result.hit.length);
            // NextStartAfter steps one past an empty hit, so pressing F3 again cannot stay in
            // place.
            nextStart_ = NextStartAfter(result.hit);
            SetSearchButtonText(kTextSearchNext);
            SetFocus(edit);
            // Focus ends on the search button, the default button, so Enter searches on.
            SetFocus(Item(kIdSearchButton));
            return;
        case FindResult::Kind::HitInOtherNote:
            // Shown through the tree, which saves the note left; then looked for again in
            // the text as the note box holds it.
            if (host_.ShowNoteForSearch(result.note) && SelectHitInShownNote(0)) return;
            // The note could not be shown, or the hit is not found in its text, so the search ends
            // here.
            EndOfSearch(true);
            return;
        case FindResult::Kind::NoMoreMatch:
            // Only a search over all notes goes back to its starting note.
            EndOfSearch(Checked(kIdAllNotes));
            return;
        case FindResult::Kind::Failed:
            ReportFailure(result.error, result.detail);
            return;
    }
}

bool SearchDialog::SelectHitInShownNote(size_t from) {
    HWND edit = host_.NoteEdit();
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(size_t(length) + 1, L'\0');
    GetWindowTextW(edit, text.data(), length + 1);
    text.resize(size_t(length));
    // Runs on the UI thread without a cancel flag, over the text of the note just shown.
    const FindOutcome found = matcher_->Find(text, from);
    if (!found.hit) return false;
    Select(edit, found.hit->position, found.hit->length);
    nextStart_ = NextStartAfter(*found.hit);
    SetSearchButtonText(kTextSearchNext);
    SetFocus(edit);
    SetFocus(Item(kIdSearchButton));
    return true;
}

void SearchDialog::EndOfSearch(bool allNotes) {
    // A pass through all notes ends on the note where it began.
    if (allNotes && host_.ShownNote() != startNote_) host_.ShowNoteForSearch(startNote_);
    nextStart_.reset();
    SetSearchButtonText(kTextFind);
    // After a pass through all notes, the message is system modal.
    Message(Text(kTextNoMoreMatch, L"Keine weiteren Treffer      "),
            MB_OK | MB_ICONINFORMATION | (allNotes ? MB_SYSTEMMODAL : 0));
}

void SearchDialog::ReportFailure(SearchError error, const std::wstring& detail) {
    nextStart_.reset();
    if (mode_ == SearchMode::Find) SetSearchButtonText(kTextFind);
    // A cancelled search, or one with no error, needs no message; only the position and button
    // caption are reset.
    if (error == SearchError::Cancelled || error == SearchError::None) return;
    // An empty term is no failure: there is nothing to look for.
    if (error == SearchError::BadPattern && detail.empty()) return;
    Message(Text(kTextError) + detail, MB_OK | MB_ICONEXCLAMATION);
    if (open()) SetFocus(Item(kIdSearchTerm));
}

void SearchDialog::Message(const std::wstring& text, UINT style) {
    MessageBoxW(hwnd(), text.c_str(), Text(kTextVellumpad).c_str(), style);
}

void SearchDialog::RunTerm() {
    const std::wstring term = ItemText(kIdSearchTerm);
    if (term.empty()) {
        Close(IDCANCEL);
        return;
    }
    UpdateHistory();
    // These endings count as programs, case ignored; a program is started with the default verb,
    // anything else with "open".
    const bool program = EndsWithNoCase(term, L".exe") || EndsWithNoCase(term, L".com") ||
                         EndsWithNoCase(term, L".bat");
    // What the user typed is to be started or opened: that is this box's job. It goes to the
    // shell as one file name, never through a command interpreter.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_FLAG_NO_UI suppresses the shell's error dialogs; the failure is reported below
    // instead.
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.hwnd = hwnd();
    info.lpVerb = program ? nullptr : L"open";
    info.lpFile = term.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) {
        const DWORD error = GetLastError();
        // A missing program gets a message; any other failure only beeps.
        if (program && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)) {
            MessageBoxW(hwnd(), Text(kTextErrorFileNotFound).c_str(), Text(kTextVellumpad).c_str(),
                        MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL | MB_SETFOREGROUND);
        } else {
            MessageBeep(MB_ICONWARNING);
        }
    }
    // The dialog closes whether or not the start succeeded.
    Close(IDOK);
}

void SearchDialog::Browse() {
    std::wstring filter = Text(kTextApplicationsExeComBatExe);
    // The catalogue separates filter parts with "|"; OPENFILENAMEW wants null-separated pairs that
    // end in an extra null, added next.
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter += L'\0';
    const std::wstring title = Text(kTextVellumpadSelectFile);
    wchar_t path[MAX_PATH * 4] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = path;
    ofn.nMaxFile = static_cast<DWORD>(std::size(path));
    ofn.lpstrTitle = title.c_str();
    ofn.Flags =
        OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_LONGNAMES | OFN_EXPLORER;
    if (GetOpenFileNameW(&ofn)) {
        SetItemText(kIdSearchTerm, path);
    } else if (const DWORD error = CommDlgExtendedError(); error != 0) {
        Message(Text(kTextError) + std::to_wstring(error), MB_OK | MB_ICONEXCLAMATION);
    }
}

void SearchDialog::ShowRegexHelp() {
    std::wstring help = Text(kTextRegularExpressionsUseTheJavaScript);
    // Each written backslash-n becomes CR LF; both are two units long, so stepping by 2 continues
    // just past the replacement.
    for (size_t at = 0; (at = help.find(L"\\n", at)) != std::wstring::npos; at += 2)
        help.replace(at, 2, L"\r\n");
    MessageBoxW(hwnd(), help.c_str(), Text(kTextRegularExpression).c_str(),
                MB_OK | MB_ICONINFORMATION);
}

}  // namespace vp
