#include "core/text_catalogue.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "texts/catalogue.h"

namespace vp {
namespace {

const wchar_t kInvalidPathDe[] = L"Ungültiges Verzeichnis für die Zwischennotizen!";
const wchar_t kInvalidPathEn[] = L"Invalid path for the Vellumpads.";

TEST(TextCatalogue, GermanModeUsesLabelsFromTheTableAndMessagesFromTheDefault) {
    RecordingMessages messages;
    TextCatalogue texts(&messages);
    texts.SetLanguage(lang::kGerman);
    EXPECT_TRUE(texts.germanMode());
    EXPECT_EQ(texts.offset(), lang::kEnglish);

    EXPECT_EQ(texts.GetText(133), L"Erinnerung");
    EXPECT_EQ(texts.GetText(861, kInvalidPathDe), kInvalidPathDe);
    EXPECT_EQ(texts.GetText(861, L"Anderer Text"), L"Anderer Text");
    // Without a default a German message comes from the German block, not from the English
    // label that shares its absolute id.
    EXPECT_EQ(texts.GetText(861), kInvalidPathDe);
    // The tables are UTF-8 sources: "ü" must arrive as U+00FC, not as two bytes.
    EXPECT_EQ(texts.GetText(861)[3], L'\u00FC');
    EXPECT_EQ(texts.ResolvePlaceholder(L"#171"), L"Optionen");
    EXPECT_TRUE(messages.shown.empty());
}

TEST(TextCatalogue, OtherLanguagesIgnoreTheGermanDefault) {
    TextCatalogue texts;
    texts.SetLanguage(lang::kEnglish);
    EXPECT_FALSE(texts.germanMode());
    EXPECT_EQ(texts.GetText(861, kInvalidPathDe), kInvalidPathEn);
    EXPECT_STREQ(TextCatalogue::Lookup(1261), kInvalidPathEn);
    EXPECT_EQ(texts.GetText(133), L"Reminder");
    EXPECT_EQ(texts.ResolvePlaceholder(L"#171"), L"Options");
}

TEST(TextCatalogue, AbsoluteIdsReachEachLanguageBlock) {
    EXPECT_STREQ(TextCatalogue::Lookup(133), L"Erinnerung");
    EXPECT_STREQ(TextCatalogue::Lookup(533), L"Reminder");
    // German messages have no absolute id: 861 is an English label, never German text.
    const wchar_t* at861 = TextCatalogue::Lookup(861);
    if (at861) {
        EXPECT_STRNE(at861, kInvalidPathDe);
    }
    EXPECT_STREQ(TextCatalogue::LookupGermanMessage(861), kInvalidPathDe);
    EXPECT_EQ(TextCatalogue::Lookup(0), nullptr);
    EXPECT_EQ(TextCatalogue::Lookup(-5), nullptr);
    EXPECT_EQ(TextCatalogue::Lookup(999999), nullptr);
}

TEST(TextCatalogue, MissingTextIsReportedAndEmpty) {
    RecordingMessages messages;
    TextCatalogue texts(&messages);
    for (int storedOffset : {lang::kGerman, lang::kEnglish, lang::kRomanian}) {
        texts.SetLanguage(storedOffset);
        messages.shown.clear();
        EXPECT_EQ(texts.GetText(197), L"");  // the gap in the label range
        EXPECT_EQ(texts.GetText(935), L"");  // past the message range
        EXPECT_EQ(texts.GetTextFormatted(50, L"x", L"y"), L"");
        ASSERT_EQ(messages.shown.size(), 3u);
        for (const auto& shown : messages.shown) {
            EXPECT_EQ(shown.text.rfind(L"Error lLang: ", 0), 0u) << shown.text;
            EXPECT_GT(shown.text.size(), 13u);  // followed by a description
            EXPECT_EQ(shown.kind, MessageKind::Error);
        }
    }
    // A window keeps a placeholder that has no text; the fault is still reported.
    messages.shown.clear();
    EXPECT_EQ(texts.ResolvePlaceholder(L"#197"), L"#197");
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(TextCatalogue, PlaceholdersAreOnlyHashAndDigits) {
    RecordingMessages messages;
    TextCatalogue texts(&messages);
    texts.SetLanguage(lang::kEnglish);
    for (const wchar_t* text :
         {L"", L"#", L"#17a", L"# 171", L"171", L"#-171", L"#171 ", L"#99999999999999999999"}) {
        EXPECT_EQ(texts.ResolvePlaceholder(text), text);
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST(TextCatalogue, FormattedReplacesEveryPlaceholderOnce) {
    TextCatalogue texts;
    texts.SetLanguage(lang::kEnglish);
    // Text 268 carries one "%s"; what replaces it is not scanned again.
    std::wstring pattern = texts.GetText(268);
    ASSERT_NE(pattern.find(L"%s"), std::wstring::npos);
    std::wstring formatted = texts.GetTextFormatted(268, L"a %d b %s", L"NUM");
    EXPECT_NE(formatted.find(L"a %d b %s"), std::wstring::npos) << formatted;
    EXPECT_EQ(formatted.find(L"NUM"), std::wstring::npos);
    // Nothing to put in: the text stays as it is, placeholders included.
    EXPECT_EQ(texts.GetTextFormatted(268), pattern);
    // In German mode the German table is used.
    texts.SetLanguage(lang::kGerman);
    EXPECT_EQ(texts.GetTextFormatted(133, L"x", L"1"), L"Erinnerung");
}

TEST(TextCatalogue, UnknownStoredOffsetFallsBackToEnglish) {
    TextCatalogue texts;
    texts.SetLanguage(401);
    EXPECT_FALSE(texts.germanMode());
    EXPECT_EQ(texts.offset(), lang::kEnglish);
}

TEST(LanguageChoice, LangIdTable) {
    struct Case {
        int langId, offset;
    };
    const Case cases[] = {
        {7, 0},        {1031, 0},    {2055, 0},     {3079, 0},     {4103, 0},     {5127, 0},
        {12, 1900},    {1036, 1900}, {3084, 1900},  {6156, 1900},  {21, 3900},    {1045, 3900},
        {19, 5900},    {1043, 5900}, {2067, 5900},  {1053, 7900},  {2077, 7900},  {1034, 9900},
        {2058, 9900},  {3082, 9900}, {11274, 9900}, {18442, 9900}, {20490, 9900}, {24, 11900},
        {1048, 11900}, {1033, 400},  {2057, 400},   {9, 400},      {0, 400},      {19466, 400},
        {10, 400},     {29, 400},    {-1, 400},     {6157, 400},   {65535, 400},
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageOffsetForLangId(c.langId), c.offset) << c.langId;
}

class ChooseLanguageTest : public ::testing::Test {
  protected:
    void SetUp() override { store.CreateKey(kMainKey, RegRoot::CurrentUser); }
    MemoryStore store;
};

TEST_F(ChooseLanguageTest, EmptyTakesTheSystemLanguageAndStoresIt) {
    EXPECT_EQ(ChooseLanguage(store, 2058), lang::kSpanish);
    EXPECT_EQ(store.Get(L"lang"), L"9900");
    // From now on the stored choice wins over the system.
    EXPECT_EQ(ChooseLanguage(store, 1031), lang::kSpanish);

    MemoryStore german;
    german.CreateKey(kMainKey, RegRoot::CurrentUser);
    EXPECT_EQ(ChooseLanguage(german, 3079), lang::kGerman);
    EXPECT_EQ(german.Get(L"lang"), L"0");
}

TEST_F(ChooseLanguageTest, StoredOffsetIsKept) {
    for (const wchar_t* stored :
         {L"0", L"400", L"1900", L"3900", L"5900", L"7900", L"9900", L"11900"}) {
        store.Set(L"lang", stored);
        EXPECT_EQ(std::to_wstring(ChooseLanguage(store, 1031)), stored);
        EXPECT_EQ(store.Get(L"lang"), stored);
    }
    // A number stored as REG_DWORD reads as its decimal text.
    store.PutRaw(RegRoot::CurrentUser, kMainKey, L"lang", uint32_t{5900});
    EXPECT_EQ(ChooseLanguage(store, 1031), lang::kDutch);
}

TEST_F(ChooseLanguageTest, GarbageIsReplacedByTheSystemLanguage) {
    for (const wchar_t* stored :
         {L"abc", L"401", L"-400", L" 400", L"400 ", L"1e3", L"99999999999999999999", L"0x190"}) {
        store.Set(L"lang", stored);
        EXPECT_EQ(ChooseLanguage(store, 1036), lang::kFrench) << stored;
        EXPECT_EQ(store.Get(L"lang"), L"1900") << stored;
    }
    store.PutRaw(RegRoot::CurrentUser, kMainKey, L"lang", std::vector<uint8_t>{1, 2, 3});
    EXPECT_EQ(ChooseLanguage(store, 1045), lang::kPolish);
}

}  // namespace
}  // namespace vp
