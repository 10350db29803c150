/*
 * Turns calendar fields into a UTC time point; the clock fields are simply added, so hour 25 lands
 * on the next day.
 */
#include "engine/WallClock.h"

namespace Eng {

Platform::UtcTime MakeUtcTime(int year, unsigned month, unsigned day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    return time_point_cast<Platform::UtcTime::duration>(date + hours{hour} + minutes{minute} + seconds{second});
}

} // namespace Eng
