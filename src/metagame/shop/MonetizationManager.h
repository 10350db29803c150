#pragma once
// The owner of the free rewards in the menu scene. The menu's start-up initialises it after the
// registry: it copies the registry's free-reward content, publishes Instance and FreeRewards while
// it lives and restores or refreshes the saved set. The free-rewards popup, the menu's badges and
// the menu player reach the rewards through it. Main thread only.

#include "engine/Behaviour.h"
#include "metagame/shop/FreeRewards.h"

namespace Kav::Metagame {

class MonetizationManager : public Eng::Behaviour {
public:
    static inline MonetizationManager* Instance = nullptr;
    static inline Shop::FreeRewards* FreeRewards = nullptr;

    void InitializeMonetizationManager();

protected:
    void OnDestroy() override;

private:
    Shop::FreeRewards m_FreeRewards;
};

} // namespace Kav::Metagame
