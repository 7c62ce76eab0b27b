#pragma once

#include <filesystem>
#include <string_view>

#include "FieldTexts.h"

namespace vyx {

inline constexpr std::string_view kSettingsFileName = "KT5_VYX_Editor.ini";
inline constexpr std::u16string_view kSettingsSection = u"Options";

// The settings file that the editor and the batch tool's --settings use: "KT5_VYX_Editor.ini"
// beside the executable where its folder may be written or already holds that file, otherwise in
// the user's settings folder (ChooseSettingsFile). Empty when the executable's folder is unknown;
// reading it then gives the defaults and writing it fails.
std::filesystem::path SettingsFilePath();

// Reads the keys FilePath, StartBlock, EndBlock, SearchBlock, SearchText, ReplaceText and
// MultiplyVal, in this order, from section Options; each field's current text is the default,
// so a missing file or key leaves the field as it is. Never throws for the file.
void ReadSettings(const std::filesystem::path& settingsFile, FieldTexts& texts);

// Writes the seven texts to their keys in the same order, in one write of the file. A failure
// throws EIniFileException and stores none of them: the file stays as it was.
void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts);

}  // namespace vyx
