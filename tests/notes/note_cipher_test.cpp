/*
 * Checks the note cipher from both ends: the RC4 and repeating-XOR primitives against fixed
 * outputs, the three file formats byte by byte, and whole files passed through DecryptFile with
 * faked files, messages and password prompt. The fixture's TextLookup puts the message id in
 * brackets, so ShownId can read back which error a failed decryption showed. Seeded random sources
 * make the filler bytes of format 3 repeatable, and FailingRandom drives the paths where no file
 * may be written. It also covers CipherSettings read from a store, the side-note file with its NUL
 * check, the save-format memory and password wiping.
 */
#include "notes/note_cipher.h"

#include <gtest/gtest.h>

#include <random>

#include "core/memory_store.h"
#include "notes/vcd_file.h"
#include "support/cp1252_test_codec.h"
#include "support/fake_random.h"
#include "support/memory_file_map.h"

namespace vp {
namespace {

using test::Cp1252TestCodec;
using test::SeededRandom;

// Copies each char as one byte, so the plain ASCII keys used here have as many key bytes as
// characters.
SecureBytes Key(std::string_view text) { return SecureBytes(text.begin(), text.end()); }

// Each byte becomes two uppercase digits, high nibble first: 0xBB gives "BB", so the output is
// twice the input length and matches the spelling of the expected vectors.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char ch : bytes) {
        hex.push_back(digits[ch >> 4]);
        hex.push_back(digits[ch & 15]);
    }
    return hex;
}

// Every character of the code page once, in byte order, then again reversed.
std::wstring AllCodePageCharacters() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (int i = 255; i >= 0; --i) bytes.push_back(static_cast<char>(i));
    // Decoding through the test code page turns the 512 bytes into the wide characters that saving
    // must encode back to the same bytes.
    return Cp1252TestCodec().Decode(bytes);
}

std::wstring LongText() {
    std::wstring text;
    // The fixed seed 7 gives the same 200000 characters on every run, so a failing case repeats.
    std::mt19937 engine(7);
    for (int i = 0; i < 200000; ++i) text.push_back(Cp1252TestCodec::ToChar(engine() & 0xFF));
    return text;
}

