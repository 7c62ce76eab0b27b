#include "RecipeFile.h"

#include <algorithm>
#include <optional>

#define TOML_HEADER_ONLY 1
// toml++ 3.3 asserts, on some wrong texts (found by the fuzzer: "[#", "s=[},"), states that its
// own next lines then refuse as errors; in a build with assertions they would end the program
// on a recipe that a release build refuses with a message. Release builds compile them out.
#define TOML_ASSERT(expr) static_assert(true)
#include <toml++/toml.h>

#include "DecimalText.h"
#include "InputFile.h"
#include "PathText.h"
#include "RecipeProblems.h"
#include "TomlScreen.h"
#include "Utf8.h"

namespace vyx {
namespace {

constexpr std::string_view kStepKeys =
    "name, start, inside, end, end_at_bracket, search, replace, multiply, add, set, at_least, "
    "at_most and expect";

TextPosition PositionOf(const toml::source_position& position) {
  return {static_cast<int>(position.line), static_cast<int>(position.column)};
}

TextRegion RegionOf(const toml::source_region& region) {
  return {PositionOf(region.begin), PositionOf(region.end)};
}

std::u16string Utf16(std::string_view utf8) {
  std::u16string text;
  AppendUtf16(utf8, text);
  return text;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

class Reader {
 public:
  explicit Reader(std::string_view text) { recipe_.sourceText = text; }

  Recipe Read(const std::string& shownName) {
    const ScreenedText screened = ScreenForToml(recipe_.sourceText);
    if (screened.faultAt) {
      Fault(*screened.faultAt, screened.fault);
      return Finish(shownName);
    }
    toml::table document;
    try {
      document = toml::parse(std::string_view(screened.ascii), std::string_view(shownName));
    } catch (const toml::parse_error& failure) {
      Fault(PositionOf(failure.source().begin), std::string(failure.description()));
      return Finish(shownName);
    }
    for (auto&& [key, value] : document) {
      const TextPosition at = PositionOf(key.source().begin);
      if (key.str() == "files") {
        Files(key, value);
      } else if (key.str() == "step") {
        Steps(value);
      } else {
        Fault(at, "unknown key " + Quoted(key.str()) +
                      "; a recipe has a files list and [[step]] tables");
      }
    }
    CheckModel();
    return Finish(shownName);
  }

 private:
  // A string's value as the recipe's own text has it (see ScreenForToml).
  std::string StringOf(const toml::value<std::string>& string) const {
    return StringFromSource(recipe_.sourceText, RegionOf(string.source())).value_or(string.get());
  }

  void Fault(TextPosition at, std::string message) { faults_.push_back({at, std::move(message)}); }

  Recipe Finish(const std::string& shownName) {
    if (!faults_.empty()) {
      std::stable_sort(
          faults_.begin(), faults_.end(),
          [](const RecipeFault& a, const RecipeFault& b) { return a.position < b.position; });
      throw ERecipeError(shownName, std::move(faults_));
    }
    return std::move(recipe_);
  }

  void Files(const toml::key& key, toml::node& value) {
    recipe_.filesKey = KeySource{"files", RegionOf(key.source()), RegionOf(value.source())};
    toml::array* list = value.as_array();
    if (list == nullptr) {
      Fault(PositionOf(value.source().begin),
            "files must be a list of patterns, such as [\"**/*.vyx\"]");
      return;
    }
    std::vector<std::string>& files = recipe_.files.emplace();
    for (toml::node& element : *list) {
      if (const auto* pattern = element.as_string()) {
        files.push_back(StringOf(*pattern));
      } else {
        Fault(PositionOf(element.source().begin),
              "each pattern of files must be a text in quotes, such as \"**/*.vyx\"");
      }
    }
  }

  void Steps(toml::node& value) {
    toml::array* steps = value.as_array();
    if (steps == nullptr || !steps->is_array_of_tables()) {
      Fault(PositionOf(value.source().begin), "write each step as a [[step]] table");
      stepsRefused_ = true;
      return;
    }
    for (toml::node& element : *steps) {
      Step(*element.as_table());
    }
  }

  // The keys of one step table, checked for what the model cannot hold: their kinds, an unknown
  // key, the number of actions, end beside end_at_bracket.
  void Step(toml::table& table) {
    const std::size_t index = recipe_.steps.size();
    RecipeStep& step = recipe_.steps.emplace_back();
    step.header = RegionOf(table.source());
    const std::string label = "step " + DecimalText(static_cast<long long>(index) + 1);
    for (auto&& [key, value] : table) {
      step.keys.push_back(
          {std::string(key.str()), RegionOf(key.source()), RegionOf(value.source())});
    }
    // Tables keep their keys in name order; the file's order is the order of their places.
    std::sort(step.keys.begin(), step.keys.end(), [](const KeySource& a, const KeySource& b) {
      return a.keyRegion.begin < b.keyRegion.begin;
    });

    const KeySource* action = nullptr;
    const KeySource* endKey = nullptr;
    for (const KeySource& source : step.keys) {
      const toml::node& value = *table.get(source.key);
      const TextPosition at = source.valueRegion.begin;
      const std::string& key = source.key;
      const auto text = [&](std::u16string& into) {
        if (const auto* string = value.as_string()) {
          into = Utf16(StringOf(*string));
        } else {
          Fault(at, key + " of " + label + " must be a text in quotes");
          faulty_.push_back({index, key});
        }
      };
      if (key == "name") {
        text(step.name);
      } else if (key == "start") {
        text(step.start);
      } else if (key == "inside") {
        text(step.inside);
      } else if (key == "search") {
        text(step.search);
      } else if (key == "end" || key == "end_at_bracket") {
        if (endKey != nullptr) {
          Fault(source.keyRegion.begin, label + " has both end and end_at_bracket; give only one");
          faulty_.push_back({index, "end"});
          faulty_.push_back({index, "end_at_bracket"});
          continue;
        }
        endKey = &source;
        if (key == "end") {
          text(step.end);
        } else if (const auto* flag = value.as_boolean()) {
          step.endAtBracket = flag->get();
        } else {
          Fault(at, "end_at_bracket of " + label + " must be true or false");
          faulty_.push_back({index, "end"});
        }
      } else if (key == "expect") {
        if (const auto* count = value.as_integer()) {
          step.expect = count->get();
        } else {
          Fault(at, "expect of " + label + " must be a whole number of lines, such as 0 or 3");
        }
      } else if (const std::optional<StepAction> kind = ActionNamed(key)) {
        if (action != nullptr) {
          Fault(source.keyRegion.begin,
                label + " has two actions, " + action->key + " and " + key + "; give only one");
          continue;
        }
        action = &source;
        step.action = *kind;
        if (const auto* string = value.as_string()) {
          step.actionText = Utf16(StringOf(*string));
        } else {
          Fault(at,
                key + " of " + label + " must be a text in quotes" +
                    (TakesNumber(*kind) ? ", such as \"0.5\": a number is read exactly as written"
                                        : ""));
          faulty_.push_back({index, key});
        }
      } else {
        Fault(source.keyRegion.begin, "unknown key " + Quoted(key) + " in " + label +
                                          "; a step has the keys " + std::string(kStepKeys));
      }
    }
    if (action == nullptr) {
      Fault(step.header.begin, label +
                                   " has no action: give one of replace, multiply, add, set, "
                                   "at_least and at_most");
    }
  }

  static std::optional<StepAction> ActionNamed(std::string_view key) {
    for (const StepAction action : kStepActions) {
      if (ActionKey(action) == key) {
        return action;
      }
    }
    return std::nullopt;
  }

  // What the model finds, at the key it names, or at the step (or the file's start) without one;
  // a key already refused for its kind is not refused again for its value.
  void CheckModel() {
    for (const RecipeProblem& problem : RecipeProblems(recipe_)) {
      if (problem.step && std::find(faulty_.begin(), faulty_.end(),
                                    std::pair{*problem.step, problem.key}) != faulty_.end()) {
        continue;
      }
      if (!problem.step && problem.key.empty() && stepsRefused_) {
        continue;  // there are steps, only not written as steps
      }
      TextPosition at{1, 1};
      if (problem.step) {
        const RecipeStep& step = recipe_.steps[*problem.step];
        const KeySource* source = step.Key(problem.key);
        at = source != nullptr ? source->valueRegion.begin : step.header.begin;
      } else if (problem.key == "files" && recipe_.filesKey) {
        at = recipe_.filesKey->valueRegion.begin;
      }
      Fault(at, problem.message);
    }
  }

  Recipe recipe_;
  std::vector<RecipeFault> faults_;
  std::vector<std::pair<std::size_t, std::string>> faulty_;
  bool stepsRefused_ = false;
};

std::string FaultLines(const std::string& shownName, const std::vector<RecipeFault>& faults) {
  std::string lines;
  for (const RecipeFault& fault : faults) {
    if (!lines.empty()) {
      lines += '\n';
    }
    lines += shownName + ':' + DecimalText(fault.position.line) + ':' +
             DecimalText(fault.position.column) + ": " + fault.message;
  }
  return lines;
}

}  // namespace

ERecipeError::ERecipeError(std::string shownName, std::vector<RecipeFault> faults)
    : Exception(FaultLines(shownName, faults)), faults_(std::move(faults)) {}

Recipe ParseRecipe(std::string_view text, const std::string& shownName) {
  return Reader(text).Read(shownName);
}

Recipe ReadRecipeFile(const std::filesystem::path& path) {
  InputFile file(path);
  const FileBytes bytes = file.ReadAll();
  return ParseRecipe(std::string_view(bytes.data(), bytes.size()), PathText(path));
}

std::string TomlReaderVersion() {
  return std::to_string(TOML_LIB_MAJOR) + '.' + std::to_string(TOML_LIB_MINOR) + '.' +
         std::to_string(TOML_LIB_PATCH);
}

}  // namespace vyx
