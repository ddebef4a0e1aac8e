#include "tools/ui/screen_text_reader.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "base/guarded.h"
#include "platform/clipboard_snapshot.h"
#include "platform/handles.h"
#include "tools/screen_text.h"

namespace vp::tools {

namespace {

constexpr UINT kTimeoutMs = 2000;
constexpr int kMaxAccessibleNodes = 5000, kMaxAccessibleDepth = 24;

// A message to the target that never hangs us; nullopt when it failed or timed out (the window
// died, hangs, or refused).
// Blocking, unless the target may have to call back: a pane that copies empties the clipboard,
// which asks the clipboard's owner, perhaps a window of this thread, to let go of its data.
enum class WhileWaiting { kBlock, kAnswerCalls };
std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
                           WhileWaiting waiting = WhileWaiting::kBlock) {
    DWORD_PTR result = 0;
    if (!IsWindow(window)) return std::nullopt;
    const UINT flags =
        SMTO_ABORTIFHUNG | (waiting == WhileWaiting::kBlock ? SMTO_BLOCK : SMTO_NORMAL);
    if (!SendMessageTimeoutW(window, message, wParam, lParam, flags, kTimeoutMs, &result))
        return std::nullopt;
    return static_cast<LRESULT>(result);
}

int BoundedCount(std::optional<LRESULT> count, int limit) {
    if (!count || *count < 0) return 0;
    return static_cast<int>(std::min<LRESULT>(*count, limit));
}

// List and combo box items: the system copies their text across processes by itself.
std::wstring ReadItems(HWND window, UINT countMessage, UINT lengthMessage, UINT textMessage) {
    std::vector<std::wstring> items;
    const int count = BoundedCount(Ask(window, countMessage), kMaxItems);
    for (int index = 0; index < count; ++index) {
        const auto length = Ask(window, lengthMessage, static_cast<WPARAM>(index));
        if (!length) break;  // the window is gone
        if (*length < 0 || *length > kMaxWindowText) {
            items.emplace_back();
            continue;
        }
        // Room for what it said and more: a list that changes meanwhile cannot overrun it.
        std::wstring text(static_cast<size_t>(*length) + 1 + kMaxItemChars, L'\0');
        const auto got = Ask(window, textMessage, static_cast<WPARAM>(index),
                             reinterpret_cast<LPARAM>(text.data()));
        if (!got) break;
        text[text.size() - 1] = L'\0';
        text.resize(std::wcslen(text.c_str()));
        items.push_back(std::move(text));
    }
    return JoinLines(items);
}

// Memory in the target process for the duration of a read.
class RemoteMemory {
  public:
    RemoteMemory(HANDLE process, size_t size)
        : process_(process),
          address_(
              VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)),
          size_(size) {}
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;
    ~RemoteMemory() {
        if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    explicit operator bool() const { return address_ != nullptr; }
    uint64_t address(size_t offset = 0) const {
        return reinterpret_cast<uintptr_t>(address_) + offset;
    }
    bool Write(size_t offset, const void* data, size_t bytes) {
        SIZE_T written = 0;
        return offset + bytes <= size_ &&
               WriteProcessMemory(process_, static_cast<char*>(address_) + offset, data, bytes,
                                  &written) &&
               written == bytes;
    }
    bool Read(size_t offset, void* data, size_t bytes) const {
        SIZE_T read = 0;
        return offset + bytes <= size_ &&
               ReadProcessMemory(process_, static_cast<const char*>(address_) + offset, data, bytes,
                                 &read) &&
               read == bytes;
    }

  private:
    HANDLE process_;
    void* address_;
    size_t size_;
};

// The item structures as the target process lays them out: pointers of its own size.
template <typename Pointer>
struct RemoteListItem {  // LVITEMW up to the fields the text message reads
    UINT mask;
    int item, subItem;
    UINT state, stateMask;
    Pointer text;
    int textMax;
    int image;
    Pointer param;
    int indent, groupId;
    UINT columns;
    Pointer columnList, columnFormats;
    int group;
};
template <typename Pointer>
struct RemoteTreeItem {  // TVITEMW
    UINT mask;
    Pointer item;
    UINT state, stateMask;
    Pointer text;
    int textMax;
    int image, selectedImage, children;
    Pointer param;
};

constexpr size_t kStructRoom = 128;
constexpr size_t kTextBytes = (kMaxItemChars + 1) * sizeof(wchar_t);

bool ProcessIs32Bit(HANDLE process) {
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process, &wow64)) return sizeof(void*) == 4;
    return wow64 || sizeof(void*) == 4;
}

