#pragma once
// "SharedUserPreferences.xml" in the shared folder: the station's identity
// and the operator's contact details, kept for the maker's other programs.
// The text is held in Folders::XMLText; one element per line after the
// declaration, with no root element. The program changes single elements in
// memory and rewrites the whole file when asked.

#include <QString>
#include <cstdint>
#include <optional>

namespace start {

// The first line of the file.
QString xmlDeclaration();

// Sets XMLFile and reads the file's text into XMLText (the declaration alone
// when there is no file). False when a file is there but cannot be read; the
// text then holds the declaration alone.
bool LoadXMLFile(const QString& path);

// Sets the element of `key` (raised to upper case) to `value`, in place when
// it is there, else as a new last line; with save 1 then writes the file.
// False when the file could not be written.
[[nodiscard]] bool SetXMLValue(const QString& key, const QString& value, uint8_t save);

// Sets XMLFile to `path` and writes XMLText to it. False on failure.
[[nodiscard]] bool SaveXMLFile(const QString& path);

// The value of the element of `key` in XMLText, as it was set; nothing when
// there is no such element.
std::optional<QString> xmlValue(const QString& key);

} // namespace start
