#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vyx::testing {

// Root may read and write everything, so when the tests run as root a check of missing rights
// runs in a child process of the user "nobody", for whom the folder is opened first. Returns
// what the call returned.
std::string AsOrdinaryUser(const std::filesystem::path& folder,
                           const std::function<std::string()>& call);

}  // namespace vyx::testing
