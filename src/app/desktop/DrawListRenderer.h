#pragma once
// Sends one Dear ImGui draw list to an SDL renderer, like the SDL_Renderer backend does, but gives
// SDL the triangles that only sample the font atlas's white pixel (every shape) without the
// texture, and opaque ones without blending: SDL's software rasteriser fills those several times
// faster, and the field and the widgets are mostly such shapes. Text keeps the atlas. The front end fills its own
// list each frame (field, then widgets) and calls Render before the backend draws ImGui's windows.
// Main thread only.

struct ImDrawList;
struct SDL_Renderer;

namespace Kav::App::Desktop {

// whiteU, whiteV: the atlas's white pixel (ImFontAtlas::TexUvWhitePixel).
void RenderDrawList(SDL_Renderer& renderer, const ImDrawList& list, float whiteU, float whiteV);

} // namespace Kav::App::Desktop
