#include "OrdinaryUser.h"

namespace vyx::testing {

// An administrator on Windows is refused what the file's rights refuse, like anyone else, so
// the call runs as it is.
std::string AsOrdinaryUser(const std::filesystem::path&, const std::function<std::string()>& call) {
  return call();
}

}  // namespace vyx::testing
