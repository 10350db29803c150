#pragma once
// Token buckets by name (an account's player id, or a client address for sign-in): each name may
// spend Burst requests at once and gets RatePerMinute back over a minute. CloudService asks it
// once per request from any worker thread; it is thread-safe. The buckets live in this process
// only, so servers sharing a PostgreSQL database each apply the limits on their own.

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Kav::Server {

class RateLimiter {
public:
    // ratePerMinute 0 turns the limit off. maxNames bounds the memory: past it, buckets that have
    // filled up again are forgotten (they hold nothing a new bucket would not).
    RateLimiter(double ratePerMinute, double burst, std::size_t maxNames = 100000);

    // Takes one request from name's bucket at time now (seconds, monotonic); false when empty.
    bool Allow(const std::string& name, double now);

    std::size_t TrackedNames() const;

private:
    struct Bucket {
        double Tokens = 0.0;
        double Updated = 0.0;
    };

    double Refilled(const Bucket& bucket, double now) const;
    void Forget(double now);

    double m_RatePerSecond;
    double m_Burst;
    std::size_t m_MaxNames;
    mutable std::mutex m_Mutex;
    std::unordered_map<std::string, Bucket> m_Buckets;
};

}  // namespace Kav::Server
