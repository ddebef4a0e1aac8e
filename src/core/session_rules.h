// Small rules of start-up and shut-down that do not need a window: the start counts that ask for a
// donation, the save question's wording, which captions name a file, and how the rescue file joins
// the main note.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vp {

// The donation request opens when the count as read is one of the round numbers and
// `NoDonation` is neither "1" nor "2".
bool ShouldAskForDonation(int64_t countAsRead, bool declined);

// The first 20 characters of a note with line breaks turned into blanks.
std::wstring NoteNameForPrompt(std::wstring_view text);

// Whether the main note's caption names a file (not empty, " ", "0", untitled or restored).
bool CaptionNamesFile(std::wstring_view caption, std::wstring_view untitled,
                      std::wstring_view restored);

// The main note after the rescue file was read at start: the file alone, or the text already in
// the main note, a line break and the file.
std::wstring JoinRescuedText(std::wstring_view current, std::wstring_view rescued);

// A notes-folder path joined with a file name ("\" inserted unless the folder ends in one).
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

}  // namespace vp
