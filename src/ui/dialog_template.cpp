#include "ui/dialog_template.h"

namespace vp::ui {

DialogTemplate::DialogTemplate(std::wstring_view caption, short width, short height) {
    Put(1);       // dlgVer
    Put(0xFFFF);  // signature: extended template
    PutDword(0);  // helpID
    PutDword(0);  // exStyle
    PutDword(DS_SHELLFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CENTER);
    countIndex_ = words_.size();
    Put(0);  // item count, filled by Add
    Put(0);  // x
    Put(0);  // y
    Put(static_cast<WORD>(width));
    Put(static_cast<WORD>(height));
    Put(0);  // no menu
    Put(0);  // default class
    PutString(caption);
    Put(8);  // point size
    Put(FW_NORMAL);
    Put(0x0100);  // italic FALSE, charset DEFAULT_CHARSET (1)
    PutString(L"MS Shell Dlg");
}

void DialogTemplate::Add(WORD classAtom, WORD id, std::wstring_view text, DWORD style, short x,
                         short y, short width, short height, DWORD exStyle) {
    Align();
    PutDword(0);  // helpID
    PutDword(exStyle);
    PutDword(style | WS_CHILD | WS_VISIBLE);
    Put(static_cast<WORD>(x));
    Put(static_cast<WORD>(y));
    Put(static_cast<WORD>(width));
    Put(static_cast<WORD>(height));
    PutDword(id);
    Put(0xFFFF);
    Put(classAtom);
    PutString(text);
    Put(0);  // no creation data
    ++words_[countIndex_];
}

void DialogTemplate::Align() {
    if (words_.size() % 2) Put(0);
}

void DialogTemplate::PutDword(DWORD value) {
    Put(LOWORD(value));
    Put(HIWORD(value));
}

void DialogTemplate::PutString(std::wstring_view text) {
    for (wchar_t ch : text) Put(static_cast<WORD>(ch));
    Put(0);
}

}  // namespace vp::ui
