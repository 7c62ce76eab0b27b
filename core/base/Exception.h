#pragma once

#include <exception>
#include <string>

#include "DecimalText.h"

namespace vyx {

// Every failure of the program is one of these: the window shows any of them the same way,
// by its message, so callers catch the base class.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  // UTF-8 text meant for the user.
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

class EStreamError : public Exception {
  using Exception::Exception;
};

class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};

class EReadError : public EStreamError {
 public:
  EReadError() : EStreamError("Stream read error") {}

 protected:
  explicit EReadError(std::string message) : EStreamError(std::move(message)) {}
};

class EWriteError : public EStreamError {
 public:
  EWriteError() : EStreamError("Stream write error") {}
};

class EEncodingError : public Exception {
 public:
  EEncodingError()
      : Exception(
            "No mapping for the Unicode character exists in the target multi-byte code page") {}
};

class ESynEditStringList : public Exception {
 public:
  explicit ESynEditStringList(long long index)
      : Exception("Invalid stringlist index " + DecimalText(index)) {}
};

class EMathError : public Exception {
  using Exception::Exception;
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

}  // namespace vyx