// Reads the remote text buffer back, cut at its NUL and at its size.
std::wstring ReadRemoteText(const RemoteMemory& memory) {
    std::vector<wchar_t> text(kMaxItemChars + 1, L'\0');
    if (!memory.Read(kStructRoom, text.data(), kTextBytes)) return {};
    text.back() = L'\0';
    return std::wstring(text.data());
}

template <typename Pointer>
std::wstring ReadListView(HWND window, HANDLE process) {
    RemoteMemory memory(process, kStructRoom + kTextBytes);
    if (!memory) return {};
    const int count = BoundedCount(Ask(window, LVM_GETITEMCOUNT), kMaxItems);
    int columns = 1;
    if (const auto header = Ask(window, LVM_GETHEADER); header && *header)
        columns = std::max(
            1, BoundedCount(Ask(reinterpret_cast<HWND>(*header), HDM_GETITEMCOUNT), kMaxColumns));
    std::vector<std::vector<std::wstring>> rows;
    for (int item = 0; item < count; ++item) {
        std::vector<std::wstring> row;
        for (int column = 0; column < columns; ++column) {
            RemoteListItem<Pointer> request{};
            request.mask = LVIF_TEXT;
            request.item = item;
            request.subItem = column;
            request.text = static_cast<Pointer>(memory.address(kStructRoom));
            request.textMax = kMaxItemChars + 1;
            const wchar_t empty = 0;
            if (!memory.Write(kStructRoom, &empty, sizeof(empty)) ||
                !memory.Write(0, &request, sizeof(request)))
                return JoinRows(rows);
            if (!Ask(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                     static_cast<LPARAM>(memory.address())))
                return JoinRows(rows);
            row.push_back(ReadRemoteText(memory));
        }
        rows.push_back(std::move(row));
    }
    return JoinRows(rows);
}

template <typename Pointer>
std::wstring ReadTreeView(HWND window, HANDLE process) {
    RemoteMemory memory(process, kStructRoom + kTextBytes);
    if (!memory) return {};
    std::vector<std::wstring> lines;
    auto next = [&](LRESULT item, WPARAM relation) -> LRESULT {
        return Ask(window, TVM_GETNEXTITEM, relation, item).value_or(0);
    };
    // Depth first, without recursion: a deep or looping tree ends at the node bound.
    std::vector<LRESULT> pending;
    if (LRESULT root = next(0, TVGN_ROOT)) pending.push_back(root);
    while (!pending.empty() && static_cast<int>(lines.size()) < kMaxItems) {
        const LRESULT item = pending.back();
        pending.pop_back();
        RemoteTreeItem<Pointer> request{};
        request.mask = TVIF_TEXT | TVIF_HANDLE;
        request.item = static_cast<Pointer>(item);
        request.text = static_cast<Pointer>(memory.address(kStructRoom));
        request.textMax = kMaxItemChars + 1;
        const wchar_t empty = 0;
        if (!memory.Write(kStructRoom, &empty, sizeof(empty)) ||
            !memory.Write(0, &request, sizeof(request)))
            break;
        if (!Ask(window, TVM_GETITEMW, 0, static_cast<LPARAM>(memory.address()))) break;
        lines.push_back(ReadRemoteText(memory));
        if (LRESULT sibling = next(item, TVGN_NEXT)) pending.push_back(sibling);
        if (LRESULT child = next(item, TVGN_CHILD)) pending.push_back(child);
    }
    return JoinLines(lines);
}

std::wstring ReadThroughProcess(const ScreenTarget& target, ControlKind kind) {
    win::UniqueKernelHandle process(OpenProcess(
        PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
        FALSE, target.processId));
    if (!process) return {};
    const bool small = ProcessIs32Bit(process.get());
    if (kind == ControlKind::kListView)
        return small ? ReadListView<uint32_t>(target.window, process.get())
                     : ReadListView<uint64_t>(target.window, process.get());
    return small ? ReadTreeView<uint32_t>(target.window, process.get())
                 : ReadTreeView<uint64_t>(target.window, process.get());
}

