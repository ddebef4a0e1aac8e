/*
 * Maps each FileError to the short English text that messages show.
 */
#include "base/file_errors.h"

namespace vp {

std::wstring FileErrorDescription(FileError error) {
    switch (error) {
        case FileError::None:
            // None has nothing to describe, so it gives an empty text.
            return L"";
        case FileError::NotFound:
            return L"File not found";
        case FileError::IsFolder:
            return L"Path/File access error (the path is a folder)";
        case FileError::AccessDenied:
            return L"Permission denied";
        case FileError::Locked:
            return L"The file is in use by another program";
        case FileError::DiskFull:
            return L"Disk full";
        case FileError::TooLarge:
            return L"The file is too large";
        // Other leaves the switch and gets the generic device I/O text, as does any value outside
        // the listed ones.
        case FileError::Other:
            break;
    }
    return L"Device I/O error";
}

}  // namespace vp
