/*
 * Fills the text element with what the screen gives for this entry.
 */
#include "kit/privacy/PrivacyText.h"

#include "kit/privacy/PrivacyScreen.h"

namespace KestrovaUi {

void PrivacyText::Refresh() { SetText(m_Screen->GetPrivacyText(m_Entry)); }

} // namespace KestrovaUi
