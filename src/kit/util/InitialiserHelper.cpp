/*
 * Records incoming links and hands them to subscribers. Create finds or builds the one object that
 * holds both, and the other operations except the reset go through it.
 */
#include "kit/util/InitialiserHelper.h"

#include "engine/Engine.h"
#include "engine/Object.h"
#include "kit/InvalidOperationError.h"

namespace KestrovaHelper {

namespace {

Eng::Ref<InitialiserHelper> g_Instance;

} // namespace

InitialiserHelper& InitialiserHelper::Create()
{
    // An instance already being destroyed is passed over, and its replacement starts with an empty
    // list.
    if (InitialiserHelper* existing = g_Instance.Get(); existing && !existing->IsDestroying())
        return *existing;
    if (!Eng::Engine::HasCurrent())
        throw Kestrova::InvalidOperationError("InitialiserHelper needs a running engine");
    Eng::Engine& engine = Eng::Engine::Current();
    Eng::GameObject* object = engine.CreateGameObject(OBJECT_NAME);
    engine.DontDestroyOnLoad(object);
    InitialiserHelper* helper = object->AddComponent<InitialiserHelper>();
    g_Instance = helper;
    return *helper;
}

void InitialiserHelper::RegisterDeepLinkAction(const DeepLinkAction& action)
{
    InitialiserHelper& helper = Create();
    if (!action || helper.m_OnDeepLink.Contains(action))
        return;
    // By index: a link delivered by the action itself is replayed too, not lost.
    for (std::size_t i = 0; i < helper.m_DeepLinkList.size(); ++i) {
        // The copy is needed because the action may deliver another link, and growing the list
        // could invalidate a reference into it.
        const std::string link = helper.m_DeepLinkList[i];
        action(link);
    }
    // Subscribing before the replay would hand a link delivered by the action to it twice.
    helper.m_OnDeepLink.Add(action);
}

void InitialiserHelper::UnregisterDeepLinkAction(const DeepLinkAction& action) { Create().m_OnDeepLink.Remove(action); }

void InitialiserHelper::DeliverDeepLink(std::string link)
{
    InitialiserHelper& helper = Create();
    // Stored before the call, so an action registered by a subscriber meanwhile finds this link in
    // the list.
    helper.m_DeepLinkList.push_back(link);
    helper.m_OnDeepLink.Invoke(link);
}

void InitialiserHelper::ResetForTests() { g_Instance.Reset(); }

} // namespace KestrovaHelper
