#pragma once

#include <filesystem>
#include <string_view>

#include "FieldTexts.h"
#include "WindowOptions.h"

namespace vyx {

inline constexpr std::string_view kSettingsFileName = "KT5_VYX_Editor.ini";
inline constexpr std::u16string_view kSettingsSection = u"Options";

// The settings file beside the executable: ApplicationDirectory() / "KT5_VYX_Editor.ini".
// Empty when the executable's folder is unknown; reading it then gives the defaults and
// writing it fails.
std::filesystem::path SettingsFilePath();

// Reads the keys FilePath, StartBlock, EndBlock, SearchBlock, SearchText, ReplaceText and
// MultiplyVal, in this order, from section Options; each field's current text is the default,
// so a missing file or key leaves the field as it is. Never throws for the file.
void ReadSettings(const std::filesystem::path& settingsFile, FieldTexts& texts);

// Writes the seven texts to their keys in the same order, in one write of the file. A failure
// throws EIniFileException and stores none of them: the file stays as it was.
void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts);

// The seven texts as above, and the options: the key Action, "Replace" or "Multiply" (in any
// case) for the chosen action; absent or any other value, none is chosen.
void ReadSettings(const std::filesystem::path& settingsFile, FieldTexts& texts,
                  WindowOptions& options);

// The seven texts and the options in one write of the file. With no action chosen the key Action
// is not written: the window cannot take a choice back, so only a file that never held one, or
// one the window could not read, meets no choice, and such a file is kept as it is.
void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts,
                   const WindowOptions& options);

}  // namespace vyx
