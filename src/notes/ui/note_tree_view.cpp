/*
 * Keeps a Win32 tree-view control in step with a NoteTreeModel: the main note first, then bold
 * category nodes with their notes as children. Each node's lParam tag tells its kind: 0 for the
 * main note, a note's number for a side note, and -(index + 1) for a category. Every change of
 * structure follows one order: RememberExpansion copies the open or closed state into the model,
 * the model changes, Save writes it to the store, and Fill rebuilds the control from the model.
 * The filling_ flag keeps selection changes made by code from showing a note. Clicks, keys,
 * renames, popup commands and drags arrive through OnNotify and the tree's subclass procedure.
 */
#include "notes/ui/note_tree_view.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "core/settings_keys.h"
#include "core/settings_store.h"
#include "notes/note_switch.h"
#include "notes/note_texts.h"
#include "texts/text_ids.h"

namespace vp {
namespace {

// Negative tags are categories; 0 (the main note) and positive note numbers are not.
bool IsCategoryTag(LPARAM tag) { return tag < 0; }
// Inverse of CategoryTag: tag -1 gives index 0, tag -3 gives index 2.
size_t CategoryIndex(LPARAM tag) { return static_cast<size_t>(-tag - 1); }
// Index 0 becomes -1, so no category ever shares tag 0 with the main note.
LPARAM CategoryTag(size_t index) { return -static_cast<LPARAM>(index) - 1; }

}  // namespace

// Only references are kept; the store, file system, texts, note switch and host must outlive the
// view.
NoteTreeView::NoteTreeView(SettingsStore& store, FileSystem& files, const NoteTexts& texts,
                           NoteSwitch& notes, NoteTreeHost& host)
    : store_(store), files_(files), texts_(texts), notes_(notes), host_(host) {}

// The control id travels in the HMENU argument, as child windows take it, and label editing is on
// from the start.
bool NoteTreeView::Create(HWND parent, int id, const RECT& bounds) {
    tree_ = CreateWindowExW(
        WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
            TVS_SHOWSELALWAYS | TVS_EDITLABELS,
        bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    // No subclass is installed when creation fails, and the caller learns of it from false.
    if (!tree_) return false;
    SubclassTree();
    return true;
}

// FindNote searches the control, so a note left out by RebuildTree gives an empty string.
std::wstring NoteTreeView::NoteNodeText(int note) const {
    const HTREEITEM item = FindNote(note);
    return item ? TextOf(item) : std::wstring();
}

void NoteTreeView::SetNoteNodeText(int note, const std::wstring& text) {
    if (const HTREEITEM item = FindNote(note)) SetText(item, text);
    // The model too: the tree is filled from it again after the next change of structure.
    if (const auto at = model_.Find(note)) {
        model_.categories()[at->first].notes[at->second].text = text;
    }
}

// Default answer: a system-modal Yes/No box without an owner window; only Yes adds the file.
bool NoteTreeHost::ConfirmExternalNote(const std::wstring& question) {
    return MessageBoxW(nullptr, question.c_str(), L"Vellumpad",
                       MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL) == IDYES;
}

// hit.flags must include TVHT_ONITEM, so a point in a node's row but beside its label and icon
// gives null.
HTREEITEM NoteTreeView::NodeAt(POINT screen) const {
    TVHITTESTINFO hit{};
    hit.pt = screen;
    ScreenToClient(tree_, &hit.pt);
    HTREEITEM item = TreeView_HitTest(tree_, &hit);
    return item && (hit.flags & TVHT_ONITEM) ? item : nullptr;
}

// Null is never a note node.
bool NoteTreeView::IsNoteNode(HTREEITEM item) const {
    return item && (item == mainNode_ || !IsCategoryTag(TagOf(item)));
}

void NoteTreeView::SelectForDrop(HTREEITEM item) {
    if (!item || item == Selected()) return;
    filling_ = true;  // selecting is not a click: the note shown stays
    TreeView_SelectItem(tree_, item);
    filling_ = false;
}

// A note is only created when the model reports a number; a refused question, a missing category
// or no free number leave the tree unchanged.
void NoteTreeView::AddDroppedFile(const std::wstring& path) {
    std::wstring location;
    if (IsPictureFile(path)) {
        // A picture needs no question: its location is the path behind the prefix "ii".
        location = L"ii" + path;
    } else {
        std::wstring question = texts_.Text(
            kTextDoYouWantToAdd,
            L"Wollen Sie eine neue Zwischennotiz mit der externen Datei \"%s\" anlegen?");
        // Only the first %s is replaced; a translated text without one asks without the path.
        if (const size_t at = question.find(L"%s"); at != std::wstring::npos) {
            question.replace(at, 2, path);
        }
        if (!host_.ConfirmExternalNote(question)) return;
        location = path;
    }
    // The open states are copied before Fill wipes the control.
    RememberExpansion();
    // The drag selected the node under the cursor: the note goes into its category.
    const auto made =
        model_.NewSideNote(store_, texts_, SelectedCategory(), std::nullopt, location);
    if (made.noCategory) {
        Message(text_id::kCreateCategoryFirst,
                L"Bitte erstellen Sie zun\u00e4chst eine Kategorie!");
        return;
    }
    // No free note number: nothing to save or show.
    if (!made.number) return;
    Save();
    Fill();
    // Showing happens here because SelectNoteNode selects with filling_ set, so its selection
    // change shows nothing.
    notes_.ShowNoteNumber(*made.number);
    SelectNoteNode(*made.number, 0);
}

// With a category or nothing selected the text is dropped. The main node's tag is 0, so it is
// mapped to kMainNote explicitly.
void NoteTreeView::AppendDroppedText(const std::wstring& text) {
    HTREEITEM item = Selected();
    if (!IsNoteNode(item)) return;
    notes_.ShowNoteNumber(item == mainNode_ ? kMainNote : static_cast<int>(TagOf(item)));
    host_.AppendToShownNote(text);
}

// TVS_EDITLABELS is added to the existing style because renaming relies on the label-edit
// notifications. A null tree leaves the view with no control and no subclass.
void NoteTreeView::Attach(HWND tree) {
    tree_ = tree;
    if (!tree_) return;
    SetWindowLongPtrW(tree_, GWL_STYLE, GetWindowLongPtrW(tree_, GWL_STYLE) | TVS_EDITLABELS);
    SubclassTree();
}

// Builds afresh: nothing is read from the control, and the open state comes only from the stored
// collapse mask.
void NoteTreeView::BuildTree(bool firstStart) {
    // The third argument is true here and false in RebuildTree.
    model_.Build(store_, texts_, true);
    model_.ApplyCollapseMask(store_.Get(setting::kCollapsedCategories));
    // The first start's stored mask is "0", yet its first category opens so the new user sees
    // the notes there.
    if (firstStart && !model_.categories().empty()) model_.categories().front().expanded = true;
    Fill();
}

// The open state is carried across Build by category number rather than by index.
void NoteTreeView::RebuildTree(const std::set<int>& excluded) {
    RememberExpansion();
    std::set<int> expanded;
    for (const TreeCategory& category : model_.categories()) {
        if (category.expanded) expanded.insert(category.number);
    }
    model_.Build(store_, texts_, false, excluded);
    for (TreeCategory& category : model_.categories()) {
        category.expanded = expanded.count(category.number) != 0;
    }
    Fill();
}

// Walks only the top-level nodes after the main node; without a control or a main node there is
// nothing to read.
void NoteTreeView::RememberExpansion() {
    if (!tree_ || !mainNode_) return;
    for (HTREEITEM item = TreeView_GetNextSibling(tree_, mainNode_); item;
         item = TreeView_GetNextSibling(tree_, item)) {
        const LPARAM tag = TagOf(item);
        // A category without notes cannot be open in the control; it keeps what it had.
        if (!IsCategoryTag(tag) || CategoryIndex(tag) >= model_.categories().size() ||
            !TreeView_GetChild(tree_, item)) {
            continue;
        }
        // For categories with children the control's TVIS_EXPANDED bit is taken as it stands.
        model_.categories()[CategoryIndex(tag)].expanded =
            (TreeView_GetItemState(tree_, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    }
}

// The control's current state is copied first, so a category the user closed since the last change
// is written closed.
std::wstring NoteTreeView::CollapseMask() {
    RememberExpansion();
    return model_.CollapseMask();
}

// filling_ stays set for the whole refill, since deleting, inserting and selecting by code raise
// TVN_SELCHANGED, which must not switch notes.
void NoteTreeView::Fill() {
    filling_ = true;
    // Redraw is off while every node is deleted and inserted again, so the control paints once.
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    TreeView_DeleteAllItems(tree_);
    // Handles of the old nodes are invalid from here on; mainNode_ and every lookup use the new
    // ones.
    mainNode_ = Insert(TVI_ROOT, texts_.Text(text_id::kMainNote), kMainTag, false);
    for (size_t c = 0; c < model_.categories().size(); ++c) {
        const TreeCategory& category = model_.categories()[c];
        HTREEITEM node = Insert(TVI_ROOT, category.name, CategoryTag(c), true);
        for (const TreeNote& note : category.notes) Insert(node, note.text, note.number, false);
        // Only categories with notes can open; an expanded flag on an empty one has no effect in
        // the control.
        if (category.expanded) TreeView_Expand(tree_, node, TVE_EXPAND);
    }
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    // The shown note's node is selected; inside a closed category the category stands for it,
    // since selecting the note would open the category the user closed.
    HTREEITEM shown = FindNote(notes_.current());
    // Example: note 7 shown inside a closed category, so its parent gets the selection and the
    // category stays closed.
    if (HTREEITEM parent = shown ? TreeView_GetParent(tree_, shown) : nullptr;
        parent && !(TreeView_GetItemState(tree_, parent, TVIS_EXPANDED) & TVIS_EXPANDED)) {
        shown = parent;
    }
    if (shown) TreeView_SelectItem(tree_, shown);
    filling_ = false;
}

// Only the bold bit is in stateMask, so other state flags are left to the control; categories are
// inserted bold, notes plain, each at the end of its parent.
HTREEITEM NoteTreeView::Insert(HTREEITEM parent, const std::wstring& text, LPARAM tag, bool bold) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    // The control copies the text on insertion, so pointing at the string's buffer for the call is
    // enough.
    insert.item.pszText = const_cast<wchar_t*>(text.c_str());
    insert.item.lParam = tag;
    insert.item.stateMask = TVIS_BOLD;
    insert.item.state = bold ? TVIS_BOLD : 0;
    return TreeView_InsertItem(tree_, &insert);
}

// A null item or a failed query gives kMainTag, 0, which counts as neither a category nor a side
// note; LockNote relies on that to do nothing without a selection.
LPARAM NoteTreeView::TagOf(HTREEITEM item) const {
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    return item && TreeView_GetItem(tree_, &data) ? data.lParam : kMainTag;
}

// The text is read into a 512-character buffer: a longer node text comes back cut, and a failed
// query gives an empty string because the buffer starts zeroed.
std::wstring NoteTreeView::TextOf(HTREEITEM item) const {
    wchar_t buffer[512] = {};
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = buffer;
    data.cchTextMax = 512;
    TreeView_GetItem(tree_, &data);
    return buffer;
}

void NoteTreeView::SetText(HTREEITEM item, const std::wstring& text) {
    TVITEMW data{};
    data.mask = TVIF_TEXT;
    data.hItem = item;
    data.pszText = const_cast<wchar_t*>(text.c_str());
    TreeView_SetItem(tree_, &data);
}

HTREEITEM NoteTreeView::Selected() const { return TreeView_GetSelection(tree_); }

// GetMessagePos gives the screen position of the message being handled, not where the pointer is
// now; GET_X_LPARAM keeps negative coordinates on monitors left of or above the primary one.
HTREEITEM NoteTreeView::ClickedNode() const {
    const DWORD pos = GetMessagePos();
    return NodeAt({GET_X_LPARAM(pos), GET_Y_LPARAM(pos)});
}

// Linear search through the children of every category; the main note is found without a search.
HTREEITEM NoteTreeView::FindNote(int note) const {
    if (note == kMainNote) return mainNode_;
    for (HTREEITEM c = TreeView_GetNextSibling(tree_, mainNode_); c;
         c = TreeView_GetNextSibling(tree_, c)) {
        for (HTREEITEM n = TreeView_GetChild(tree_, c); n; n = TreeView_GetNextSibling(tree_, n)) {
            if (TagOf(n) == note) return n;
        }
    }
    return nullptr;
}

// The previous filling_ is restored rather than cleared, so a call made during a fill does not end
// the fill's protection early.
void NoteTreeView::SelectNoteNode(int note, wchar_t mark) {
    HTREEITEM node = FindNote(note);
    if (!node) return;
    const bool wasFilling = filling_;
    filling_ = true;
    TreeView_SelectItem(tree_, node);
    filling_ = wasFilling;
    // Mark 0 only selects; the main node never carries a mark.
    if (mark == 0 || node == mainNode_) return;
    std::wstring text = TextOf(node);
    // Only a text already ending in '@' or '_' changes: "Plan_" with mark '@' becomes "Plan@",
    // while "Plan" stays as it is. The model copy is kept equal so the next Fill shows the same.
    if (!text.empty() && (text.back() == L'@' || text.back() == L'_')) {
        text.back() = mark;
        SetText(node, text);
        if (const auto at = model_.Find(note)) {
            model_.categories()[at->first].notes[at->second].text = text;
        }
    }
}

// Categories and an empty selection show nothing; the main node passes its tag, 0, as the number.
void NoteTreeView::ShowSelected() {
    const HTREEITEM item = Selected();
    if (!item) return;
    const LPARAM tag = TagOf(item);
    if (IsCategoryTag(tag)) return;
    notes_.ShowNoteNumber(static_cast<int>(tag));
}

// Collects every non-category node in display order, whether its category is open or closed, so a
// step can land inside a closed category.
void NoteTreeView::ShowNextNode(bool backwards) {
    std::vector<HTREEITEM> notes;
    for (HTREEITEM root = TreeView_GetRoot(tree_); root;
         root = TreeView_GetNextSibling(tree_, root)) {
        if (!IsCategoryTag(TagOf(root))) notes.push_back(root);
        for (HTREEITEM child = TreeView_GetChild(tree_, root); child;
             child = TreeView_GetNextSibling(tree_, child)) {
            if (!IsCategoryTag(TagOf(child))) notes.push_back(child);
        }
    }
    if (notes.empty()) return;
    HTREEITEM from = Selected();
    // Without a selection, the shown note's node is the starting point.
    if (!from) from = notes_.current() == 0 ? mainNode_ : FindNote(notes_.current());
    // From a category the way leads on to its first child (forwards) or the note before it.
    size_t at = notes.size();
    // Example with notes [main, 5, 7, 9] and a category whose first child is 7: forwards, at
    // becomes 1 and the next is 7; backwards, at stays 2 and the next is 5.
    if (from && IsCategoryTag(TagOf(from))) {
        HTREEITEM child = TreeView_GetChild(tree_, from);
        const auto found = std::find(notes.begin(), notes.end(), child);
        if (found != notes.end()) {
            at = size_t(found - notes.begin());
            if (!backwards) at = (at + notes.size() - 1) % notes.size();
        }
    } else {
        at = size_t(std::find(notes.begin(), notes.end(), from) - notes.begin());
    }
    // A start not in the list, such as an empty category or no node at all, counts as the first
    // entry, so forwards goes to the second.
    if (at == notes.size()) at = 0;
    const size_t next =
        backwards ? (at + notes.size() - 1) % notes.size() : (at + 1) % notes.size();
    // A selection made by code is reported as TVC_UNKNOWN and ignored in OnNotify, so ShowSelected
    // shows the note.
    TreeView_SelectItem(tree_, notes[next]);
    ShowSelected();
}

void NoteTreeView::Save() { model_.SaveCategories(store_); }

// The text comes from the catalogue by id, with the German text as fallback; the box is
// system-modal and owned by the tree's parent.
void NoteTreeView::Message(int id, std::wstring_view german) {
    MessageBoxW(GetParent(tree_), texts_.Text(id, german).c_str(), L"Vellumpad",
                MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
}

size_t NoteTreeView::SelectedCategory() const {
    // The selected category, or the category of the selected note, else the first.
    if (HTREEITEM item = Selected(); item && item != mainNode_) {
        const LPARAM tag = TagOf(item);
        if (IsCategoryTag(tag)) return CategoryIndex(tag);
        if (HTREEITEM parent = TreeView_GetParent(tree_, item)) {
            // A note's parent is always a category, since Fill puts no children under the main
            // node.
            return CategoryIndex(TagOf(parent));
        }
    }
    // 0 is returned even when the model has no category; callers test noCategory on the result.
    return 0;
}

// The new note goes into the category chosen by SelectedCategory.
void NoteTreeView::NewNote() {
    RememberExpansion();
    const auto made = model_.NewSideNote(store_, texts_, SelectedCategory(), std::nullopt);
    if (made.noCategory) {
        Message(text_id::kCreateCategoryFirst,
                L"Bitte erstellen Sie zun\u00e4chst eine Kategorie!");
        return;
    }
    if (!made.number) return;  // all 999 numbers in use
    Save();
    Fill();
    notes_.ShowNoteNumber(*made.number);
    SelectNoteNode(*made.number, 0);
}

// The main note, a category, or any note while the text is locked cannot be deleted.
void NoteTreeView::DeleteNote() {
    HTREEITEM item = Selected();
    const LPARAM tag = TagOf(item);
    if (!item || item == mainNode_ || IsCategoryTag(tag) || host_.TextLocked()) return;
    // The node's text, mark included, replaces the first %s.
    std::wstring question = texts_.Text(kTextReallyDeleteVellumpadS);
    if (const size_t at = question.find(L"%s"); at != std::wstring::npos) {
        question.replace(at, 2, TextOf(item));
    }
    if (MessageBoxW(GetParent(tree_), question.c_str(), L"Vellumpad",
                    MB_YESNO | MB_ICONINFORMATION | MB_SYSTEMMODAL) != IDYES) {
        return;
    }
    notes_.ShowNote(0);  // saves the note being left
    // If leaving the note failed, the shown note is not the main one and nothing is deleted.
    if (notes_.current() != kMainNote) return;
    RememberExpansion();
    model_.DeleteNote(store_, files_, notes_.dataFolder(), static_cast<int>(tag));
    Fill();
}

// After Fill the new category is found by its tag, then selected and opened for renaming at once.
void NoteTreeView::NewCategory() {
    RememberExpansion();
    const size_t index = model_.NewCategory(texts_.Text(text_id::kNewCategory, L"Neue Kategorie"));
    Save();
    Fill();
    for (HTREEITEM c = TreeView_GetNextSibling(tree_, mainNode_); c;
         c = TreeView_GetNextSibling(tree_, c)) {
        if (TagOf(c) == CategoryTag(index)) {
            TreeView_SelectItem(tree_, c);
            // Focus goes to the tree first, so the label edit starts on the focused control.
            SetFocus(tree_);
            TreeView_EditLabel(tree_, c);
        }
    }
}

// Only a selected category counts; when the model refuses because it still holds notes, the
// control is not refilled.
void NoteTreeView::DeleteCategory() {
    const LPARAM tag = TagOf(Selected());
    if (!IsCategoryTag(tag)) return;
    RememberExpansion();
    if (!model_.DeleteCategory(store_, CategoryIndex(tag))) {
        Message(text_id::kCategoryNotEmpty,
                L"Die Kategorie muss leer sein bevor sie gel\u00f6scht werden kann!");
        return;
    }
    Fill();
}

// Only a side note whose text ends in '_' can be locked: "Plan_" becomes "Plan@" in the control
// and in the model.
void NoteTreeView::LockNote() {
    HTREEITEM item = Selected();
    const LPARAM tag = TagOf(item);
    std::wstring text = TextOf(item);
    if (IsCategoryTag(tag) || tag == kMainTag || text.empty() || text.back() != L'_') return;
    text.back() = L'@';
    SetText(item, text);
    if (const auto at = model_.Find(static_cast<int>(tag))) {
        model_.categories()[at->first].notes[at->second].text = text;
    }
    notes_.ShowNote(0);  // writes the note encrypted with the cached password
    // The cached password is dropped only after the write that uses it.
    notes_.ForgetPassword(static_cast<int>(tag));
}

void NoteTreeView::RunCommand(UINT command) {
    switch (command) {
        case kCmdNewNote:
            NewNote();
            break;
        case kCmdDeleteNote:
            DeleteNote();
            break;
        case kCmdNewCategory:
            NewCategory();
            break;
        case kCmdDeleteCategory:
            DeleteCategory();
            break;
        case kCmdLock:
            LockNote();
            break;
        case kCmdRename:
            // The main node cannot be renamed; TVN_BEGINLABELEDIT refuses it as well.
            if (HTREEITEM item = Selected(); item && item != mainNode_) {
                SetFocus(tree_);
                TreeView_EditLabel(tree_, item);
            }
            break;
        case kCmdSort:
            // Sorting works only on a selected category, and open states are kept across the
            // refill.
            if (const LPARAM tag = TagOf(Selected()); IsCategoryTag(tag)) {
                RememberExpansion();
                model_.SortCategory(CategoryIndex(tag));
                Save();
                Fill();
            }
            break;
        case kCmdPreferences: {
            HTREEITEM item = Selected();
            LPARAM tag = TagOf(item);
            // For a category, its first note is selected and that note's preferences open; an
            // empty category opens nothing.
            if (IsCategoryTag(tag)) {
                HTREEITEM child = TreeView_GetChild(tree_, item);
                if (!child) break;
                TreeView_SelectItem(tree_, child);
                tag = TagOf(child);
            }
            // tag > 0 leaves out the main note (0) and categories (negative).
            if (tag > 0) host_.OpenNotePreferences(static_cast<int>(tag));
            break;
        }
        case kCmdManager:
            host_.OpenNoteManager();
            break;
        case kCmdFind:
            host_.OpenFind();
            break;
        default:
            // Ids from the notes submenu are kCmdNoteBase plus the note number, so 0x5201 shows
            // note 1; the range ends at kMaxSideNote.
            if (command > kCmdNoteBase && command <= kCmdNoteBase + kMaxSideNote) {
                notes_.ShowNoteNumber(static_cast<int>(command - kCmdNoteBase));
            }
            break;
    }
}

// Builds the popup anew each time: a notes submenu from ScanNotesMenu, then commands that depend
// on the selected node. From the button no node is considered, so only the node-independent
// entries and the manager appear.
void NoteTreeView::ShowPopup(POINT screen, bool fromButton) {
    HMENU menu = CreatePopupMenu();
    HMENU notesMenu = CreatePopupMenu();
    const auto items = ScanNotesMenu(store_);
    for (const NotesMenuItem& item : items) {
        AppendMenuW(notesMenu, MF_STRING, kCmdNoteBase + item.number, item.caption.c_str());
    }
    // An empty list still gets one greyed entry, so the submenu is never empty.
    if (items.empty())
        AppendMenuW(notesMenu, MF_STRING | MF_GRAYED, 0, texts_.Text(kTextEmptyExit).c_str());
    HTREEITEM item = fromButton ? nullptr : Selected();
    const LPARAM tag = TagOf(item);
    const bool onMain = item == mainNode_;
    const std::wstring text = item ? TextOf(item) : std::wstring();
    auto add = [&](UINT id, int textId, bool enabled = true) {
        AppendMenuW(menu, MF_STRING | (enabled ? 0 : MF_GRAYED), id, texts_.Text(textId).c_str());
    };
    // Lock is offered only for a side note whose text ends in '_', the one case LockNote acts on.
    if (item && !IsCategoryTag(tag) && !text.empty() && text.back() == L'_' && !onMain) {
        add(kCmdLock, 401);
    }
    if (item && IsCategoryTag(tag)) add(kCmdSort, 404);
    if (host_.CanFind()) add(kCmdFind, 128);
    if (item && !onMain) add(kCmdPreferences, 387);
    if (fromButton) add(kCmdManager, 347);
    // Rename and delete appear greyed on the main node instead of missing.
    if (item) add(kCmdRename, 187, !onMain);
    add(kCmdNewNote, 369);
    if (item && !IsCategoryTag(tag)) add(kCmdDeleteNote, 388, !onMain && !host_.TextLocked());
    add(kCmdNewCategory, 367);
    if (item && IsCategoryTag(tag)) add(kCmdDeleteCategory, 368);
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(notesMenu),
                texts_.Text(kTextNotesNoteManagerPreferences).c_str());
    // TPM_RETURNCMD makes the choice the return value, 0 when dismissed, and sends no WM_COMMAND;
    // the command runs only after the menu is destroyed.
    const UINT chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, screen.x, screen.y, 0,
                                       GetParent(tree_), nullptr);
    DestroyMenu(menu);  // destroys the submenu with it
    if (chosen) RunCommand(chosen);
}

// Notifications from other controls are left to the caller; for the tree, true means handled, with
// *result holding the value WM_NOTIFY must return.
bool NoteTreeView::OnNotify(const NMHDR& header, LRESULT* result) {
    if (header.hwndFrom != tree_) return false;
    *result = 0;
    switch (header.code) {
        case NM_CUSTOMDRAW: {
            // The tree takes the note's colours; its selection must stay readable on them
            // when the tree does not have the focus.
            auto& draw = *reinterpret_cast<NMTVCUSTOMDRAW*>(const_cast<NMHDR*>(&header));
            // CDRF_NOTIFYITEMDRAW asks for an item-prepaint notification per node; only selected
            // nodes get the system highlight colours.
            if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
                *result = CDRF_NOTIFYITEMDRAW;
            } else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT &&
                       (draw.nmcd.uItemState & CDIS_SELECTED)) {
                draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
                draw.clrTextBk = GetSysColor(COLOR_HIGHLIGHT);
                *result = CDRF_DODEFAULT;
            }
            return true;
        }
        case TVN_SELCHANGEDW: {
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
            // Changes made by code during a fill, or reported as TVC_UNKNOWN, show nothing.
            if (filling_ || change.action == TVC_UNKNOWN) return true;
            if (change.action == TVC_BYKEYBOARD) {
                keyboardBrowsing_ = true;
                return true;  // browsing shows nothing until Enter or Space
            }
            keyboardBrowsing_ = false;
            ShowSelected();
            return true;
        }
        case NM_CLICK: {
            keyboardBrowsing_ = false;
            HTREEITEM item = ClickedNode();
            // A click beside every node does nothing.
            if (!item) return true;
            if (IsCategoryTag(TagOf(item))) {
                // A click on a category with notes shows its first note; the control must not
                // select the category itself afterwards.
                if (HTREEITEM child = TreeView_GetChild(tree_, item)) {
                    TreeView_SelectItem(tree_, child);
                    ShowSelected();
                    *result = 1;
                }
            } else if (item == Selected()) {
                // Already selected (by a right click, the keyboard or a drag over it): the
                // control reports no change, yet the click means "show this note".
                ShowSelected();
            }
            return true;
        }
        case NM_RCLICK: {
            const DWORD pos = GetMessagePos();
            // The node under the pointer is selected and shown before its menu opens.
            if (HTREEITEM item = ClickedNode()) {
                keyboardBrowsing_ = false;
                TreeView_SelectItem(tree_, item);
                ShowSelected();
            }
            // A click on empty space still opens the menu, then for whatever node is selected.
            ShowPopup({GET_X_LPARAM(pos), GET_Y_LPARAM(pos)}, false);
            *result = 1;
            return true;
        }
        case TVN_BEGINLABELEDITW: {
            const auto& info = reinterpret_cast<const NMTVDISPINFOW&>(header);
            // The main note's label cannot be edited: TRUE cancels the edit.
            if (info.item.hItem == mainNode_) {
                *result = TRUE;
                return true;
            }
            // The lock mark is taken off the edit box's text and kept in removedMark_, so the user
            // edits only the name.
            removedMark_ = 0;
            std::wstring text = TextOf(info.item.hItem);
            if (!text.empty() && (text.back() == L'@' || text.back() == L'_')) {
                removedMark_ = text.back();
                text.pop_back();
                if (HWND edit = TreeView_GetEditControl(tree_)) SetWindowTextW(edit, text.c_str());
            }
            return true;
        }
        case TVN_ENDLABELEDITW: {
            const auto& info = reinterpret_cast<const NMTVDISPINFOW&>(header);
            // A null text means the edit was cancelled; the mark stays, since the node's text was
            // never changed.
            if (!info.item.pszText) return true;  // cancelled
            const std::wstring name = info.item.pszText;
            const LPARAM tag = TagOf(info.item.hItem);
            if (info.item.hItem == mainNode_) return true;
            if (IsCategoryTag(tag)) {
                // For a category, TRUE tells the control to take the edited text as its label once
                // the model has accepted the name.
                if (model_.RenameCategory(store_, CategoryIndex(tag), name)) *result = TRUE;
                return true;
            }
            // A refused note name leaves the old text with its mark, since the result stays 0.
            if (!NoteTreeModel::RenameNote(store_, static_cast<int>(tag), name)) return true;
            std::wstring shown = name;
            // The mark removed at the start of the edit goes back: name "Plan" with mark '@' shows
            // "Plan@".
            if (removedMark_) shown += removedMark_;
            SetText(info.item.hItem, shown);
            if (const auto at = model_.Find(static_cast<int>(tag))) {
                model_.categories()[at->first].notes[at->second].text = shown;
            }
            // The shown note's title gets the bare name without the mark.
            notes_.RetitleShown(static_cast<int>(tag), name);
            return true;  // the text is set already
        }
        case TVN_KEYDOWN: {
            const auto& key = reinterpret_cast<const NMTVKEYDOWN&>(header);
            switch (key.wVKey) {
                case VK_DELETE:
                    // Delete and F2 are always consumed, even when nothing happens.
                    if (!host_.TextLocked()) DeleteNote();
                    *result = 1;
                    return true;
                case VK_F2:
                    // Shift+F2 does nothing here; GetKeyState is negative while Shift is down.
                    if (GetKeyState(VK_SHIFT) >= 0) RunCommand(kCmdRename);
                    *result = 1;
                    return true;
                case VK_SPACE:
                    // Space ends keyboard browsing: the selected note is shown and the text gets
                    // the focus.
                    keyboardBrowsing_ = false;
                    ShowSelected();
                    host_.FocusText();
                    *result = 1;  // swallowed
                    return true;
                default:
                    // Other keys keep result 0 and the control's default handling.
                    return true;
            }
        }
        // Enter does what Space does; the subclass drops the matching WM_CHAR.
        case NM_RETURN:
            keyboardBrowsing_ = false;
            ShowSelected();
            host_.FocusText();
            *result = 1;
            return true;
        case TVN_BEGINDRAGW: {
            const auto& drag = reinterpret_cast<const NMTREEVIEWW&>(header);
            // The drag is tracked by hand: the capture routes mouse moves and the button release
            // to the subclass procedure.
            dragged_ = drag.itemNew.hItem;
            SetCapture(tree_);
            return true;
        }
        default:
            return false;
    }
}

