#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vyx {

// Where the batch run writes its UTF-8 text: a standard stream, or a string in tests.
class BatchOutput {
 public:
  virtual ~BatchOutput() = default;
  virtual void Write(std::string_view text) = 0;
  // Hands what was written on, so that the report of each file shows as soon as it is done.
  virtual void Flush() {}
};

class StreamOutput final : public BatchOutput {
 public:
  explicit StreamOutput(std::FILE* stream) : stream_(stream) {}
  void Write(std::string_view text) override;
  void Flush() override;

 private:
  std::FILE* stream_;
};

class StringOutput final : public BatchOutput {
 public:
  void Write(std::string_view text) override { text_ += text; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace vyx
