/*
 * Copies a label's text, pixel font size and alignment into its draw item.
 */
#include "engine/ui/Text.h"

namespace Eng {

void Text::DescribeTo(Platform::UiDrawItem& item, float scaleFactor) const
{
    item.Text = m_Text;
    item.FontSize = m_FontSize * scaleFactor;
    item.Alignment = m_Alignment;
}

} // namespace Eng
