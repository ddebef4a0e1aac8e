/*
 * Tests the helpers that read and name opened files: the size at which the large-file question
 * starts, decoding opened bytes with optional line-end conversion and encoding detection, joining
 * dropped lines, the five-slot recent-files list kept in a store, and caption shortening.
 * ScriptedQuestions stands in for the dialogs, so each test can check both the text produced and
 * which questions were asked.
 */
#include "notes/note_files.h"

#include <gtest/gtest.h>

#include "base/cp1252_codec.h"
#include "core/memory_store.h"
#include "support/english_note_texts.h"

namespace vp {
namespace {

class ScriptedQuestions : public OpenQuestions {
  public:
    // The comma operator counts the question, then returns the scripted answer, so setting yes to
    // false refuses the conversion.
    bool ConvertUnixLineEnds() override { return ++unix, yes; }
    bool ConvertMacLineEnds() override { return ++mac, yes; }
    void WarnNotText() override { ++notText; }
    bool yes = true;
    int unix = 0, mac = 0, notText = 0;
};

TEST(OpenedFile, LargeFileQuestionStartsAfter65000Bytes) {
    EXPECT_FALSE(AsksLargeFileQuestion(65000));
    EXPECT_TRUE(AsksLargeFileQuestion(65001));
}

TEST(OpenedFile, LineEndConversionOnlyBelow50000Characters) {
    const Cp1252Codec codec;
    std::string unix(49999, 'a');
    unix[10] = '\n';
    unix[20] = '\n';
    ScriptedQuestions q;
    const std::wstring converted = InterpretOpenedFile(unix, codec, q);
    EXPECT_EQ(q.unix, 1);
    // Each of the two LFs gains a CR, so 49999 + 2 = 50001 characters.
    EXPECT_EQ(converted.size(), 50001u);
    EXPECT_EQ(converted.substr(10, 2), L"\r\n");

    ScriptedQuestions q2;
    // One more byte makes 50000 characters, where conversion no longer applies: nothing is asked
    // and the length stays 50000.
    EXPECT_EQ(InterpretOpenedFile(unix + "a", codec, q2).size(), 50000u);
    EXPECT_EQ(q2.unix, 0);

    ScriptedQuestions q3;
    EXPECT_EQ(InterpretOpenedFile("a\rb\rc", codec, q3), L"a\r\nb\r\nc");
    EXPECT_EQ(q3.mac, 1);
    ScriptedQuestions q4;
    q4.yes = false;
    EXPECT_EQ(InterpretOpenedFile("a\nb\nc", codec, q4), L"a\nb\nc");
    ScriptedQuestions q5;  // Windows line ends and a single LF ask nothing
    InterpretOpenedFile("a\r\nb\r\nc\nd", codec, q5);
    InterpretOpenedFile("a\nb", codec, q5);
    EXPECT_EQ(q5.unix + q5.mac, 0);
}

TEST(OpenedFile, NonTextAndUnicodeFiles) {
    const Cp1252Codec codec;
    ScriptedQuestions q;
    // UTF-16 with its mark is text: no warning, and its line ends get the usual question.
    FileEncoding encoding = FileEncoding::Ansi;
    // Twelve bytes: the little-endian mark, then H, LF, i, LF and U+20AC as two-byte units.
    const std::string utf16("\xff\xfeH\0\n\0i\0\n\0\xac\x20", 12);
    EXPECT_EQ(InterpretOpenedFile(utf16, codec, q, &encoding), L"H\r\ni\r\n\u20ac");
    EXPECT_EQ(encoding, FileEncoding::Utf16Le);
    EXPECT_EQ(q.notText, 0);
    EXPECT_EQ(q.unix, 1);
    // Mark-less bytes here are read as UTF-8, and Utf8 is reported through the out parameter.
    EXPECT_EQ(InterpretOpenedFile("\xC3\xA9t\xC3\xA9", codec, q, &encoding), L"\u00e9t\u00e9");
    EXPECT_EQ(encoding, FileEncoding::Utf8);
    // NUL bytes in a file without a mark: not a text file.
    EXPECT_EQ(InterpretOpenedFile(std::string("a\0b", 3), codec, q, &encoding), L"a b");
    EXPECT_EQ(encoding, FileEncoding::Ansi);
    EXPECT_EQ(q.notText, 1);
    // A NUL inside UTF-16 text warns too and cannot cut the text short.
    EXPECT_EQ(InterpretOpenedFile(std::string("\xff\xfe"
                                              "a\0\0\0b\0",
                                              8),
                                  codec, q),
              L"a b");
    // The count reaches two because q is shared by every call in this test.
    EXPECT_EQ(q.notText, 2);
}

TEST(OpenedFile, DroppedLinesJoinWithCrLf) {
    // Lone CR, CR LF and lone LF all become CR LF, and the line end after the last line is
    // dropped.
    EXPECT_EQ(JoinDroppedLines(L"a\rb\r\nc\nd\r\n"), L"a\r\nb\r\nc\r\nd");
}

TEST(RecentFiles, MovesAndPersistence) {
    MemoryStore store;
    store.CreateKey(kMainKey, RegRoot::CurrentUser);
    store.Set(L"letz2", L"C:\\a.txt");
    // Slot keys start at letz2, and a stored "0" loads as an empty slot, as entry 1 shows.
    store.Set(L"letz3", L"0");
    store.Set(L"letz4", L"C:\\dir\\c.txt");
    store.Set(L"letz5", L" ");
    RecentFiles recent;
    recent.Load(store);
    EXPECT_EQ(recent.entries()[0].path, L"C:\\a.txt");
    EXPECT_TRUE(recent.entries()[1].path.empty());
    EXPECT_EQ(recent.entries()[2].caption(), L"c.txt");

    // A file already in slot 4 moves to slot 2, slots 2 and 3 move down.
    recent.Add(L"C:\\dir\\c.txt");
    EXPECT_EQ(recent.entries()[0].path, L"C:\\dir\\c.txt");
    EXPECT_EQ(recent.entries()[1].path, L"C:\\a.txt");
    EXPECT_TRUE(recent.entries()[2].path.empty());
    // New files push the rest down; the sixth falls out.
    for (const wchar_t* p : {L"1", L"2", L"3", L"4"}) recent.Add(p);
    EXPECT_EQ(recent.entries()[0].path, L"4");
    EXPECT_EQ(recent.entries()[4].path, L"C:\\dir\\c.txt");
    recent.Add(L"5");
    // After four adds the list is 4, 3, 2, 1, c.txt, so adding 5 drops c.txt. Adding pushes every
    // slot down, empty ones too.
    EXPECT_EQ(recent.entries()[4].path, L"1");
    recent.Remove(1);  // a deleted file leaves; the rest move up
    EXPECT_EQ(recent.entries()[1].path, L"3");
    EXPECT_TRUE(recent.entries()[4].path.empty());
    recent.Save(store);
    // After the removal the slots 5, 3, 2, 1 and an empty one go to letz2 through letz6.
    EXPECT_EQ(store.Get(L"letz2"), L"5");
    EXPECT_EQ(store.Get(L"letz5"), L"1");
    EXPECT_EQ(store.Get(L"letz6"), L"") << "an empty slot leaves its value as it is";
}

TEST(Caption, ShortensLongPathsOnly) {
    auto never = [](std::wstring_view) { return false; };
    auto always = [](std::wstring_view) { return true; };
    const std::wstring longPath = L"C:\\Users\\someone\\Documents\\projects\\list.txt";
    // With a predicate that rejects every candidate, the long path keeps only its drive and file
    // name, and the tooltip keeps the full path.
    EXPECT_EQ(ShortenCaption(longPath, never).label, L"C:\\...\\list.txt");
    EXPECT_EQ(ShortenCaption(longPath, never).tooltip, longPath);
    EXPECT_EQ(ShortenCaption(longPath, always).label, longPath);
    EXPECT_EQ(ShortenCaption(L"C:\\short.txt", never).label, L"C:\\short.txt");
    const std::wstring noSlash(120, L'x');
    EXPECT_EQ(ShortenCaption(noSlash, always).label, noSlash);
    const std::wstring veryLong = L"D:\\" + std::wstring(110, L'y') + L"\\z.txt";
    // At 119 characters the path is cut even though the predicate accepts everything; a path with
    // no backslash has nothing to cut.
    EXPECT_EQ(ShortenCaption(veryLong, always).label, L"D:\\...\\z.txt");
    const test::EnglishNoteTexts texts;
    // Empty, blank, "0" and the untitled and saved-note captions of the English texts all mean no
    // file.
    for (const wchar_t* none : {L"", L" ", L"0", L"(Untitled)", L"Saved Note"}) {
        EXPECT_TRUE(CaptionMeansNoFile(none, texts)) << none;
    }
    EXPECT_FALSE(CaptionMeansNoFile(L"C:\\a.txt", texts));
}

}  // namespace
}  // namespace vp
