// Every store of text the program keeps for itself, with the same three texts: plain ASCII and
// the code page's own accented letters must stay the ANSI bytes they always were; a text the
// code page cannot hold must come back identical.
#include <gtest/gtest.h>

#include "base/cp1252_codec.h"
#include "base/file_encoding.h"
#include "core/memory_store.h"
#include "net/net_message.h"
#include "notes/note_files.h"
#include "notes/note_switch.h"
#include "notes/vcd_file.h"
#include "search/note_search.h"
#include "support/english_note_texts.h"
#include "support/fake_note_view.h"
#include "support/fake_random.h"
#include "support/memory_file_system.h"

namespace vp {
namespace {

struct StoreCase {
    const char* what;
    std::wstring text;
    bool ansi;  // the code page holds it: the stored bytes are its ANSI bytes
};

const StoreCase kCases[] = {
    {"ascii", L"plain note, line 1\r\nline 2", true},
    {"code page letters", L"Gr\u00fc\u00dfe, caf\u00e9 \u20ac 5 \u2013 na\u00efve", true},
    // U+1F600 as the surrogate pair the text box holds, also where wchar_t is wider.
    {"beyond the code page",
     L"Gr\u00fc\u00dfe \u2713 \u65e5\u672c " + std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)},
     false},
};

constexpr std::wstring_view kFolder = L"C:\\Data";

// A note switch over files in memory, and the cipher of the encrypted stores.
class StoreRig {
  protected:
    StoreRig() : notes(view, store, files, codec, texts, std::wstring(kFolder)) {
        store.CreateKey(kMainKey, RegRoot::CurrentUser);
        view.owner = &notes;
    }

    test::FakeView view;
    MemoryStore store;
    test::MemoryFileSystem files;
    Cp1252Codec codec;
    test::EnglishNoteTexts texts;
    NoteSwitch notes;
    test::SeededRandom random{5};
    CipherContext cipher{codec, CipherSettings{}, random};
};

class NoteStoresTest : public ::testing::TestWithParam<StoreCase>, protected StoreRig {
  protected:
    // What the text is stored as: its ANSI bytes, or UTF-8 after the mark.
    void ExpectStoredAs(std::string_view bytes) const {
        const StoreCase& c = GetParam();
        if (c.ansi) {
            EXPECT_EQ(bytes, codec.Encode(c.text)) << "byte for byte ANSI";
        } else {
            EXPECT_EQ(bytes, std::string(kUtf8Mark) + TextToUtf8(c.text));
        }
    }
};

class LinkedFileTest : public ::testing::Test, protected StoreRig {};

TEST_P(NoteStoresTest, SideNoteKeepsItsTextAcrossSwitches) {
    const std::wstring& text = GetParam().text;
    notes.ShowNote(1);
    view.text = text;
    notes.ShowNote(0);
    ExpectStoredAs(files.files[InternalNoteFilePath(kFolder, 1)]);
    view.text = L"main";
    notes.ShowNote(1);
    EXPECT_EQ(view.text, text);
    // The autosave of the shown note writes the same bytes.
    files.files.clear();
    RunAutosavePass(notes, files, codec, L"");
    ExpectStoredAs(files.files[InternalNoteFilePath(kFolder, 1)]);
}

TEST_P(NoteStoresTest, QuickTextAndMainNoteCopy) {
    const std::wstring& text = GetParam().text;
    view.text = text;
    RunAutosavePass(notes, files, codec, text);
    ExpectStoredAs(files.files[QuickTextPath(kFolder)]);
    ExpectStoredAs(files.files[MainNoteBackupPath(kFolder)]);
    EXPECT_EQ(DecodeNoteCopy(files.files[QuickTextPath(kFolder)], codec), text);
}

