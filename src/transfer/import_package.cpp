/*
 * Reads an export package in full and returns either the notes and settings or one refusal.
 * ParsePackage splits off the header and the archive. ZipReader lists the entries, and their names
 * are checked in a first pass before any entry is extracted. A second pass extracts each entry,
 * sorts it into note or settings file, and parses and scopes the settings before they are checked
 * for the notes folder value.
 */
#include "transfer/import_package.h"

#include <set>

#include "transfer/package_format.h"
#include "transfer/transfer_rules.h"
#include "transfer/zip_archive.h"

namespace vp {

namespace {

// Each byte becomes the character with the same code, 0 to 255, without any code-page conversion.
std::wstring Widen(std::string_view ascii) {
    std::wstring out;
    for (const char c : ascii) out += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring Describe(ZipError error) {
    switch (error) {
        case ZipError::Truncated:
            return L"archive cut short";
        case ZipError::Damaged:
            return L"archive damaged";
        case ZipError::Unsupported:
            return L"archive in an unsupported form";
        case ZipError::TooLarge:
            return L"archive too large";
        case ZipError::BadChecksum:
            return L"checksum differs";
        case ZipError::SizeMismatch:
            return L"size differs from the archive's header";
        case ZipError::None:
            break;
    }
    return L"archive damaged";
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

ImportPackage LoadImportPackage(std::string_view file) {
    ImportPackage result;
    // A refusal is built from a fresh package, so header fields already moved into result are not
    // carried with it.
    auto refuse = [&](ImportRefusal refusal, std::wstring detail) {
        ImportPackage refused;
        refused.refusal = refusal;
        refused.detail = std::move(detail);
        return refused;
    };
    PackageError packageError;
    auto contents = ParsePackage(file, &packageError);
    if (!contents)
        return packageError == PackageError::NoMarker
                   ? refuse(ImportRefusal::NoData, {})
                   : refuse(ImportRefusal::Damaged, L"package header");
    result.exportTime = std::move(contents->exportTime);
    result.computerName = std::move(contents->computerName);

    const ZipReader reader(contents->archive);
    if (reader.error() != ZipError::None)
        return refuse(ImportRefusal::Damaged, Describe(reader.error()));
    // Names first: a forbidden entry is reported as such even when the archive is damaged
    // further on.
    std::set<std::string> seen;
    for (const ZipEntryInfo& entry : reader.entries()) {
        if (!IsImportableName(entry.name))
            return refuse(ImportRefusal::ForbiddenFile, Widen(entry.name));
        // Names are compared after ASCII lower-casing, so "A.txt" and "a.txt" count as duplicates.
        // This also leaves at most one settings entry.
        if (!seen.insert(Lower(entry.name)).second)
            return refuse(ImportRefusal::Damaged, L"two entries named " + Widen(entry.name));
    }
    bool haveSettings = false;
    for (const ZipEntryInfo& entry : reader.entries()) {
        ZipError error;
        auto bytes = reader.Extract(entry, &error);
        if (!bytes)
            return refuse(ImportRefusal::Damaged, Widen(entry.name) + L": " + Describe(error));
        // Any entry other than the settings file becomes a note, with its extracted bytes.
        if (Lower(entry.name) != kRegEntryName) {
            result.notes.push_back({Widen(entry.name), std::move(*bytes)});
            continue;
        }
        RegParseError parseError;
        auto settings = ParseRegFile(*bytes, &parseError);
        if (!settings)
            return refuse(ImportRefusal::Damaged,
                          L"vptransf.reg, line " + std::to_wstring(parseError.line));
        if (const auto outside = FindKeyOutside(*settings, kRegFileRoot))
            return refuse(ImportRefusal::ForeignKey, *outside);
        result.settings = std::move(*settings);
        haveSettings = true;
    }
    RegFileKey* root = result.settings.Find(kRegFileRoot);
    RegFileValue* folder = root ? root->Find(kNotesFolderValue) : nullptr;
    // The settings must hold the root key with a non-empty text value for the notes folder. A
    // package without a settings entry fails here too.
    if (!haveSettings || !folder || !RegValueText(*folder) || RegValueText(*folder)->empty())
        return refuse(ImportRefusal::Damaged, L"vptransf.reg incomplete");
    return result;
}

}  // namespace vp
