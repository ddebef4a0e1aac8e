// The two files that keep the clipboard across a Windows shutdown: its text in `vclptemp.$$$`
// and its picture in `vclbtemp.$$$` (a BMP file). These are the file formats; reading and
// filling the clipboard itself is platform/clipboard_keeper.h.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ansi_codec.h"

namespace vp {

inline constexpr wchar_t kKeptClipboardText[] = L"vclptemp.$$$";
inline constexpr wchar_t kKeptClipboardPicture[] = L"vclbtemp.$$$";

// The text file holds the system code page like every file the program writes, unless the
// text has characters the code page cannot hold: then it is UTF-8 behind a byte-order mark,
// so that nothing copied is lost. Decoding reads both.
std::string EncodeKeptText(std::wstring_view text, const AnsiCodec& codec);
std::wstring DecodeKeptText(std::string_view bytes, const AnsiCodec& codec);

// A packed device-independent bitmap (the clipboard's CF_DIB: header, colour masks, colour
// table, pixels) as a BMP file and back. nullopt when the bitmap's header does not describe
// the bytes it comes with: a damaged file never reaches the clipboard, where every program
// that pastes it would read past its end.
std::optional<std::string> BmpFileFromDib(std::string_view dib);
std::optional<std::string> DibFromBmpFile(std::string_view file);

}  // namespace vp
