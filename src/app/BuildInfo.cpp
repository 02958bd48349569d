/*
 * Supplies the build date and time as text, fixed when this source is compiled, not at each start.
 */
#include "app/BuildInfo.hpp"

namespace dz {

const char* buildStamp()
{
    return __DATE__ " " __TIME__;
}

} // namespace dz
