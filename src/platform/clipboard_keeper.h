// Keeps the clipboard across a Windows shutdown: its text, or else its picture, is written to
// a file in the notes folder when Windows ends the program, and put back at the next start.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/ansi_codec.h"

namespace vp::win {

enum class ClipboardKept { Nothing, Text, Picture, Failed };

// Writes the clipboard's text to `vclptemp.$$$` or, when it holds no text, its picture to
// `vclbtemp.$$$` in folder (atomically; the file of the other kind is removed so that an older
// clipboard never comes back). An empty clipboard writes nothing. owner opens the clipboard.
ClipboardKept KeepClipboard(HWND owner, std::wstring_view folder, const AnsiCodec& codec);

// Puts the kept picture, or else the kept text, back on the clipboard and deletes its file.
// A file that cannot be put back now (the clipboard busy) stays for the next start.
ClipboardKept RestoreKeptClipboard(HWND owner, std::wstring_view folder, const AnsiCodec& codec);

}  // namespace vp::win
