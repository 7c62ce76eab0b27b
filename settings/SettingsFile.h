#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "FieldTexts.h"

namespace vyx {

inline constexpr std::string_view kSettingsFileName = "KT5_VYX_Editor.ini";
inline constexpr std::u16string_view kSettingsSection = u"Options";

// The settings file that the editor and the batch tool's --settings use: "KT5_VYX_Editor.ini"
// beside the executable where its folder may be written or already holds that file, otherwise in
// the user's settings folder (ChooseSettingsFile). Empty when the executable's folder is unknown;
// reading it then gives the defaults and writing it fails.
std::filesystem::path SettingsFilePath();

inline constexpr std::u16string_view kEndAtBracketKey = u"EndAtBracket";
inline constexpr std::u16string_view kActionKey = u"Action";

// Reads the keys FilePath, StartBlock, EndBlock, SearchBlock, SearchText, ReplaceText and
// MultiplyVal, in this order, from section Options, then EndAtBracket and Action; each field's
// current value is the default, so a missing file or key leaves the field as it is. EndAtBracket
// is on for "1" and off for "0" or an empty value; Action is "Replace" or "Multiply", and none is
// chosen for an empty value. Never throws for the file: returns the names of the keys whose
// stored value means none of these (an EndAtBracket of "yes"), which keep their fields' values.
std::vector<std::u16string_view> ReadSettings(const std::filesystem::path& settingsFile,
                                              FieldTexts& texts);

// Writes the seven texts to their keys in the same order, then EndAtBracket as 1 or 0, and the
// chosen action, in one write of the file. With no action chosen Action is not written: the
// window cannot take a choice back, so only a file that never held one, or one it could not
// read, meets none, and such a file keeps what it has. A failure throws EIniFileException and
// stores none of them: the file stays as it was.
void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts);

}  // namespace vyx
