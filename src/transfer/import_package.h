// An export package as the importer takes it in: everything is read and checked before the
// user is asked anything and before any file or setting is touched. A package is a file from
// elsewhere: an entry that is not one of the files an export writes, a damaged or cut archive,
// or settings outside the program's own key refuse the whole package.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "transfer/reg_file.h"

namespace vp {

enum class ImportRefusal {
    None,
    NoData,         // no package data after the program (a plain importer)
    Damaged,        // header, archive or settings file unreadable; detail says which
    ForbiddenFile,  // an archive entry an import may not write; detail is its name
    ForeignKey,     // settings for a key outside the program's own; detail is the key
};

struct ImportFile {
    std::wstring name;  // a plain file name (IsImportableName)
    std::string bytes;
};

struct ImportPackage {
    ImportRefusal refusal = ImportRefusal::None;
    std::wstring detail;
    std::string exportTime;         // ANSI bytes of the header
    std::string computerName;       // ANSI bytes of the header
    std::vector<ImportFile> notes;  // the note files, settings file excluded
    RegFile settings;               // the settings, all inside kRegFileRoot
};

// Reads the importer's own file.
ImportPackage LoadImportPackage(std::string_view file);

}  // namespace vp
