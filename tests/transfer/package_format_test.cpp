#include "transfer/package_format.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

const std::string kMarker = "\0Vpc"s;

TEST(PackageFormat, LaysOutImporterMarkerTextsAndEscapedArchive) {
    const std::string package = vp::BuildPackage("MZexe", "5.3.2024 13:07", "DESK", "PK\0Vpc!"s);
    EXPECT_EQ(package, "MZexe\0Vpc5.3.2024 13:07|DESK|PK\\\\\\\\\\Vpc!"s);
    EXPECT_EQ(vp::PackageMarker(), kMarker);
}

TEST(PackageFormat, ArchiveBytesRoundTripThroughTheEscaping) {
    // Markers anywhere in the archive, also next to backslashes and at its ends; an importer
    // that itself holds the marker bytes.
    const std::string archives[] = {
        "",
        "\0Vpc"s,
        "PK\0Vpc\0Vpc\\\0Vpc\\\\\\\\\0Vpc end\0Vp"s,
        "\\\\\\\\\0Vpc"s,
        std::string(100, '\\') + "\0Vpc"s,
    };
    for (const std::string& archive : archives) {
        ASSERT_TRUE(vp::SurvivesEscaping(archive));
        const std::string package = vp::BuildPackage("MZ\0Vpc|x|y"s, "t", "c", archive);
        const auto contents = vp::ParsePackage(package);
        ASSERT_TRUE(contents);
        EXPECT_EQ(contents->exportTime, "t");
        EXPECT_EQ(contents->computerName, "c");
        EXPECT_EQ(contents->archive, archive);
    }
}

TEST(PackageFormat, AnArchiveHoldingTheEscapedFormCannotTravel) {
    // Five backslashes and "Vpc" would come back as a marker: the exporter must notice.
    EXPECT_FALSE(vp::SurvivesEscaping("ab\\\\\\\\\\Vpccd"));
    EXPECT_TRUE(vp::SurvivesEscaping("ab\\\\\\\\Vpccd"));  // four are fine
}

TEST(PackageFormat, HeaderTextsCannotBreakTheLayout) {
    const std::string package = vp::BuildPackage("MZ", "a|b", "c\0d"s, "PK");
    const auto contents = vp::ParsePackage(package);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->exportTime, "a b");
    EXPECT_EQ(contents->computerName, "c d");
    EXPECT_EQ(contents->archive, "PK");
}

TEST(PackageFormat, FilesWithoutPackageDataAreRecognised) {
    vp::PackageError error;
    EXPECT_FALSE(vp::ParsePackage("MZ plain importer", &error));
    EXPECT_EQ(error, vp::PackageError::NoMarker);
    // A marker without the two texts after it (or with far too long ones).
    for (const std::string& file :
         {"MZ\0Vpc"s, "MZ\0Vpcdate|name"s, "MZ\0Vpc"s + std::string(1000, 'x') + "|n|PK"}) {
        EXPECT_FALSE(vp::ParsePackage(file, &error));
        EXPECT_EQ(error, vp::PackageError::BadHeader);
    }
}

TEST(PackageFormat, DefaultTargetHasNoLeadingZeros) {
    EXPECT_EQ(vp::DefaultPackagePath(L"C:\\Users\\ann\\Desktop", 2024, 3, 5),
              L"C:\\Users\\ann\\Desktop\\vp2024-3-5.exe");
    EXPECT_EQ(vp::DefaultPackagePath(L"D:\\", 2026, 12, 31), L"D:\\vp2026-12-31.exe");
}

}  // namespace
