#pragma once
// Minimal collaborator, completed by the shop issue: the owner of the free rewards in the menu
// scene. The menu's start-up initialises it after the registry; it publishes Instance while it lives
// and has no rewards yet.

#include "engine/Behaviour.h"

namespace Kav::Metagame {

class MonetizationManager : public Eng::Behaviour {
public:
    static inline MonetizationManager* Instance = nullptr;

    void InitializeMonetizationManager();

protected:
    void OnDestroy() override;
};

} // namespace Kav::Metagame
