#include "platform/win_file_system.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/handles.h"
#include "platform/win_ansi_codec.h"

namespace {

class WinFs : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t base[MAX_PATH];
        GetTempPathW(MAX_PATH, base);
        root_ = std::wstring(base) + L"vpfs" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(GetTickCount64());
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
    }
    void TearDown() override {
        for (const auto& name : ListFolderW()) {
            const std::wstring full = root_ + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(full.c_str())) RemoveDirectoryW(full.c_str());
        }
        RemoveDirectoryW(root_.c_str());
    }
    vp::FileSystem& fs() { return fs_; }
    std::wstring Path(std::wstring_view name) { return root_ + L"\\" + std::wstring(name); }
    std::vector<std::wstring> ListFolderW() {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((root_ + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return names;
    }
    std::vector<std::wstring> ListFolder() { return ListFolderW(); }

    std::wstring root_;
    vp::win::WinFileSystem fs_;
};

#define VP_FS_FIXTURE WinFs
#include "support/file_system_contract.h"

TEST_F(WinFs, LockedOrReadOnlyTargetKeepsItsTextAndNoTempRemains) {
    const std::wstring file = Path(L"quicktmp.001");
    ASSERT_EQ(fs().WriteAtomic(file, "old"), vp::FileError::None);
    {
        // Another program holds the file open without sharing: the move must fail cleanly.
        vp::win::UniqueHandle<vp::win::KernelHandleTraits> lock(CreateFileW(
            file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(lock);
        const vp::FileError error = fs().WriteAtomic(file, "new");
        EXPECT_TRUE(error == vp::FileError::Locked || error == vp::FileError::AccessDenied)
            << static_cast<int>(error);
    }
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old");
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(fs().WriteAtomic(file, "new"), vp::FileError::AccessDenied);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old");
    EXPECT_EQ(ListFolder().size(), 1u);
}

TEST(WinAnsiCodec, RoundTripsTheSystemCodePage) {
    const vp::win::WinAnsiCodec codec;
    const std::wstring text = L"Notiz \u00fc\u00e4\u00f6 line\r\nend";
    EXPECT_EQ(codec.Decode(codec.Encode(text)), text);
    EXPECT_EQ(codec.Encode(L"abc"), "abc");
    EXPECT_EQ(codec.Decode(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

}  // namespace
