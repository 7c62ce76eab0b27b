#include "WholeSecondTimesFolder.h"

namespace vyx::testing {

WholeSecondTimesFolder::WholeSecondTimesFolder()
    : reason_("a file system with whole-second times is made by loop-mounting one, on Linux") {}

WholeSecondTimesFolder::~WholeSecondTimesFolder() = default;

}  // namespace vyx::testing
