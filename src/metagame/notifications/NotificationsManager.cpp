#include "metagame/notifications/NotificationsManager.h"

#include "metagame/state/PersistantData.h"
#include "metagame/state/StartUpTrace.h"

namespace Kav::Metagame {

void NotificationsManager::InitializeNotificationsManager()
{
    StartUpTrace::Record("NotificationsManager.InitializeNotificationsManager");
    if (PersistantData::FirstStart())
        m_ChannelRegistered = true;
}

} // namespace Kav::Metagame
