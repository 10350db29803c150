#pragma once
// Delivers the links that open this application (deep links) to the kit's services. The
// persistent "Initialiser" object keeps every link received in this process, so a service that
// subscribes late still gets each link once, in the order they came, before new ones. Main
// thread: links that arrive on another thread are handed over through ExecutionHelper.

#include "engine/Behaviour.h"
#include "engine/Delegate.h"

#include <string>
#include <vector>

namespace KestrovaHelper {

class InitialiserHelper final : public Eng::Behaviour {
public:
    using DeepLinkAction = Eng::Delegate<const std::string&>;

    // The name of the persistent object.
    static constexpr const char* OBJECT_NAME = "Initialiser";

    // The instance, made with its object on the first call. Without a running engine it throws
    // Kestrova::InvalidOperationError (so do the operations below, which call it).
    static InitialiserHelper& Create();
    // Calls the action once for each link received so far, in order, then subscribes it to new
    // ones. An action that is already subscribed (or null) changes nothing: it has had them all.
    static void RegisterDeepLinkAction(const DeepLinkAction& action);
    static void UnregisterDeepLinkAction(const DeepLinkAction& action);
    // The platform's hook: keeps the link and passes it to every subscribed action.
    static void DeliverDeepLink(std::string link);

    // Tests: forgets the instance, as at process start.
    static void ResetForTests();

    const std::vector<std::string>& DeepLinkList() const { return m_DeepLinkList; }
    const Eng::Event<const std::string&>& OnDeepLink() const { return m_OnDeepLink; }

private:
    std::vector<std::string> m_DeepLinkList;
    Eng::Event<const std::string&> m_OnDeepLink;
};

} // namespace KestrovaHelper
