#include "platform/win_drives.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace vp::win {
namespace {

// A drive letter the machine does not have.
wchar_t UnusedLetter() {
    const DWORD used = GetLogicalDrives();
    for (wchar_t letter = L'y'; letter > L'c'; --letter) {
        if (!(used & (1u << (letter - L'a')))) return letter;
    }
    return 0;
}

TEST(WinDrives, FixedAndMissingDrivesNeverCount) {
    WinDriveQuery drives;
    EXPECT_EQ(DriveKind::Other, drives.Kind(L'c'));  // the system drive is fixed
    EXPECT_TRUE(drives.RootListable(L'c'));
    const wchar_t missing = UnusedLetter();
    ASSERT_NE(0, missing);
    EXPECT_EQ(DriveKind::Other, drives.Kind(missing));
    EXPECT_FALSE(drives.RootListable(missing));
    // No system box asks for a disk while the drives are probed; the whole pass is quick.
    const ULONGLONG start = GetTickCount64();
    for (const wchar_t letter : FindRemovableMedia(drives).drives) {
        EXPECT_NE(L'c', letter);
        EXPECT_NE(missing, letter);
    }
    EXPECT_LT(GetTickCount64() - start, 10000u);
}

TEST(WinDrives, UnknownMciDeviceFails) {
    WinMciCommands mci;
    EXPECT_FALSE(mci.Send(L"Set NoSuchVellumpadAlias Door Open"));
}

}  // namespace
}  // namespace vp::win
