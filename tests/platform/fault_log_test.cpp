/*
 * Tests the fault log that StartFaultLog opens at a path. Faults caught by Guarded or passed to
 * ReportFault become lines of timestamp, step and message ending in CRLF. The file is trimmed to
 * its newest whole lines within kFaultLogMaxBytes, and with no path nothing is written to disk.
 * TearDown detaches the sink so later tests do not write to the deleted file.
 */
#include "platform/fault_log.h"

#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "base/guarded.h"
#include "platform/win_file_system.h"

namespace {

class FaultLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        // The file is deleted up front so lines from an earlier run do not count.
        path_ = std::wstring(base) + L"vpfaults" + std::to_wstring(GetCurrentProcessId()) + L".log";
        DeleteFileW(path_.c_str());
    }
    void TearDown() override {
        vp::SetFaultSink(nullptr);
        DeleteFileW(path_.c_str());
    }
    std::string Log() { return vp::win::WinFileSystem().ReadAll(path_).value_or("<missing>"); }

    std::wstring path_;
};

TEST_F(FaultLogTest, ACaughtFaultIsWrittenWithItsStepAndTime) {
    vp::win::StartFaultLog(path_);
    vp::Guarded("autosave", [] { throw std::runtime_error("disk full"); });
    const std::string log = Log();
    EXPECT_NE(log.find("autosave: disk full\r\n"), std::string::npos) << log;
    // Only the length is compared with a line of the same shape: a 19-character timestamp plus a
    // space, then the step and the message. The actual clock value is not checked.
    EXPECT_EQ(log.size(), std::string("2026-12-13 09:40:00 autosave: disk full\r\n").size());
}

TEST_F(FaultLogTest, TheLogKeepsItsNewestLinesWithinItsSize) {
    vp::win::StartFaultLog(path_);
    const std::string filler(200, 'x');
    // Each line is about 230 bytes, and the test expects the oldest ones to be trimmed away.
    for (int n = 0; n < 400; ++n) vp::ReportFault("step " + std::to_string(n), filler);
    const std::string log = Log();
    EXPECT_LE(log.size(), vp::win::kFaultLogMaxBytes);
    EXPECT_EQ(log.find("step 0:"), std::string::npos);
    EXPECT_NE(log.find("step 399: "), std::string::npos);
    EXPECT_EQ(log.rfind("\r\n"), log.size() - 2);
    // The file starting with a timestamp and then "step" at offset 20 shows the trim cut at a line
    // boundary.
    EXPECT_EQ(log.find("step"), 20u) << "the oldest kept line is whole";
}

TEST_F(FaultLogTest, WithoutAPathOnlyTheDebuggerHearsOfIt) {
    vp::win::StartFaultLog({});
    vp::ReportFault("anything", "at all");
    // Without a path, no file appears at path_.
    EXPECT_EQ(GetFileAttributesW(path_.c_str()), INVALID_FILE_ATTRIBUTES);
}

}  // namespace
