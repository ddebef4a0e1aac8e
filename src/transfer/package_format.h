// The export package: the importer program followed by the exported data.
//
//   importer      the complete importer executable, byte for byte
//   marker        4 bytes: a zero byte and "Vpc"
//   export time   system ANSI text, then "|"
//   computer name system ANSI text, then "|"
//   archive       the ZIP archive with every marker replaced by "\\\\\Vpc" (five backslashes)
//
// The archive is escaped so that the last marker in the file is the one after the importer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vp {

// The marker as bytes. Built at run time, so that the importer's own code and data never
// hold it: the importer finds the last marker in its own file.
std::string PackageMarker();
// The escaped form of the marker inside the archive.
inline constexpr std::string_view kEscapedMarker = "\\\\\\\\\\Vpc";

std::string EscapeArchive(std::string_view archive);
std::string UnescapeArchive(std::string_view escaped);
// True when UnescapeArchive(EscapeArchive(archive)) gives the archive back. It does not when
// the archive itself holds the escaped form: the format cannot tell the two apart, so such an
// archive must be written differently.
bool SurvivesEscaping(std::string_view archive);

// The package file's bytes. A "|" or zero byte in the texts would cut the header short when
// read back and becomes a blank.
std::string BuildPackage(std::string_view importer, std::string_view exportTime,
                         std::string_view computerName, std::string_view archive);

enum class PackageError { None, NoMarker, BadHeader };

struct PackageContents {
    std::string exportTime;    // ANSI bytes
    std::string computerName;  // ANSI bytes
    std::string archive;       // unescaped
};

// Reads a package file (the importer's own file). NoMarker: a plain importer without data;
// BadHeader: a marker without the two texts after it.
std::optional<PackageContents> ParsePackage(std::string_view file, PackageError* error = nullptr);

// The preset target: desktop + "\vp" + year + "-" + month + "-" + day + ".exe", numbers
// without leading zeros.
std::wstring DefaultPackagePath(std::wstring_view desktop, int year, int month, int day);

}  // namespace vp
