#pragma once
// Minimal collaborator, completed by the notifications issue: decides the local notifications. The
// registry initialises it at every scene start; only the first start of the process registers the
// channel, which this stand-in only remembers. Owned by the registry (PersistantData).

namespace Kav::Metagame {

class NotificationsManager {
public:
    void InitializeNotificationsManager();
    bool ChannelRegistered() const { return m_ChannelRegistered; }

private:
    bool m_ChannelRegistered = false;
};

} // namespace Kav::Metagame