// Rc4Apply works in place, so the same call that encrypts here also decrypts elsewhere in these
// tests.
TEST(Rc4, MatchesThePublishedTestVectors) {
    struct Case {
        std::string_view key, plain, cipherHex;
    } cases[] = {{"Key", "Plaintext", "BBF316E8D940AF0AD3"},
                 {"Wiki", "pedia", "1021BF0420"},
                 {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"}};
    for (const Case& c : cases) {
        std::string data(c.plain);
        Rc4Apply(Key(c.key), data);
        EXPECT_EQ(Hex(data), c.cipherHex) << c.key;
    }
}

TEST(XorWithKey, RepeatsTheKeyOverTheText) {
    // The key bytes 01 03 repeat: 01^01=00, 02^03=01, 03^01=02, 04^03=07, 05^01=04. An empty text
    // stays empty.
    EXPECT_EQ(XorWithKey(std::string("\x01\x02\x03\x04\x05", 5), Key("\x01\x03")),
              std::string("\x00\x01\x02\x07\x04", 5));
    EXPECT_EQ(XorWithKey("", Key("abc")), "");
}

// Members are built in declaration order, so cipher gets a ready codec and random source and deps,
// declared last, refers to fully built members.
class CipherFixture : public ::testing::Test {
  protected:
    Cp1252TestCodec codec;
    SeededRandom random{42};
    CipherContext cipher{codec, CipherSettings{}, random};
    test::MemoryFileMap files;
    RecordingMessages messages;
    // A message reads "[id]" followed by at most five characters of the German text, which is all
    // ShownId needs.
    TextLookup text = [](int id, std::wstring_view german) {
        return L"[" + std::to_wstring(id) + L"]" + std::wstring(german.substr(0, 5));
    };
    std::wstring typedCode;
    int askedFormat = 0;
    // Records the format DecryptFile asked about and returns the code Open stored; askedFormat
    // stays 0 while the prompt is never called.
    PasswordPrompt prompt = [this](int format) {
        askedFormat = format;
        return SecureWString(typedCode);
    };
    DecryptFileDeps deps{files, cipher, text, messages, prompt};

    DecryptFileResult Open(const std::string& content, std::wstring code) {
        files.files[L"C:\\n.vcd"] = content;
        typedCode = std::move(code);
        // Earlier messages are cleared, so ShownId sees only what this call showed.
        messages.shown.clear();
        return DecryptFile(L"C:\\n.vcd", deps);
    }
    // The id of the single message shown, 0 for none; fails on more than one.
    int ShownId() {
        EXPECT_LE(messages.shown.size(), 1u);
        if (messages.shown.empty()) return 0;
        const std::wstring& shown = messages.shown.front().text;
        // For "[612]Die D", find(']') is 4 and substr(1, 3) gives "612".
        return std::stoi(shown.substr(1, shown.find(L']') - 1));
    }
};

// Twelve codes times five texts give 60 round trips; the codes reach the ends of format 1's range,
// non-ASCII passwords and format 3 passwords of 1, 3, 4, 5 and 300 characters around the
// four-character rule for the second key.
TEST_F(CipherFixture, AllFormatsRoundTripEveryCodePageCharacterEmptyAndLongTexts) {
    struct Case {
        int format;
        std::wstring code;
    } cases[] = {{1, L"1"},     {1, L"1000"},      {1, L"255"},
                 {2, L"a"},     {2, L"Geheim"},    {2, L"€ und ÿ é"},
                 {3, L"x"},     {3, L"abc"},       {3, L"abcd"},
                 {3, L"abcde"}, {3, L"Pässwörd€"}, {3, std::wstring(300, L'k')}};
    const std::wstring texts[] = {AllCodePageCharacters(), L"", L"a", L"Zeile 1\r\nZeile 2",
                                  LongText()};
    for (const Case& c : cases) {
        for (const std::wstring& plain : texts) {
            SCOPED_TRACE(testing::Message() << "format " << c.format << " text size "
                                            << plain.size() << " code size " << c.code.size());
            auto file = BuildVcdFile(c.format, plain, SecureWString(c.code), cipher);
            ASSERT_TRUE(file);
            DecryptFileResult opened = Open(*file, c.code);
            // The prompt is told the format that DecryptFile read from the marker.
            EXPECT_EQ(askedFormat, c.format);
            ASSERT_EQ(opened.status, DecryptStatus::Ok) << ShownId();
            // A plain bool keeps a failure from printing both texts, one of them 200000 characters
            // long.
            EXPECT_TRUE(opened.text == plain);
            EXPECT_TRUE(messages.shown.empty());
        }
    }
}

TEST(Format1, WritesOneLinePerCharacterAndTheMarkerAloneForAnEmptyText) {
    EXPECT_EQ(BuildFormat1File("", 5), "VellumpadVcd1\r\n");
    // 'A' = 65, 65 xor 3 = 66, 66 * 66 + 1 = 4357; 0xFF xor 3 = 252 -> 63505; NUL xor 3 -> 10.
    EXPECT_EQ(BuildFormat1File(std::string("A\xFF\0", 3), 3),
              "VellumpadVcd1\r\n4357\r\n63505\r\n10\r\n");
}

TEST(Format1, RefusesCodesOutsideOneToThousandWhenSaving) {
    Cp1252TestCodec codec;
    SeededRandom random;
    CipherContext cipher{codec, {}, random};
    // Zero, above 1000, trailing letters, empty, a sign and an eleven-digit value are all refused;
    // 1000 itself is accepted.
    for (std::wstring_view code : {L"0", L"1001", L"12a", L"", L"-5", L"99999999999"})
        EXPECT_FALSE(BuildVcdFile(1, L"text", SecureWString(code), cipher)) << code.size();
    EXPECT_TRUE(BuildVcdFile(1, L"text", SecureWString(L"1000"), cipher));
}

TEST(Format2, WritesTheDigitCountOfTheCheckValueAfterTheMarker) {
    // "abcde": 97+98+99+100+101 = 495; with the default offset 3517 the check value is 4012.
    auto file = BuildFormat2File("hi", Key("abcde"), CipherSettings::kDefaultCheckOffset);
    ASSERT_TRUE(file);
    // 18 characters are the 13 of "VellumpadVcd2", the digit count "4" and the check value "4012".
    EXPECT_EQ(file->substr(0, 18), "VellumpadVcd244012");
    // The rest is the text XORed with the repeating password bytes, ended by CRLF.
    EXPECT_EQ(file->substr(18), XorWithKey("hi", Key("abcde")) + "\r\n");
    // A larger offset makes a longer check value and the digit follows.
    auto longer = BuildFormat2File("hi", Key("abcde"), 99'999'999);
    ASSERT_TRUE(longer);
    // 99999999 + 495 = 100000494 has nine digits, so "9" follows the marker and 13 + 1 + 9 = 23
    // characters lead the file.
    EXPECT_EQ(longer->substr(0, 23), "VellumpadVcd29100000494");
}

// Undoes only the outer layer, showing the first ciphertext with its filler.
std::string OuterLayerRemoved(std::string cipher, std::string_view password,
                              std::string_view suffix) {
    // The second key is the reversed password only when the password is longer than four
    // characters, then the suffix; RC4 with the same key undoes itself, so this peels off exactly
    // the outer layer.
    std::string second(password.size() > 4 ? std::string(password.rbegin(), password.rend())
                                           : std::string());
    second += suffix;
    Rc4Apply(Key(second), cipher);
    return cipher;
}

TEST(Format3, ThreeCharacterPasswordInsertsTwoFillersAfterTheEighthCharacterAboveTen) {
    const std::string_view suffix = CipherSettings::kDefaultKeySuffix;
    // The lengths straddle ten: up to 10 the inner ciphertext comes through unchanged, from 11 on
    // two filler bytes sit after its eighth byte.
    for (std::size_t length : {1u, 9u, 10u, 11u, 12u, 40u, 1000u}) {
        SCOPED_TRACE(length);
        const std::string plain(length, 'z');
        // Seeding with the length gives each case its own filler draws that still repeat from run
        // to run.
        SeededRandom random(length);
        std::string cipher = EncryptFormat3(plain, Key("abc"), suffix, random);
        std::string first = OuterLayerRemoved(cipher, "abc", suffix);
        std::string expectedFirst = plain;
        Rc4Apply(Key("abc"), expectedFirst);
        if (length <= 10) {
            EXPECT_EQ(first, expectedFirst);
        } else {
            ASSERT_EQ(first.size(), length + 2);
            EXPECT_EQ(first.substr(0, 8), expectedFirst.substr(0, 8));
            // After the two fillers the inner ciphertext continues at its ninth byte, which is why
            // the result has length + 2 bytes.
            EXPECT_EQ(first.substr(10), expectedFirst.substr(8));
            for (char filler : first.substr(8, 2)) {
                // Each filler byte must lie between 65 and 121 inclusive.
                EXPECT_GE(filler, 65);
                EXPECT_LE(filler, 121);
            }
        }
        // Passed as file content with its CRLF, decryption removes the fillers and returns the
        // original text.
        EXPECT_EQ(DecryptFormat3(cipher + "\r\n", Key("abc"), suffix), plain);
    }
}

TEST(Format3, SecondKeyIsTheSuffixAloneUpToFourCharactersThenReversedPasswordAndSuffix) {
    const std::string_view suffix = CipherSettings::kDefaultKeySuffix;
    const std::string plain = "short";  // never longer than 5c for these passwords: no filler
    struct Case {
        std::string_view password, secondKey;
    } cases[] = {{"abcd", ""}, {"abcde", "edcba"}};
    for (const Case& c : cases) {
        SeededRandom random;
        std::string expected = plain;
        Rc4Apply(Key(c.password), expected);
        Rc4Apply(Key(std::string(c.secondKey) + std::string(suffix)), expected);
        EXPECT_EQ(EncryptFormat3(plain, Key(c.password), suffix, random), expected) << c.password;
        // A text too short for filler never draws from the random source.
        EXPECT_EQ(random.calls, 0);
    }
}

TEST(Format3, FillerCharactersComeFromTheRandomSourceAndItsFailureWritesNothing) {
    const std::string plain(64, 'q');
    SeededRandom one(1), two(2);
    const std::string_view suffix = CipherSettings::kDefaultKeySuffix;
    // Two seeds give different fillers and so different ciphertexts for the same text and
    // password.
    EXPECT_NE(EncryptFormat3(plain, Key("pass"), suffix, one),
              EncryptFormat3(plain, Key("pass"), suffix, two));
    test::FailingRandom broken;
    // With a failing source the encryption yields an empty string and the file builder nothing at
    // all, so no partial file can be written.
    EXPECT_EQ(EncryptFormat3(plain, Key("pass"), suffix, broken), "");
    EXPECT_FALSE(BuildFormat3File(plain, Key("pass"), suffix, broken));
}

TEST(Format3, ToleratesAFileThatLostItsLineEnd) {
    SeededRandom random;
    const std::string plain = "a text longer than ten characters";
    std::string cipher = EncryptFormat3(plain, Key("key"), "q7Vx#2", random);
    // The same non-default suffix is used on both sides, and a missing trailing CRLF is accepted.
    EXPECT_EQ(DecryptFormat3(cipher, Key("key"), "q7Vx#2"), plain);
}

TEST_F(CipherFixture, WrongCodesAreReportedWithTheirTexts) {
    // Format 1 written with 1000: every character decodes far above 255 with code 1.
    DecryptFileResult r1 = Open(BuildFormat1File("secret", 1000), L"1");
    EXPECT_EQ(r1.status, DecryptStatus::Failed);
    EXPECT_EQ(ShownId(), 618);
    EXPECT_EQ(messages.shown.front().kind, MessageKind::Error);
    EXPECT_TRUE(r1.text.empty());

    auto file2 = BuildVcdFile(2, L"secret", SecureWString(L"Right"), cipher);
    // Passwords are compared case-sensitively: "right" yields another check value than "Right",
    // and the file fails with 776.
    DecryptFileResult r2 = Open(*file2, L"right");
    EXPECT_EQ(r2.status, DecryptStatus::Failed);
    EXPECT_EQ(ShownId(), 776);
    EXPECT_TRUE(r2.text.empty());

    // Format 3 does not notice: the text comes out as garbage, as documented.
    auto file3 = BuildVcdFile(3, L"secret", SecureWString(L"Right"), cipher);
    DecryptFileResult r3 = Open(*file3, L"wrong");
    EXPECT_EQ(r3.status, DecryptStatus::Ok);
    EXPECT_NE(r3.text, L"secret");
}

TEST_F(CipherFixture, MarkerAndFileErrorsShowTheirTextsAndNeverAskForACode) {
    struct Case {
        std::string content;
        int id;
    } cases[] = {{"Hello world", 612},          {"", 612},
                 {"VellumpadVc", 612},          {"vellumpadvcd3abc", 612},
                 {"VellumpadVcd", 613},         {"VellumpadVcd4\r\n", 613},
                 {"VellumpadVcd0abc\r\n", 613}, {"VellumpadVcdX", 613}};
    for (const Case& c : cases) {
        askedFormat = 0;
        DecryptFileResult result = Open(c.content, L"pw");
        EXPECT_EQ(result.status, DecryptStatus::Failed) << c.content;
        EXPECT_EQ(ShownId(), c.id) << c.content;
        // Marker and format errors come before any code is asked for.
        EXPECT_EQ(askedFormat, 0);
    }
    EXPECT_EQ(messages.shown.front().kind, MessageKind::Error);

    // The file map makes reading these paths fail with the given error; AccessDenied shows 620
    // with the error text appended.
    files.failures[L"C:\\big.vcd"] = FileError::TooLarge;
    files.failures[L"C:\\locked.vcd"] = FileError::AccessDenied;
    messages.shown.clear();
    EXPECT_EQ(DecryptFile(L"C:\\big.vcd", deps).status, DecryptStatus::Failed);
    EXPECT_EQ(ShownId(), 769);
    messages.shown.clear();
    EXPECT_EQ(DecryptFile(L"C:\\locked.vcd", deps).status, DecryptStatus::Failed);
    EXPECT_EQ(ShownId(), 620);
    EXPECT_TRUE(messages.shown.front().text.ends_with(L"Permission denied"));
}

TEST_F(CipherFixture, NoCodeGivenCancelsWithoutAMessage) {
    // An empty code from the prompt counts as a cancellation and shows no message.
    DecryptFileResult result = Open(BuildFormat1File("x", 4), L"");
    EXPECT_EQ(result.status, DecryptStatus::Cancelled);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CipherFixture, TruncatedAndGarbledFilesFailCleanlyOrDecrypt) {
    std::vector<std::pair<std::string, std::wstring>> originals = {
        {BuildFormat1File("Hello, world", 77), L"77"},
        {*BuildVcdFile(2, L"Hello, world", SecureWString(L"pw"), cipher), L"pw"},
        {*BuildVcdFile(3, L"Hello, world and more", SecureWString(L"pw"), cipher), L"pw"}};
    std::mt19937 engine(99);
    for (const auto& [file, code] : originals) {
        std::vector<std::string> damaged;
        // Every prefix is tried, from empty content up to the whole file.
        for (std::size_t cut = 0; cut <= file.size(); ++cut) damaged.push_back(file.substr(0, cut));
        for (int round = 0; round < 300; ++round) {
            std::string garbled = file;
            // Positions from 13 leave the 13-character marker intact, so the damage reaches the
            // payload; all three files are longer than 13, so the modulus is never zero.
            std::size_t at = 13 + engine() % (garbled.size() - 13);
            garbled[at] = static_cast<char>(engine());
            // Every third round also inserts a comma, CR, LF or minus to shift the line structure.
            if (round % 3 == 0) garbled.insert(at, 1, ",\r\n-"[engine() % 4]);
            damaged.push_back(garbled);
        }
        for (const std::string& content : damaged) {
            DecryptFileResult result = Open(content, code);
            ASSERT_LE(messages.shown.size(), 1u);
            if (result.status == DecryptStatus::Ok) {
                EXPECT_TRUE(messages.shown.empty());
            } else {
                ASSERT_EQ(result.status, DecryptStatus::Failed);
                EXPECT_TRUE(result.text.empty());
                int id = ShownId();
                // Any failure must be one of the four ids that the marker, format 1 and format 2
                // tests above expect.
                EXPECT_TRUE(id == 612 || id == 613 || id == 618 || id == 776) << id;
            }
        }
    }
}

TEST_F(CipherFixture, SideNoteFileHoldsNoPlainTextAndTheNulCheckTellsTheRightPassword) {
    const std::wstring plain = L"Kontonummer 12345 — geheim";
    SecureWString password(L"Sesam");
    std::string file = BuildSideNoteFile(plain, password, cipher);
    // A side note is written as a format 3 file with a CRLF at the end.
    ASSERT_TRUE(file.starts_with("VellumpadVcd3"));
    ASSERT_TRUE(file.ends_with("\r\n"));
    EXPECT_TRUE(IsEncryptedSideNoteFile(file));
    // Neither plain word may appear anywhere in the file's bytes.
    EXPECT_EQ(file.find("Kontonummer"), std::string::npos);
    EXPECT_EQ(file.find("12345"), std::string::npos);

    SideNoteDecryption right = DecryptSideNoteFile(file, password, cipher);
    EXPECT_TRUE(right.verified);
    EXPECT_EQ(right.text, plain);

    int unverified = 0;
    // The wrong passwords differ by case, a trailing space, a missing letter or entirely; each
    // must stay unverified and give a different text.
    for (std::wstring_view wrong : {L"sesam", L"Sesam ", L"x", L"Sesa", L"Passwort"}) {
        SideNoteDecryption result = DecryptSideNoteFile(file, SecureWString(wrong), cipher);
        unverified += !result.verified;
        EXPECT_NE(result.text, plain);
    }
    EXPECT_EQ(unverified, 5);

    // An empty note still gets its NUL and so a verifiable file.
    std::string empty = BuildSideNoteFile(L"", password, cipher);
    EXPECT_TRUE(DecryptSideNoteFile(empty, password, cipher).verified);
    test::FailingRandom broken;
    CipherContext brokenCipher{codec, {}, broken};
    // With a failing random source a 100-character note, long enough to need filler, yields an
    // empty file.
    EXPECT_EQ(BuildSideNoteFile(std::wstring(100, L'a'), password, brokenCipher), "");
}

TEST(CipherSettings, UsesStoredValuesAndFallsBackOnUnusableOnes) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    CipherSettings defaults = CipherSettings::Load(store);
    // With no stored values Load gives the class defaults.
    EXPECT_EQ(defaults.keySuffix, CipherSettings::kDefaultKeySuffix);
    EXPECT_EQ(defaults.checkOffset, CipherSettings::kDefaultCheckOffset);

    store.Set(CipherSettings::kKeySuffixValue, L"AbC123");
    store.Set(CipherSettings::kCheckOffsetValue, L"42");
    CipherSettings custom = CipherSettings::Load(store);
    EXPECT_EQ(custom.keySuffix, "AbC123");
    EXPECT_EQ(custom.checkOffset, 42);

    // A suffix falls back when empty, five or seven characters long, holding a space or a
    // non-ASCII letter; "AbC123" shows six letters and digits are kept.
    for (std::wstring_view bad : {L"", L"short", L"seven77", L"abc de", L"äbcdef"}) {
        store.Set(CipherSettings::kKeySuffixValue, bad);
        EXPECT_EQ(CipherSettings::Load(store).keySuffix, CipherSettings::kDefaultKeySuffix);
    }
    // An offset falls back when negative, followed by letters, empty, nine digits long or written
    // with an exponent.
    for (std::wstring_view bad : {L"-1", L"12x", L"", L"100000000", L"1e5"}) {
        store.Set(CipherSettings::kCheckOffsetValue, bad);
        EXPECT_EQ(CipherSettings::Load(store).checkOffset, CipherSettings::kDefaultCheckOffset);
    }
}

TEST_F(CipherFixture, FilesFromAnInstallationWithOtherSettingsDoNotOpen) {
    // A different suffix and offset change format 2's check value, which is reported as 776, and
    // format 3's outer key, which turns the text into garbage.
    CipherContext other{codec, CipherSettings{"ZZZZZZ", 1}, random};
    auto file2 = BuildVcdFile(2, L"text", SecureWString(L"pw"), other);
    EXPECT_EQ(Open(*file2, L"pw").status, DecryptStatus::Failed);
    EXPECT_EQ(ShownId(), 776);
    auto file3 = BuildVcdFile(3, L"text", SecureWString(L"pw"), other);
    EXPECT_NE(Open(*file3, L"pw").text, L"text");
}

TEST(EncrSaveMemory, SaveMarksTheFormatAndSaveAsTakesTheMarkOff) {
    EncrSaveMemory memory;
    EXPECT_EQ(memory.TakePreselection(), 0);
    // The mark adds 16 to the remembered format, so 2 becomes 18; a second mark leaves it at 18.
    memory.MarkForNextSave();  // nothing remembered: nothing to mark
    EXPECT_EQ(memory.value(), 0);
    memory.Remember(2);
    EXPECT_EQ(memory.TakePreselection(), 0);  // Save As without Save: the default format
    memory.MarkForNextSave();
    EXPECT_EQ(memory.value(), 18);
    memory.MarkForNextSave();  // marking twice keeps one mark
    EXPECT_EQ(memory.value(), 18);
    // Taking the preselection returns the format without the mark and leaves the value at 2.
    EXPECT_EQ(memory.TakePreselection(), 2);
    EXPECT_EQ(memory.value(), 2);
    memory.Remember(7);
    // Remember(7) leaves a value of 2 unchanged here.
    EXPECT_EQ(memory.value(), 2);
}

TEST(SecureWString, WipeForgetsThePassword) {
    SecureWString password(L"geheim");
    // The copy keeps its own characters after the original is wiped.
    SecureWString copy = password;
    password.Wipe();
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(copy.view(), L"geheim");
    std::wstring temporary = L"a password longer than any small-string buffer";
    WipeString(temporary);
    EXPECT_TRUE(temporary.empty());
}

}  // namespace
}  // namespace vp
