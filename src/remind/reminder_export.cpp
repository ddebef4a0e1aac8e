/*
 * Turns the reminder store into a REGEDIT4 file under the program's remind key.
 * BuildReminderExport walks each slot from 1 to slotCount, free ones included, and encodes every
 * field with the ANSI codec. It records the names whose value changes in an encode/decode round
 * trip, and it appends a quoted line or a hex(1) line for each value. WriteReminderExport passes
 * those names to the caller and writes the bytes in one atomic write.
 */
#include "remind/reminder_export.h"

namespace vp {
namespace {

constexpr char kCrLf[] = "\r\n";

bool NeedsHex(std::wstring_view value) {
    for (wchar_t ch : value)
        if (ch < 0x20 || ch == 0x7f) return true;
    return false;
}

std::string QuotedLine(const std::string& name, const std::string& value) {
    std::string line = "\"" + name + "\"=\"";
    for (char ch : value) {
        // The escaping works on the already encoded bytes. A backslash or a quote gets a backslash
        // in front of it.
        if (ch == '\\' || ch == '"') line += '\\';
        line += ch;
    }
    return line + "\"" + kCrLf;
}

// "Name"=hex(1):.., wrapped as the registry editor wraps long lines.
std::string HexLine(const std::string& name, const std::string& value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string line = "\"" + name + "\"=hex(1):";
    size_t column = line.size();
    std::string bytes = value;
    // The appended zero byte is the string terminator that the hex(1) form carries.
    bytes.push_back('\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        line += kDigits[byte >> 4];
        line += kDigits[byte & 15];
        column += 2;
        if (i + 1 < bytes.size()) {
            line += ',';
            ++column;
            // A line breaks after a comma once the column passes 75. With the name "Pfad1", the
            // first line starts at column 15 and each byte adds 3, so byte 21 reaches 78 and
            // wraps, and 21 bytes fit on that line. The last byte has no comma and never wraps.
            if (column > 75) {
                line += "\\\r\n  ";
                column = 2;
            }
        }
    }
    return line + kCrLf;
}

}  // namespace

ReminderExport BuildReminderExport(const ReminderStore& store, const AnsiCodec& codec) {
    ReminderExport result;
    std::string& out = result.bytes;
    out = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\orvel\\Vellumpad\\remind]\r\n";

    auto addLine = [&](std::wstring_view field, int slot, const std::wstring& value) {
        const std::wstring name = SlotValueName(field, slot);
        const std::string encoded = codec.Encode(value);
        // A value that fails the round trip is still written, with whatever bytes the codec
        // produced. Only its name is recorded.
        if (codec.Decode(encoded) != value) result.notCarried.push_back(name);
        const std::string encodedName = codec.Encode(name);
        out += NeedsHex(value) ? HexLine(encodedName, encoded) : QuotedLine(encodedName, encoded);
    };
    for (int slot = 1; slot <= store.slotCount(); ++slot) {
        const ReminderTask& task = store.Task(slot);
        addLine(L"Name", slot, task.name);
        addLine(L"Datum", slot, task.day);
        addLine(L"Zeit", slot, task.time);
        addLine(L"Pfad", slot, task.action);
        addLine(L"Sound", slot, task.sound);
        const std::wstring missed = store.ReadMissedState(slot);
        // Missed-state values are written only when they are non-empty; the other five fields are
        // always written.
        if (!missed.empty()) addLine(L"auftrVerp", slot, missed);
    }
    return result;
}

FileError WriteReminderExport(const ReminderStore& store, const AnsiCodec& codec, FileSystem& files,
                              std::wstring_view path, std::vector<std::wstring>* notCarried) {
    ReminderExport exported = BuildReminderExport(store, codec);
    // The names are moved out before the write, so the caller gets them even if the write fails.
    if (notCarried) *notCarried = std::move(exported.notCarried);
    return files.WriteAtomic(path, exported.bytes);
}

}  // namespace vp
