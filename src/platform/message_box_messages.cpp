/*
 * Maps each MessageKind to a MessageBox icon and shows the text with one OK button, system modal
 * and brought to the foreground. Info, and any value not listed, gets the information icon.
 */
#include "platform/message_box_messages.h"

namespace vp {

UINT MessageBoxMessages::StyleFor(MessageKind kind) {
    UINT icon = MB_ICONINFORMATION;
    switch (kind) {
        case MessageKind::Error:
            icon = MB_ICONERROR;
            break;
        case MessageKind::Warning:
            icon = MB_ICONWARNING;
            break;
        case MessageKind::Question:
            icon = MB_ICONQUESTION;
            break;
        case MessageKind::Info:
            break;
    }
    return MB_OK | icon | MB_SYSTEMMODAL | MB_SETFOREGROUND;
}

void MessageBoxMessages::Show(const std::wstring& text, const std::wstring& caption,
                              MessageKind kind) {
    MessageBoxW(owner_, text.c_str(), caption.c_str(), StyleFor(kind));
}

}  // namespace vp
