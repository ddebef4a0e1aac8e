// Behaviour every FileSystem must show, run against the POSIX one natively and the Win32 one
// under Wine. Include in a test file after defining VP_FS_FIXTURE: a fixture class with
// `FileSystem& fs()` and `std::wstring Path(std::wstring_view name)` (a fresh folder per test).
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_system.h"

// Each write replaces the whole file, so "x" after "first" leaves no trace of the longer text. An
// empty write leaves an existing file of size 0 that is not a folder.
TEST_F(VP_FS_FIXTURE, WriteAtomicCreatesAndReplacesWholeFiles) {
    const std::wstring file = Path(L"quicktmp.004");
    ASSERT_EQ(fs().WriteAtomic(file, "first"), vp::FileError::None);
    // value_or("?") turns a failed read into a plain mismatch instead of an empty optional.
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "first");
    ASSERT_EQ(fs().WriteAtomic(file, "x"), vp::FileError::None);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "x");
    ASSERT_EQ(fs().WriteAtomic(file, ""), vp::FileError::None);
    EXPECT_EQ(fs().Size(file), 0u);
    EXPECT_TRUE(fs().Exists(file));
    EXPECT_FALSE(fs().IsFolder(file));
}

// A hidden file stays hidden across a replacing write. Once it is made visible, it stays visible
// across the next write.
TEST_F(VP_FS_FIXTURE, WriteAtomicKeepsTheHiddenAttribute) {
    const std::wstring file = Path(L"hidden.txt");
    ASSERT_EQ(fs().WriteAtomic(file, "old"), vp::FileError::None);
    ASSERT_TRUE(fs().SetHidden(file, true));
    ASSERT_EQ(fs().WriteAtomic(file, "new text"), vp::FileError::None);
    EXPECT_TRUE(fs().IsHidden(file));
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "new text");
    ASSERT_TRUE(fs().SetHidden(file, false));
    ASSERT_EQ(fs().WriteAtomic(file, "again"), vp::FileError::None);
    EXPECT_FALSE(fs().IsHidden(file));
}

// A folder path reports IsFolder for both writing and reading, and a missing file reports
// NotFound. A write into a missing folder only has to fail, with any error.
TEST_F(VP_FS_FIXTURE, FailuresAreNamedAndLeaveNothingBehind) {
    const std::wstring folder = Path(L"afolder");
    ASSERT_TRUE(fs().CreateFolder(folder));
    EXPECT_EQ(fs().WriteAtomic(folder, "text"), vp::FileError::IsFolder);
    vp::FileError error = vp::FileError::None;
    EXPECT_FALSE(fs().ReadAll(folder, &error).has_value());
    EXPECT_EQ(error, vp::FileError::IsFolder);
    EXPECT_FALSE(fs().ReadAll(Path(L"missing.txt"), &error).has_value());
    EXPECT_EQ(error, vp::FileError::NotFound);
    EXPECT_NE(fs().WriteAtomic(Path(L"no\\such\\folder.txt"), "x"), vp::FileError::None);
    EXPECT_FALSE(fs().Size(folder).has_value());
    // The one entry is the folder made above; a temporary file left by any failed write would
    // raise the count.
    EXPECT_EQ(ListFolder().size(), 1u) << "only the folder itself: no temporary files left";
}

// `pieces` builds a producer that hands each part to the sink in order and returns false as soon
// as the sink refuses one. Otherwise it returns `whole`, where false means the producer gave up.
TEST_F(VP_FS_FIXTURE, WriteInPiecesJoinsThemOrLeavesTheOldFileWhole) {
    const std::wstring file = Path(L"note.txt");
    const auto pieces = [](std::vector<std::string> parts, bool whole) {
        return [parts, whole](const vp::BytePieceSink& sink) {
            for (const std::string& part : parts) {
                if (!sink(part)) return false;
            }
            return whole;
        };
    };
    // The empty middle piece adds nothing: "old " + "" + "text" gives "old text".
    ASSERT_EQ(fs().WriteAtomicPieces(file, pieces({"old ", "", "text"}, true)),
              vp::FileError::None);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old text");
    // Pieces that stop half way: the old file stays as it was and no temporary file remains.
    EXPECT_EQ(fs().WriteAtomicPieces(file, pieces({"new", " and more"}, false)),
              vp::FileError::Other);
    EXPECT_EQ(fs().ReadAll(file).value_or("?"), "old text");
    EXPECT_EQ(ListFolder().size(), 1u);
    // A producer with no pieces that reports success writes an empty file.
    ASSERT_EQ(fs().WriteAtomicPieces(file, pieces({}, true)), vp::FileError::None);
    EXPECT_EQ(fs().Size(file), 0u);
}

// A second Delete of the same path returns false because nothing is left.
TEST_F(VP_FS_FIXTURE, DeleteRemovesHiddenFiles) {
    const std::wstring file = Path(L"gone.txt");
    ASSERT_EQ(fs().WriteAtomic(file, "x"), vp::FileError::None);
    ASSERT_TRUE(fs().SetHidden(file, true));
    EXPECT_TRUE(fs().Delete(file));
    EXPECT_FALSE(fs().Exists(file));
    EXPECT_FALSE(fs().Delete(file));
}
