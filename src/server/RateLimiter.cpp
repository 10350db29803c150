#include "server/RateLimiter.h"

#include <algorithm>

namespace Kav::Server {

RateLimiter::RateLimiter(double ratePerMinute, double burst, std::size_t maxNames)
    : m_RatePerSecond(ratePerMinute / 60.0), m_Burst(std::max(1.0, burst)), m_MaxNames(std::max<std::size_t>(1, maxNames)) {}

double RateLimiter::Refilled(const Bucket& bucket, double now) const {
    const double elapsed = std::max(0.0, now - bucket.Updated);
    return std::min(m_Burst, bucket.Tokens + elapsed * m_RatePerSecond);
}

void RateLimiter::Forget(double now) {
    for (auto it = m_Buckets.begin(); it != m_Buckets.end();) {
        if (Refilled(it->second, now) >= m_Burst) {
            it = m_Buckets.erase(it);
        } else {
            ++it;
        }
    }
    // Still full of busy names (a flood from many addresses): start over rather than grow.
    if (m_Buckets.size() >= m_MaxNames) {
        m_Buckets.clear();
    }
}

bool RateLimiter::Allow(const std::string& name, double now) {
    if (m_RatePerSecond <= 0.0) {
        return true;
    }
    std::lock_guard lock(m_Mutex);
    auto found = m_Buckets.find(name);
    if (found == m_Buckets.end()) {
        if (m_Buckets.size() >= m_MaxNames) {
            Forget(now);
        }
        found = m_Buckets.emplace(name, Bucket{m_Burst, now}).first;
    }
    Bucket& bucket = found->second;
    bucket.Tokens = Refilled(bucket, now);
    bucket.Updated = std::max(bucket.Updated, now);
    if (bucket.Tokens < 1.0) {
        return false;
    }
    bucket.Tokens -= 1.0;
    return true;
}

std::size_t RateLimiter::TrackedNames() const {
    std::lock_guard lock(m_Mutex);
    return m_Buckets.size();
}

}  // namespace Kav::Server