std::wstring ReadWindowText(HWND window) {
    const auto length = Ask(window, WM_GETTEXTLENGTH);
    if (!length || *length <= 0) return {};
    const auto bounded = std::min<LRESULT>(*length, kMaxWindowText);
    std::wstring text(static_cast<size_t>(bounded) + 1, L'\0');
    const auto got = Ask(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (!got) return {};
    text.back() = L'\0';
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// A browser pane keeps its text to itself: it is asked to select all and copy, and the text is
// taken from the clipboard. The user's clipboard is copied whole first and put back afterwards;
// when it cannot be copied whole (too big, a format that cannot be read), the pane is not asked
// at all, so nothing of the user's is ever lost for this.
constexpr WPARAM kBrowserSelectAll = 0x1001F, kBrowserCopy = 0x1000F;
constexpr DWORD kCopyWaitMs = 2000, kCopyPollMs = 15;

// The clipboard's Unicode text, at most kMaxPaneText characters, cut at its first NUL.
std::wstring ClipboardText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const size_t chars = std::min<size_t>(GlobalSize(data) / sizeof(wchar_t), kMaxPaneText);
    const auto* locked = static_cast<const wchar_t*>(GlobalLock(data));
    if (!locked) return {};
    std::wstring text(locked, chars);
    GlobalUnlock(data);
    text.resize(std::wcslen(text.c_str()));
    return text;
}

// How long the clipboard is watched after a pane was given up on.
constexpr DWORD kLateCopyWatchMs = 10000, kLateCopyPollMs = 30;

// The process of the window that holds the clipboard now; 0 when no window does.
DWORD ClipboardOwnerProcess() {
    DWORD process = 0;
    if (HWND owner = GetClipboardOwner()) GetWindowThreadProcessId(owner, &process);
    return process;
}

// A pane that took the copy command but carried it out only after we gave up (it answered too
// late, or copied some time after answering) would replace the user's clipboard for good. For a
// while the clipboard is watched on a thread of its own (the dialog need not wait): a change made
// by the pane's process is undone with the snapshot. A change by anyone else ends the watch and
// stays: it may be the user's own copy, and it is not ours to undo.
void UndoALateCopy(win::ClipboardSnapshot saved, DWORD paneProcess, DWORD sequence) {
    if (!paneProcess) return;
    try {
        std::thread([saved = std::move(saved), paneProcess, sequence] {
            Guarded("late copy watch", [&] {
                const ULONGLONG until = GetTickCount64() + kLateCopyWatchMs;
                while (GetClipboardSequenceNumber() == sequence) {
                    if (GetTickCount64() >= until) return;
                    Sleep(kLateCopyPollMs);
                }
                win::UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0,
                                                        HWND_MESSAGE, nullptr,
                                                        GetModuleHandleW(nullptr), nullptr));
                if (!owner) return;
                // The pane may still hold the clipboard open for a moment.
                win::OpenedClipboard clipboard(owner.get(), 100);
                if (clipboard && ClipboardOwnerProcess() == paneProcess)
                    win::RestoreClipboardSnapshot(saved);
            });
        }).detach();
    } catch (const std::system_error&) {
        // No thread to watch with: the gap stays open, as it was before the reading.
    }
}

std::wstring ReadBrowserPane(HWND pane) {
    // The clipboard needs an owner window of this thread to be filled again.
    win::UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr));
    if (!owner) return {};
    std::optional<win::ClipboardSnapshot> saved;
    {
        win::OpenedClipboard clipboard(owner.get());
        if (!clipboard) return {};
        saved = win::TakeClipboardSnapshot();
    }
    if (!saved) return {};
    const DWORD before = GetClipboardSequenceNumber();
    // A pane that does not take the select-all does not get the copy either: a copy that it
    // carried out late, after we gave up, would replace the user's clipboard for good.
    if (!Ask(pane, WM_COMMAND, kBrowserSelectAll, 0, WhileWaiting::kAnswerCalls)) return {};
    DWORD paneProcess = 0;
    GetWindowThreadProcessId(pane, &paneProcess);
    const bool copyAnswered =
        Ask(pane, WM_COMMAND, kBrowserCopy, 0, WhileWaiting::kAnswerCalls).has_value();
    for (DWORD waited = 0;
         copyAnswered && GetClipboardSequenceNumber() == before && waited < kCopyWaitMs;
         waited += kCopyPollMs)
        Sleep(kCopyPollMs);
    if (GetClipboardSequenceNumber() == before) {
        // Nothing copied yet: nothing to undo now, but the copy may still come.
        UndoALateCopy(std::move(*saved), paneProcess, before);
        return {};
    }
    // The pane may still hold the clipboard open for a moment.
    win::OpenedClipboard clipboard(owner.get(), 100);
    if (!clipboard) {
        UndoALateCopy(std::move(*saved), paneProcess, before);  // tried again a little later
        return {};
    }
    std::wstring text = ClipboardText();
    win::RestoreClipboardSnapshot(*saved);
    return text;
}