// dragged_ is cleared before ReleaseCapture, so the WM_CAPTURECHANGED it sends does not touch the
// ended drag.
void NoteTreeView::OnEndDrag(POINT client) {
    HTREEITEM source = dragged_;
    dragged_ = nullptr;
    ReleaseCapture();
    TreeView_SelectDropTarget(tree_, nullptr);
    TVHITTESTINFO hit{};
    hit.pt = client;
    // The point is in client coordinates already; no node under it means no drop.
    HTREEITEM target = TreeView_HitTest(tree_, &hit);
    if (!source || !target || target == source) return;
    RememberExpansion();
    if (source == mainNode_) {
        // The main note dropped on the main node does nothing; anywhere else it becomes a new side
        // note.
        if (target != mainNode_) DropMainNote(target);
        return;
    }
    const LPARAM from = TagOf(source), to = TagOf(target);
    if (IsCategoryTag(from)) {
        // Categories move only relative to other categories, and the model may refuse the move
        // too.
        if (!IsCategoryTag(to) ||
            !model_.MoveCategoryAfter(CategoryIndex(from), CategoryIndex(to))) {
            return;
        }
    } else {
        // Side notes cannot be dropped onto the main note.
        if (target == mainNode_) return;
        HTREEITEM sourceParent = TreeView_GetParent(tree_, source);
        size_t fromIndex = 0;
        // Positions are counted by walking siblings up to the node: the third child of its
        // category gives 2.
        for (HTREEITEM n = TreeView_GetChild(tree_, sourceParent); n && n != source;
             n = TreeView_GetNextSibling(tree_, n)) {
            ++fromIndex;
        }
        const size_t fromCategory = CategoryIndex(TagOf(sourceParent));
        if (IsCategoryTag(to)) {
            // Onto a category, the note goes in with no position given.
            model_.MoveNote(fromCategory, fromIndex, CategoryIndex(to), std::nullopt);
        } else {
            HTREEITEM targetParent = TreeView_GetParent(tree_, target);
            size_t afterIndex = 0;
            for (HTREEITEM n = TreeView_GetChild(tree_, targetParent); n && n != target;
                 n = TreeView_GetNextSibling(tree_, n)) {
                ++afterIndex;
            }
            // Onto a note, the target's position among its siblings is passed.
            model_.MoveNote(fromCategory, fromIndex, CategoryIndex(TagOf(targetParent)),
                            afterIndex);
        }
    }
    Save();
    Fill();
}

