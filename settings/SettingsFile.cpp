#include "SettingsFile.h"

#include "AppDir.h"
#include "IniFile.h"
#include "SettingsFolders.h"
#include "SettingsLocation.h"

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

std::u16string_view OnOff(bool on) {
  return on ? u"1" : u"0";
}

std::u16string_view ActionText(ChosenAction action) {
  switch (action) {
    case ChosenAction::Replace:
      return u"Replace";
    case ChosenAction::Multiply:
      return u"Multiply";
    case ChosenAction::None:
      break;
  }
  return u"";
}

}  // namespace

std::filesystem::path SettingsFilePath() {
  return ChooseSettingsFile({ApplicationDirectory(), UserSettingsFolder()}, IsWritableFolder);
}

std::vector<std::u16string_view> ReadSettings(const std::filesystem::path& settingsFile,
                                              FieldTexts& texts) {
  const TIniFile settings(settingsFile);
  for (const SettingsKey& key : kKeys) {
    std::u16string& text = texts.*key.text;
    text = settings.ReadString(kSettingsSection, key.name, text);
  }
  std::vector<std::u16string_view> unreadable;
  const std::u16string endAtBracket =
      settings.ReadString(kSettingsSection, kEndAtBracketKey, OnOff(texts.EndAtBracket));
  if (endAtBracket == u"1") {
    texts.EndAtBracket = true;
  } else if (endAtBracket == u"0" || endAtBracket.empty()) {
    texts.EndAtBracket = false;
  } else {
    unreadable.push_back(kEndAtBracketKey);
  }
  const std::u16string action =
      settings.ReadString(kSettingsSection, kActionKey, ActionText(texts.Action));
  if (action == ActionText(ChosenAction::Replace)) {
    texts.Action = ChosenAction::Replace;
  } else if (action == ActionText(ChosenAction::Multiply)) {
    texts.Action = ChosenAction::Multiply;
  } else if (action.empty()) {
    texts.Action = ChosenAction::None;
  } else {
    unreadable.push_back(kActionKey);
  }
  return unreadable;
}

void WriteSettings(const std::filesystem::path& settingsFile, const FieldTexts& texts) {
  TIniFile settings(settingsFile);
  TIniFile::KeyValue values[std::size(kKeys) + 2];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) {
    values[i] = {kKeys[i].name, texts.*kKeys[i].text};
  }
  std::size_t count = std::size(kKeys);
  values[count++] = {kEndAtBracketKey, OnOff(texts.EndAtBracket)};
  if (texts.Action != ChosenAction::None) {
    values[count++] = {kActionKey, ActionText(texts.Action)};
  }
  settings.WriteStrings(kSettingsSection, std::span(values, count));
}

}  // namespace vyx
