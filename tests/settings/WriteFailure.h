#pragma once

#include <string>

#include "IniFile.h"

namespace vyx::testing {

// The message of the EIniFileException that the call throws, or a note that it threw none.
template <typename Call>
std::string WriteFailure(Call call) {
  try {
    call();
  } catch (const EIniFileException& failure) {
    return failure.Message();
  }
  return "(no failure)";
}

}  // namespace vyx::testing
