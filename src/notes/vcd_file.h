// Reading and writing encrypted note files (".vcd") and encrypted side-note files, with the
// messages the user sees. The windows (password dialog, message boxes) come in through small
// callbacks so that all of this runs in the native tests.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_lookup.h"
#include "base/ansi_codec.h"
#include "base/file_system.h"
#include "core/user_messages.h"
#include "notes/note_cipher.h"
#include "notes/secure_string.h"

// <windows.h> maps DecryptFile to the EFS function DecryptFileW, which this program never uses;
// without this the name below would change in code that includes both.
#ifdef DecryptFile
#undef DecryptFile
#endif

namespace vp {

// Asks for the code of a file in the given format (1 to 3) with "Hide code" ticked; an empty
// result means the user gave none or cancelled.
using PasswordPrompt = std::function<SecureWString(int format)>;

// What the ciphers need from the program: the code page, the shared settings and the random
// source for the format-3 filler.
struct CipherContext {
    const AnsiCodec& codec;
    CipherSettings settings;
    RandomSource& random;

    // The password's ANSI bytes in wiped memory.
    SecureBytes KeyBytes(const SecureWString& password) const;
};

enum class DecryptStatus { Ok, Failed, Cancelled };

struct DecryptFileResult {
    DecryptStatus status = DecryptStatus::Failed;
    std::wstring text;  // only with Ok
};

struct DecryptFileDeps {
    const FileSystem& files;
    const CipherContext& cipher;
    const TextLookup& text;
    UserMessages& messages;
    const PasswordPrompt& askPassword;
};

// Opens an encrypted file: checks its marker, asks for the code and decrypts. Every failure is
// shown to the user (Failed); no code given gives Cancelled. A failure never returns part of a
// text. The code is forgotten before returning.
DecryptFileResult DecryptFile(std::wstring_view path, const DecryptFileDeps& deps);

// The content of an encrypted ".vcd" file in the given format (1 to 3) for a text; nullopt when
// the code is unusable (format 1: not a number from 1 to 1000; 2 and 3: empty) or the cipher
// failed.
std::optional<std::string> BuildVcdFile(int format, std::wstring_view text,
                                        const SecureWString& code, const CipherContext& cipher);

// ---- encrypted side notes -------------------------------------------------------------------
// An encrypted side note's file: "VellumpadVcd3", the format-3 ciphertext of the text and one
// NUL, CR LF. The NUL lets a wrong password be noticed when the note is opened.

bool IsEncryptedSideNoteFile(std::string_view fileBytes);  // begins with "VellumpadVcd3"

// Empty when the cipher failed: the caller then keeps the note shown and its file untouched.
std::string BuildSideNoteFile(std::wstring_view text, const SecureWString& password,
                              const CipherContext& cipher);

struct SideNoteDecryption {
    bool verified = false;  // the plain text ended in NUL: the password was right
    std::wstring text;      // without the NUL; what came out when not verified
};
SideNoteDecryption DecryptSideNoteFile(std::string_view fileBytes, const SecureWString& password,
                                       const CipherContext& cipher);

}  // namespace vp
