#ifndef _WIN32

#include "base/posix_file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

class PosixFs : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vpfsXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    vp::FileSystem& fs() { return fs_; }
    std::wstring Path(std::wstring_view name) {
        return std::wstring(root_.begin(), root_.end()) + L"\\" + std::wstring(name);
    }
    std::vector<std::string> ListFolder() {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(root_)) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }

    std::string root_;
    vp::PosixFileSystem fs_;
};

#define VP_FS_FIXTURE PosixFs
#include "support/file_system_contract.h"

TEST_F(PosixFs, UnwritableFileIsAccessDeniedAndKept) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes anything";
    const std::wstring file = Path(L"ro.txt");
    ASSERT_EQ(fs().WriteAtomic(file, "old"), vp::FileError::None);
    chmod(vp::PosixFileSystem::NativePath(file).c_str(), 0444);
    EXPECT_EQ(fs().WriteAtomic(file, "new"), vp::FileError::AccessDenied);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old");
}

}  // namespace

#endif
