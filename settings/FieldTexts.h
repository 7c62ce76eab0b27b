#pragma once

#include <string>

namespace vyx {

// Which of the window's two actions is chosen, if any.
enum class ChosenAction { None, Replace, Multiply };

// The seven texts that the user types into the window, the choice that blocks end at their
// closing bracket and the chosen action, named after the settings keys that keep them. A new
// FieldTexts holds what the window shows before any settings are read.
struct FieldTexts {
  std::u16string FilePath;
  std::u16string StartBlock = u"TAmmunitionDescriptor";
  std::u16string EndBlock = u"]";
  std::u16string SearchBlock = u"WeaponDescriptionToken            = 'WTYP_SMG'";
  std::u16string SearchText = u"PorteeMaximale                    = ((500) * Metre)";
  std::u16string ReplaceText = u"PorteeMaximale                    = ((1000) * Metre)";
  std::u16string MultiplyVal = u"0.5";
  bool EndAtBracket = false;                 // stored as 1 or 0
  ChosenAction Action = ChosenAction::None;  // stored as Replace or Multiply, when chosen

  bool operator==(const FieldTexts&) const = default;
};

}  // namespace vyx
