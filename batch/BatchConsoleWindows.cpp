#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>

#include <algorithm>

#include "BatchConsole.h"
#include "Utf8.h"

namespace vyx {
namespace {

// Text for a console: UTF-16. Bytes that are not well-formed UTF-8 show as U+FFFD.
std::wstring ConsoleText(std::string_view text) {
  const std::u16string wide = Utf16ReplacingIllFormed(text);
  return std::wstring(wide.begin(), wide.end());
}

// Collects the text and hands it to the system on Flush (and before it grows large), written
// as the stream's kind asks. Nothing passes through the C library, whose text mode would turn
// every line break into CR LF on a pipe.
class HandleOutput final : public BatchOutput {
 public:
  explicit HandleOutput(DWORD which) : handle_(::GetStdHandle(which)) {
    DWORD mode = 0;
    console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
               ::GetConsoleMode(handle_, &mode) != 0;
  }
  ~HandleOutput() override { Flush(); }

  void Write(std::string_view text) override {
    pending_ += text;
    if (pending_.size() >= kFlushAt) {
      Flush();
    }
  }

  void Flush() override {
    if (pending_.empty() || handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
      pending_.clear();
      return;
    }
    if (console_) {
      const std::wstring text = ConsoleText(pending_);
      std::wstring_view rest = text;
      while (!rest.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), kChunk));
        if (!::WriteConsoleW(handle_, rest.data(), chunk, &written, nullptr) || written == 0) {
          break;
        }
        rest.remove_prefix(written);
      }
    } else {
      std::string_view rest = pending_;
      while (!rest.empty()) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), kChunk));
        if (!::WriteFile(handle_, rest.data(), chunk, &written, nullptr) || written == 0) {
          break;  // a closed pipe: the report has nowhere to go, the work goes on
        }
        rest.remove_prefix(written);
      }
    }
    pending_.clear();
  }

 private:
  static constexpr std::size_t kFlushAt = std::size_t{1} << 16;
  static constexpr std::size_t kChunk = std::size_t{1} << 15;
  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
};

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int index = 1; index < count; ++index) {
    const std::wstring_view argument(wide[index]);
    std::string text;
    AppendUtf8(std::u16string(argument.begin(), argument.end()), text);
    arguments.push_back(std::move(text));
  }
  ::LocalFree(wide);
  return arguments;
}

std::unique_ptr<BatchOutput> StandardOutput() {
  return std::make_unique<HandleOutput>(STD_OUTPUT_HANDLE);
}

std::unique_ptr<BatchOutput> StandardError() {
  return std::make_unique<HandleOutput>(STD_ERROR_HANDLE);
}

}  // namespace vyx