TEST_P(NoteStoresTest, EncryptedSideNoteAndFileHoldTheTextInside) {
    const std::wstring& text = GetParam().text;
    const SecureWString password(L"secret words");
    const std::string note = BuildSideNoteFile(text, password, cipher);
    const SideNoteDecryption opened = DecryptSideNoteFile(note, password, cipher);
    EXPECT_TRUE(opened.verified);
    EXPECT_EQ(opened.text, text);

    // The plain bytes inside the cipher follow the rule: format 3 is a stream cipher, so the
    // file is as long as the marker, the plain bytes, the filler and the line end.
    const std::optional<std::string> vcd = BuildVcdFile(3, text, password, cipher);
    ASSERT_TRUE(vcd);
    const SecureBytes key = cipher.KeyBytes(password);
    std::string plain = DecryptFormat3File(*vcd, key, cipher.settings.keySuffix);
    ExpectStoredAs(plain);
}

TEST_P(NoteStoresTest, NoteSwitchAndSearchReadALinkedUtf16FileAlike) {
    const std::wstring& text = GetParam().text;
    const std::wstring linked = L"C:\\Mine\\list.txt";
    files.files[linked] = EncodeFileText(L"old", FileEncoding::Utf16Le, codec);
    store.Set(L"zzNot2", linked + L"\tList_");
    notes.ShowNote(2);
    EXPECT_EQ(view.text, L"old");
    view.text = text;
    notes.ShowNote(0);
    EXPECT_EQ(files.files[linked], EncodeFileText(text, FileEncoding::Utf16Le, codec))
        << "the file keeps its encoding and its mark";

    PlannedNoteSource source(files, codec);
    source.AddFile(2, linked, true);
    EXPECT_EQ(source.TextOf(2), text);
    notes.ShowNote(2);
    EXPECT_EQ(view.text, text);
}

TEST_P(NoteStoresTest, SearchReadsSideNotesAsTheSwitchWritesThem) {
    const std::wstring& text = GetParam().text;
    notes.ShowNote(1);
    view.text = text;
    notes.ShowNote(0);
    PlannedNoteSource source(files, codec);
    source.AddFile(1, InternalNoteFilePath(kFolder, 1));
    NoteContent content;
    ASSERT_TRUE(source.Read(1, content));
    // Bytes searched directly only while they are one character each.
    EXPECT_EQ(content.characters != nullptr, GetParam().ansi);
    if (!content.characters) {
        EXPECT_EQ(content.text, text);
    }
    EXPECT_EQ(source.TextOf(1), text);
}

TEST_P(NoteStoresTest, NetworkTextAndPathArriveWhole) {
    const std::wstring& text = GetParam().text;
    const std::string message = net::BuildTextMessage(codec, text);
    ExpectStoredAs(std::string_view(message).substr(net::kTextPrefix.size()));
    const auto received = net::ParseMessage(codec, message);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->text, text);

    const std::wstring path = L"C:\\" + text + L".txt";
    const auto file = net::ParseMessage(codec, net::BuildFileMessageHead(codec, path) + "data|");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->senderPath, path);
    EXPECT_EQ(file->fileBytes, "data|");
}

INSTANTIATE_TEST_SUITE_P(Texts, NoteStoresTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.what;
    std::erase(name, ' ');
    return name;
});

TEST_F(LinkedFileTest, AnsiFileTakesUtf8WithMarkOnlyWhenItMust) {
    const std::wstring linked = L"C:\\Mine\\plain.txt";
    files.files[linked] = "caf\xE9";
    store.Set(L"zzNot2", linked + L"\tPlain_");
    notes.ShowNote(2);
    EXPECT_EQ(view.text, L"caf\u00e9");
    view.text = L"caf\u00e9 \u00e0 la carte";
    notes.ShowNote(0);
    EXPECT_EQ(files.files[linked], "caf\xE9 \xE0 la carte") << "still ANSI";
    notes.ShowNote(2);
    view.text = L"caf\u00e9 \u2713";
    notes.ShowNote(0);
    EXPECT_EQ(files.files[linked],
              "\xEF\xBB\xBF"
              "caf\xC3\xA9 \xE2\x9C\x93");
}

}  // namespace
}  // namespace vp