class Bstr {
  public:
    Bstr() = default;
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(value_); }
    BSTR* out() { return &value_; }
    std::wstring text() const {
        return value_ ? std::wstring(value_, std::min<UINT>(SysStringLen(value_), kMaxWindowText))
                      : std::wstring();
    }

  private:
    BSTR value_ = nullptr;
};

void ReadAccessible(IAccessible* object, const VARIANT& child, int depth, int& nodes,
                    std::wstring& text) {
    if (++nodes > kMaxAccessibleNodes) return;
    Bstr name, value;
    std::wstring line;
    if (SUCCEEDED(object->get_accName(child, name.out()))) line = name.text();
    if (SUCCEEDED(object->get_accValue(child, value.out())) && !value.text().empty())
        line += (line.empty() ? L"" : L" ") + value.text();
    if (!line.empty()) text += line + L"\r\n";
    if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || depth >= kMaxAccessibleDepth) return;
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return;
    count = std::min<long>(count, kMaxAccessibleNodes);
    std::vector<VARIANT> children(static_cast<size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
    got = std::clamp<long>(got, 0, count);
    for (long i = 0; i < got; ++i) {
        VARIANT& item = children[static_cast<size_t>(i)];
        if (item.vt == VT_DISPATCH && item.pdispVal) {
            IAccessible* inner = nullptr;
            if (SUCCEEDED(item.pdispVal->QueryInterface(IID_IAccessible,
                                                        reinterpret_cast<void**>(&inner)))) {
                VARIANT self{};
                self.vt = VT_I4;
                self.lVal = CHILDID_SELF;
                ReadAccessible(inner, self, depth + 1, nodes, text);
                inner->Release();
            }
        } else if (item.vt == VT_I4) {
            ReadAccessible(object, item, depth + 1, nodes, text);
        }
        VariantClear(&item);
    }
}

std::wstring ReadByAccessibility(HWND window) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_WINDOW), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    std::wstring text;
    int nodes = 0;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ReadAccessible(object, self, 0, nodes, text);
    object->Release();
    return text;
}

std::wstring ImageFileNameOf(DWORD processId) {
    win::UniqueKernelHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    wchar_t path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &size)) return {};
    std::wstring name(path, size);
    const size_t slash = name.find_last_of(L'\\');
    return slash == std::wstring::npos ? name : name.substr(slash + 1);
}

}  // namespace

bool SystemIs64Bit() {
    if (sizeof(void*) == 8) return true;
    BOOL wow64 = FALSE;
    return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

ScreenTarget TargetAt(POINT screen) {
    ScreenTarget target;
    HWND window = WindowFromPoint(screen);
    // The deepest child there that is shown and not transparent.
    for (int depth = 0; window && depth < 64; ++depth) {
        POINT client = screen;
        ScreenToClient(window, &client);
        HWND child =
            ChildWindowFromPointEx(window, client, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child || child == window) break;
        window = child;
    }
    target.window = window;
    if (!window) return target;
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    target.className = name;
    GetWindowThreadProcessId(window, &target.processId);
    target.processName = ImageFileNameOf(target.processId);
    return target;
}

ScreenRead ReadScreenTarget(const ScreenTarget& target, ReadMethod method) {
    ScreenRead read;
    if (!target.window || !IsWindow(target.window)) return read;
    // Whatever failed, the reading ends; the dialog shows what there is.
    Guarded("screen text", [&] {
        if (method == ReadMethod::kAccessibility) {
            read.text = ReadByAccessibility(target.window);
            return;
        }
        const ControlKind kind = KindOfClass(target.className);
        switch (kind) {
            case ControlKind::kListBox: {
                const auto style = GetWindowLongPtrW(target.window, GWL_STYLE);
                // Owner-drawn items without strings hold no text to read.
                if ((style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) &&
                    !(style & LBS_HASSTRINGS))
                    return;
                read.text = ReadItems(target.window, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
                return;
            }
            case ControlKind::kComboBox:
                read.text = ReadItems(target.window, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
                return;
            case ControlKind::kListView:
            case ControlKind::kTreeView:
                read.text = ReadThroughProcess(target, kind);
                return;
            case ControlKind::kBrowser:
                read.text = ReadBrowserPane(target.window);
                return;
            case ControlKind::kOther:
                read.text = ReadWindowText(target.window);
                read.plainText = true;
                return;
        }
    });
    return read;
}

}  // namespace vp::tools
