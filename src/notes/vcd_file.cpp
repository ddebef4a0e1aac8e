/*
 * Opens and builds encrypted note files and encrypted side-note files. DecryptFile reads the file,
 * takes the format from its marker, asks for a code through the injected prompt and decrypts with
 * that format's routine. It reports every failure through deps.messages, using a localized text
 * that falls back to German. The builders encode the text to the code page and encrypt it with key
 * bytes derived from the code. The plain bytes are wiped when they go out of scope. Side-note
 * files use format 3 with a trailing NUL that checks the password on decryption.
 */
#include "notes/vcd_file.h"

#include "base/file_encoding.h"
#include "base/file_errors.h"
#include "texts/text_ids.h"

namespace vp {

namespace {

constexpr std::wstring_view kCaption = L"Vellumpad";
constexpr std::string_view kSideNoteMarker = "VellumpadVcd3";

// Wipes a narrow buffer that held plain text or key material when it goes out of scope.
struct WipeOnExit {
    // The guard holds a reference, so the guarded string must be declared before it and outlive
    // it. The string is then wiped on every path out of the scope, returns included.
    std::string& bytes;
    ~WipeOnExit() { WipeString(bytes); }
};

}  // namespace

SecureBytes CipherContext::KeyBytes(const SecureWString& password) const {
    // The password is encoded with the program's code page. The narrow copy is wiped once its
    // bytes have been copied into SecureBytes.
    std::string encoded = codec.Encode(password.view());
    SecureBytes key(encoded.begin(), encoded.end());
    WipeString(encoded);
    return key;
}

DecryptFileResult DecryptFile(std::wstring_view path, const DecryptFileDeps& deps) {
    // Every failure goes through fail. It shows the localized text plus an optional detail and
    // returns Failed with an empty text, so no partial plain text leaves this function.
    auto fail = [&](int id, std::wstring_view german, MessageKind kind,
                    std::wstring_view detail = {}) {
        std::wstring message = deps.text(id, german);
        message += detail;
        deps.messages.Show(message, std::wstring(kCaption), kind);
        return DecryptFileResult{DecryptStatus::Failed, {}};
    };
    auto invalidFile = [&] {
        return fail(kTextInvalidEncryptedFile, L"Ungültige verschlüsselte Datei!",
                    MessageKind::Error);
    };

    FileError readError = FileError::None;
    std::optional<std::string> content = deps.files.ReadAll(path, &readError);
    if (!content) {
        // A file that is too large gets its own message. Any other read error shows the generic
        // open error followed by that error's description.
        if (readError == FileError::TooLarge)
            return fail(kTextFileTooLargeOrWrong, L"Datei zu groß oder falsches Format!",
                        MessageKind::Error);
        return fail(kTextErrorOpeningTheFile, L"Fehler beim Öffnen der Datei: ", MessageKind::Error,
                    FileErrorDescription(readError));
    }
    const std::string& file = *content;

    int format = 0;
    // An unknown version gets an upgrade hint. Any other marker error counts as an invalid file.
    switch (ReadVcdFormat(file, &format)) {
        case VcdError::None:
            break;
        case VcdError::UnknownFormat:
            return fail(kTextCanTOpenThisEncryption,
                        L"Dieses Verschlüsselungsformat kann nicht geöffnet werden! Diese Version "
                        L"von Vellumpad unterstützt nur die Versionen 1, 2 und 3. Bitte laden Sie "
                        L"die neueste Version von Vellumpad herunter!",
                        MessageKind::Error);
        default:
            return invalidFile();
    }

    SecureWString code = deps.askPassword(format);
    // An empty code is the prompt's way of saying cancel, so Cancelled is returned without any
    // message.
    if (code.empty()) return {DecryptStatus::Cancelled, {}};

    std::string plain;
    // The guard is declared before decrypting, so the plain text is wiped on every return below,
    // failures included.
    WipeOnExit wipePlain{plain};
    VcdError error = VcdError::None;
    if (format == 1) {
        // Format 1 takes a numeric code; a code that is not a number becomes WrongCode without any
        // decryption. Formats 2 and 3 use the code's encoded bytes.
        std::optional<int64_t> numeric = ParseNumericCode(code.view());
        error = numeric ? DecryptFormat1File(file, *numeric, &plain) : VcdError::WrongCode;
    } else {
        SecureBytes key = deps.cipher.KeyBytes(code);
        if (format == 2)
            error = DecryptFormat2File(file, key, deps.cipher.settings.checkOffset, &plain);
        else
            plain = DecryptFormat3File(file, key, deps.cipher.settings.keySuffix);
    }
    // The code is wiped before any of the messages below is shown.
    code.Wipe();

    switch (error) {
        case VcdError::None:
            break;
        case VcdError::WrongCode:
            return fail(kTextWrongCode, L"Falscher Code!", MessageKind::Error);
        case VcdError::WrongPassword:
            return fail(kTextWrongCodeYouHaveTo,
                        L"Falscher Code! Achten Sie auch auf Groß- und Kleinschreibung",
                        MessageKind::Error);
        default:
            return invalidFile();
    }
    // The wide result is built before locals are destroyed, so wipePlain clears plain only after
    // DecodeNoteCopy has read it.
    return {DecryptStatus::Ok, DecodeNoteCopy(plain, deps.cipher.codec)};
}

std::optional<std::string> BuildVcdFile(int format, std::wstring_view text,
                                        const SecureWString& code, const CipherContext& cipher) {
    // An empty code gives nullopt before anything is encoded.
    if (code.empty()) return std::nullopt;
    std::string plain = EncodeNoteCopy(text, cipher.codec);
    WipeOnExit wipePlain{plain};
    switch (format) {
        case 1: {
            std::optional<int64_t> numeric = ParseNumericCode(code.view());
            // For example, "1000" is accepted and "1001" refused. Anything ParseNumericCode
            // rejects also gives nullopt.
            if (!numeric || *numeric > 1000) return std::nullopt;
            return BuildFormat1File(plain, *numeric);
        }
        case 2:
            return BuildFormat2File(plain, cipher.KeyBytes(code), cipher.settings.checkOffset);
        case 3:
            return BuildFormat3File(plain, cipher.KeyBytes(code), cipher.settings.keySuffix,
                                    cipher.random);
        // Any format number other than 1 to 3 gives nullopt.
        default:
            return std::nullopt;
    }
}

bool IsEncryptedSideNoteFile(std::string_view fileBytes) {
    // Only the prefix is checked; the rest of the bytes is not examined here.
    return fileBytes.starts_with(kSideNoteMarker);
}

std::string BuildSideNoteFile(std::wstring_view text, const SecureWString& password,
                              const CipherContext& cipher) {
    if (password.empty()) return {};
    std::string plain = EncodeNoteCopy(text, cipher.codec);
    WipeOnExit wipePlain{plain};
    // The NUL is encrypted along with the text. After decryption, DecryptSideNoteFile takes a
    // trailing NUL as proof that the password was right.
    plain.push_back('\0');
    std::optional<std::string> file = BuildFormat3File(plain, cipher.KeyBytes(password),
                                                       cipher.settings.keySuffix, cipher.random);
    // A failed cipher yields an empty string.
    return file ? std::move(*file) : std::string();
}

SideNoteDecryption DecryptSideNoteFile(std::string_view fileBytes, const SecureWString& password,
                                       const CipherContext& cipher) {
    SideNoteDecryption result;
    std::string plain =
        DecryptFormat3File(fileBytes, cipher.KeyBytes(password), cipher.settings.keySuffix);
    WipeOnExit wipePlain{plain};
    // A wrong password still returns the decoded bytes, with verified false. For example, plain
    // "abc\0" gives "abc" and true, while "abc" gives "abc" and false.
    if (!plain.empty() && plain.back() == '\0') {
        plain.pop_back();
        result.verified = true;
    }
    result.text = DecodeNoteCopy(plain, cipher.codec);
    return result;
}

}  // namespace vp