void NoteTreeView::DropMainNote(HTREEITEM target) {
    RememberExpansion();
    // As a child of a category, or right after a note.
    size_t category = 0;
    std::optional<size_t> after;
    // Dropped on a category: the new note goes into it with no position.
    if (IsCategoryTag(TagOf(target))) {
        category = CategoryIndex(TagOf(target));
    } else {
        HTREEITEM parent = TreeView_GetParent(tree_, target);
        // The main node has no parent, so a drop on it creates nothing.
        if (!parent) return;
        category = CategoryIndex(TagOf(parent));
        size_t index = 0;
        for (HTREEITEM n = TreeView_GetChild(tree_, parent); n && n != target;
             n = TreeView_GetNextSibling(tree_, n)) {
            ++index;
        }
        after = index;
    }
    // The main note's text and whether it is untitled are read before NewSideNote and
    // ShowNoteNumber switch notes.
    const std::wstring text = notes_.MainText();
    const bool untitled = notes_.MainCaption() == texts_.Text(text_id::kUntitled);
    const auto made = model_.NewSideNote(store_, texts_, category, after);
    if (!made.number) return;
    Save();
    Fill();
    notes_.ShowNoteNumber(*made.number);
    // Showing the new note can fail; then nothing is appended and the main note is not emptied.
    if (notes_.current() != *made.number) return;
    SelectNoteNode(*made.number, 0);
    host_.AppendToShownNote(text);
    // An untitled main note moves into the new note; one with a file is only copied.
    if (untitled) notes_.EmptyMainNote();
}

