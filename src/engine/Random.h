#pragma once
// The game's one reseedable random generator (xoshiro128**, seeded through splitmix64), with
// draws that are the same on every platform for the same seed.

#include "platform/Engine.h"

#include <array>
#include <cstdint>

namespace Eng {

class Random final : public Platform::IRandom {
public:
    explicit Random(uint32_t seed = 0x5eed1234u) { InitState(seed); }

    void InitState(uint32_t seed) override;
    int32_t Range(int32_t low, int32_t high) override;
    float Range(float low, float high) override;
    float Value() override;

    uint32_t NextUInt();
    // Moves past `count` numbers, as `count` calls of NextUInt (or of Value, or of the float Range,
    // which take one number each) would.
    void Skip(uint32_t count);

private:
    std::array<uint32_t, 4> m_State{};
};

} // namespace Eng
