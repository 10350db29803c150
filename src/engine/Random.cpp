/*
 * Produces a repeatable random sequence from a 32-bit seed with the xoshiro128** generator.
 * InitState fills the four state words through SplitMix64, and the draws advance them through
 * NextUInt, so the same seed and the same order of calls give the same numbers.
 */
#include "engine/Random.h"

namespace Eng {

namespace {

uint32_t RotateLeft(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix64(uint64_t& state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

} // namespace

void Random::InitState(uint32_t seed)
{
    uint64_t state = seed;
    // Two successive outputs of SplitMix64 always differ, so the state can't be all zero, where
    // the generator would stay stuck.
    const uint64_t a = SplitMix64(state);
    const uint64_t b = SplitMix64(state);
    m_State = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
               static_cast<uint32_t>(b >> 32)};
}

uint32_t Random::NextUInt()
{
    const uint32_t result = RotateLeft(m_State[1] * 5, 7) * 9;
    // Saved before m_State[1] changes below.
    const uint32_t t = m_State[1] << 9;
    m_State[2] ^= m_State[0];
    m_State[3] ^= m_State[1];
    m_State[1] ^= m_State[2];
    m_State[0] ^= m_State[3];
    m_State[2] ^= t;
    m_State[3] = RotateLeft(m_State[3], 11);
    return result;
}

void Random::Skip(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        NextUInt();
}

int32_t Random::Range(int32_t low, int32_t high)
{
    // An empty range draws nothing, so the sequence does not advance.
    if (high <= low)
        return low;
    // Widened first, since high - low can overflow 32 bits. high itself is never returned from a
    // non-empty range.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(high) - low);
    // Lemire's multiply-shift with rejection: unbiased for every span.
    uint64_t product = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t fraction = static_cast<uint32_t>(product);
    if (fraction < span) {
        // This is 2^32 mod span: for a span of 6 it is 4, so fractions 0 to 3 are redrawn. One
        // call may thus use several draws.
        const uint32_t threshold = static_cast<uint32_t>((0x100000000ull - span) % span);
        while (fraction < threshold) {
            product = static_cast<uint64_t>(NextUInt()) * span;
            fraction = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int32_t>(low + static_cast<int64_t>(product >> 32));
}

float Random::Value()
{
    // 24 random bits over 2^24 - 1 steps so that both 0 and 1 can be drawn.
    return static_cast<float>(NextUInt() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float low, float high)
{
    const float value = low + (high - low) * Value();
    // Rounding can carry the sum just past high; a reversed range is left unclamped.
    return value > high && low <= high ? high : value;
}

} // namespace Eng