void NoteTreeView::SubclassTree() {
    // Each tree message goes through OnTreeMessage, which returns a value only for the messages it
    // consumes.
    treeSubclass_.Attach(tree_, [this](HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnTreeMessage(tree, message, wParam, lParam);
    });
}

std::optional<LRESULT> NoteTreeView::OnTreeMessage(HWND hwnd, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            // During a drag the drop highlight marks only valid targets: never the main node, and
            // for a dragged category only other categories.
            if (dragged_) {
                TVHITTESTINFO hit{};
                hit.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                HTREEITEM over = TreeView_HitTest(hwnd, &hit);
                const bool draggingCategory = IsCategoryTag(TagOf(dragged_));
                const bool valid =
                    over && over != mainNode_ && (!draggingCategory || IsCategoryTag(TagOf(over)));
                TreeView_SelectDropTarget(hwnd, valid ? over : nullptr);
                // Mouse moves are consumed while a drag is on.
                return 0;
            }
            break;
        case WM_LBUTTONUP:
            if (dragged_) {
                OnEndDrag({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                return 0;
            }
            break;
        case WM_CAPTURECHANGED:
            // lParam names the window that takes the capture; if that is another window, the drag
            // ends without a drop.
            if (dragged_ && reinterpret_cast<HWND>(lParam) != hwnd) {
                dragged_ = nullptr;
                TreeView_SelectDropTarget(hwnd, nullptr);
            }
            break;
        case WM_CHAR:
            // Enter and Space were handled in the key-down stage; their characters would beep.
            if (wParam == VK_RETURN || wParam == VK_SPACE) return 0;
            break;
        case WM_GETDLGCODE:
            // DLGC_WANTALLKEYS, added to the control's own code, keeps Enter, Tab and Escape in
            // the tree instead of the dialog manager.
            return ui::Subclass::Next(hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
        default:
            break;
    }
    return std::nullopt;
}

}  // namespace vp
