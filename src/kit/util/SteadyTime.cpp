/*
 * Converts the OS service's elapsed milliseconds to seconds: 1500 gives 1.5.
 */
#include "kit/util/SteadyTime.h"

#include "kit/util/OsPlatform.h"

namespace KestrovaHelper {

double SteadyTime::Now() { return static_cast<double>(OsPlatform::Os().ElapsedRealtimeMilliseconds()) / 1000.0; }

} // namespace KestrovaHelper
