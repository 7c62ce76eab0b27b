#include "SettingsFile.h"

#include <algorithm>
#include <vector>

#include "AppDir.h"
#include "IniFile.h"

namespace vyx {
namespace {

struct SettingsKey {
  std::u16string_view name;
  std::u16string FieldTexts::*text;
};

constexpr SettingsKey kKeys[] = {
    {u"FilePath", &FieldTexts::FilePath},       {u"StartBlock", &FieldTexts::StartBlock},
    {u"EndBlock", &FieldTexts::EndBlock},       {u"SearchBlock", &FieldTexts::SearchBlock},
    {u"SearchText", &FieldTexts::SearchText},   {u"ReplaceText", &FieldTexts::ReplaceText},
    {u"MultiplyVal", &FieldTexts::MultiplyVal},
};

constexpr std::u16string_view kActionKey = u"Action";

std::u16string_view ActionText(ChosenAction action) {
  switch (action) {
    case ChosenAction::Replace:
      return u"Replace";
    case ChosenAction::Multiply:
      return u"Multiply";
    case ChosenAction::None:
      break;
  }
  return {};
}

bool SameLetters(std::u16string_view text, std::u16string_view word) {
  const auto lower = [](char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
  };
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(),
                    [&](char16_t a, char16_t b) { return lower(a) == lower(b); });
}

}  // namespace

std::filesystem::path SettingsFilePath() {
  const std::filesystem::path& directory = ApplicationDirectory();
  if (directory.empty()) {
    return {};
  }
  return directory / kSettingsFileName;
}

void ReadSettings(const std::filesystem::path& settingsFile, FieldTexts& texts) {
  const TIniFile settings(settingsFile);
  for (const SettingsKey& key : kKeys) {
    std::u16string& text = texts.*key.text;
    text = settings.ReadString(kSettingsSection, key.name, text);
  }
}

void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts) {
  WriteSettings(settingsFile, texts, WindowOptions());
}

void ReadSettings(const std::filesystem::path& settingsFile, FieldTexts& texts,
                  WindowOptions& options) {
  ReadSettings(settingsFile, texts);
  const std::u16string action =
      TIniFile(settingsFile).ReadString(kSettingsSection, kActionKey, u"");
  options.Action = SameLetters(action, u"Replace")    ? ChosenAction::Replace
                   : SameLetters(action, u"Multiply") ? ChosenAction::Multiply
                                                      : ChosenAction::None;
}

void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts,
                   const WindowOptions& options) {
  TIniFile settings(settingsFile);
  std::vector<TIniFile::KeyValue> values;
  for (const SettingsKey& key : kKeys) {
    values.push_back({key.name, texts.*key.text});
  }
  if (options.Action != ChosenAction::None) {
    values.push_back({kActionKey, ActionText(options.Action)});
  }
  settings.WriteStrings(kSettingsSection, values);
}

}  // namespace vyx
