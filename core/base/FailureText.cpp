#include "FailureText.h"

#include <new>

#include "Exception.h"

namespace vyx {
namespace {

std::string MessageOf(const std::exception& failure) {
  if (const auto* own = dynamic_cast<const Exception*>(&failure)) {
    return own->Message();
  }
  if (dynamic_cast<const std::bad_alloc*>(&failure)) {
    return "Out of memory";
  }
  return failure.what();
}

// The innermost non-empty message below failure, or nothing when no nested failure has one.
std::string InnermostNestedMessage(const std::exception& failure) {
  const auto* nested = dynamic_cast<const std::nested_exception*>(&failure);
  if (nested == nullptr || nested->nested_ptr() == nullptr) {
    return {};
  }
  try {
    std::rethrow_exception(nested->nested_ptr());
  } catch (const std::exception& inner) {
    std::string innermost = InnermostNestedMessage(inner);
    return innermost.empty() ? MessageOf(inner) : innermost;
  } catch (...) {
    return {};
  }
}

}  // namespace

std::string AppendFullStop(std::string text) {
  // Compared as a code unit: any byte of a multi-byte UTF-8 character is above ".".
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
    text += '.';
  }
  return text;
}

std::string FailureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& caught) {
    std::string text = InnermostNestedMessage(caught);
    return AppendFullStop(text.empty() ? MessageOf(caught) : text);
  } catch (...) {
    return AppendFullStop("Unknown failure");
  }
}

}  // namespace vyx
