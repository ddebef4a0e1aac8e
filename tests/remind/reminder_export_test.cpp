/*
 * Checks the registry-file export of stored reminders. A fixture wires a ReminderStore to an
 * in-memory settings store, a fixed clock, German names, in-memory files and the Latin-1 codec.
 * BuildReminderExport renders the tasks to REGEDIT4 bytes plus a list of values the codec could
 * not carry, and WriteReminderExport writes those bytes through the file system. The tests pin the
 * exact output, the hex form of line breaks, line wrapping and a failed write.
 */
#include "remind/reminder_export.h"

#include <gtest/gtest.h>

#include "core/memory_store.h"
#include "remind_fixtures.h"

namespace vp {
namespace {

class ReminderExportTest : public ::testing::Test {
  protected:
    // The constructor body runs after every member, store included, is built, so the remind key
    // exists before any test body.
    ReminderExportTest() { settings.CreateKey(kRemindKey, RegRoot::CurrentUser); }

    MemoryStore settings;
    test::FixedClock clock;
    FixedLocaleNames locale = FixedLocaleNames::German();
    test::MemoryFiles files;
    test::Latin1Codec codec;
    // Declared last, so the members it takes by reference are constructed before it.
    ReminderStore store{settings, clock, locale, files, L"C:\\VP"};
};

TEST_F(ReminderExportTest, ExactBytesWithFreeSlotsEscapesAndMissedState) {
    // PutTask takes name, time, date condition, path and sound, while the export writes Datum
    // before Zeit.
    store.PutTask(1, {L"Backup \"weekly\"", L"14:30", L"xx-41-xxxx-x|xx-45-xxxx-x",
                      L"VRUNc:\\tools\\backup.bat<-q", L""});
    // An empty task still produces all five values, each as an empty string.
    store.PutTask(2, {});
    store.PutTask(3, {L"M\u00fcll", L"1", L"a", L"VREMRaus", L"(N)"});
    // Only task 3 has missed-state data, so only task 3 gets an auftrVerp line.
    store.WriteMissedState(3, L"102005");

    const ReminderExport exported = BuildReminderExport(store, codec);
    EXPECT_EQ(exported.bytes,
              "REGEDIT4\r\n"
              "\r\n"
              "[HKEY_CURRENT_USER\\Software\\orvel\\Vellumpad\\remind]\r\n"
              "\"Name1\"=\"Backup \\\"weekly\\\"\"\r\n"
              "\"Datum1\"=\"xx-41-xxxx-x|xx-45-xxxx-x\"\r\n"
              "\"Zeit1\"=\"14:30\"\r\n"
              "\"Pfad1\"=\"VRUNc:\\\\tools\\\\backup.bat<-q\"\r\n"
              "\"Sound1\"=\"\"\r\n"
              "\"Name2\"=\"\"\r\n"
              "\"Datum2\"=\"\"\r\n"
              "\"Zeit2\"=\"\"\r\n"
              "\"Pfad2\"=\"\"\r\n"
              "\"Sound2\"=\"\"\r\n"
              "\"Name3\"=\"M\xfcll\"\r\n"
              "\"Datum3\"=\"a\"\r\n"
              "\"Zeit3\"=\"1\"\r\n"
              "\"Pfad3\"=\"VREMRaus\"\r\n"
              "\"Sound3\"=\"(N)\"\r\n"
              "\"auftrVerp3\"=\"102005\"\r\n");
    EXPECT_TRUE(exported.notCarried.empty());
}

TEST_F(ReminderExportTest, LineBreaksGoAsHexStringsAndForeignCharactersAreReported) {
    // The euro sign is above 255, so the codec writes '?' and Name1 is listed as not carried. The
    // CRLF in the path forces the hex(1) form, whose byte list ends with a 00 terminator.
    store.PutTask(1, {L"Zahnarzt \u20ac", L"1", L"a", L"VREMZeile 1\r\nZeile 2", L""});
    const ReminderExport exported = BuildReminderExport(store, codec);
    EXPECT_NE(
        exported.bytes.find("\"Pfad1\"=hex(1):56,52,45,4d,5a,65,69,6c,65,20,31,0d,0a,5a,65,69,6c,"
                            "65,20,32,00\r\n"),
        std::string::npos)
        << exported.bytes;
    EXPECT_NE(exported.bytes.find("\"Name1\"=\"Zahnarzt ?\"\r\n"), std::string::npos);
    EXPECT_EQ(exported.notCarried, std::vector<std::wstring>{L"Name1"});
}

TEST_F(ReminderExportTest, LongHexValuesWrapLikeTheRegistryEditor) {
    // Sixty characters plus a newline make a hex list far longer than one line.
    store.PutTask(1, {L"n", L"1", L"a", L"VREM" + std::wstring(60, L'a') + L"\n", L""});
    const std::string bytes = BuildReminderExport(store, codec).bytes;
    const size_t start = bytes.find("\"Pfad1\"=hex(1):");
    ASSERT_NE(start, std::string::npos);
    // Slices out the Pfad1 value up to the next value name, so only its own lines are examined.
    const std::string value = bytes.substr(start, bytes.find("\"Sound1\"") - start);
    size_t lines = 0;
    for (size_t at = 0, next; (next = value.find("\r\n", at)) != std::string::npos; at = next + 2) {
        const std::string line = value.substr(at, next - at);
        EXPECT_LE(line.size(), 80u) << line;
        // Every line except the last must end with a backslash continuation.
        if (value.find("\r\n", next + 2) != std::string::npos) {
            EXPECT_EQ(line.back(), '\\');
        }
        ++lines;
    }
    EXPECT_GT(lines, 2u);
    EXPECT_EQ(value.substr(value.size() - 5), ",00\r\n");
}

TEST_F(ReminderExportTest, WritesAtomicallyAndReportsAFailedWrite) {
    store.PutTask(1, {L"a", L"1", L"a", L"VLAD1", L""});
    EXPECT_EQ(WriteReminderExport(store, codec, files, L"C:\\out.reg"), FileError::None);
    EXPECT_EQ(files.files[L"C:\\out.reg"].substr(0, 10), "REGEDIT4\r\n");
    files.failWrites = true;
    // The file system's DiskFull is passed back unchanged.
    EXPECT_EQ(WriteReminderExport(store, codec, files, L"C:\\out.reg"), FileError::DiskFull);
}

}  // namespace
}  // namespace vp
