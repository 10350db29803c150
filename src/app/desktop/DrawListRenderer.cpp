/*
 * Splits the commands of an ImGui draw list into runs of neighbouring triangles that share a fill
 * and hands each run to SDL as one geometry call. RenderDrawList clips a command, has FillOf judge
 * its triangles one by one and calls Submit when the answer changes; Submit turns the fill into a
 * blend mode and a texture. The triangles keep their order, so a run ends at the first one that
 * differs.
 */
#include "app/desktop/DrawListRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>

namespace Kav::App::Desktop {

namespace {

// How SDL is to fill a triangle: without texture and blending (opaque shapes), without texture
// (translucent shapes), or with the atlas (text).
enum class e_Fill { Opaque, Blended, Textured };

// Compares exactly, without a tolerance: ImGui's shape calls copy the white pixel's coordinates
// unchanged into their vertices. One corner elsewhere makes the triangle textured.
e_Fill FillOf(const ImDrawVert& a, const ImDrawVert& b, const ImDrawVert& c, float whiteU, float whiteV)
{
    for (const ImDrawVert* vertex : {&a, &b, &c})
        if (vertex->uv.x != whiteU || vertex->uv.y != whiteV)
            return e_Fill::Textured;
    // The AND keeps all eight alpha bits only if all three corners have 255; corners of 255, 255
    // and 0, as on an anti-aliased edge, give 0 and so Blended.
    const ImU32 alphas = a.col & b.col & c.col & IM_COL32_A_MASK;
    return alphas == IM_COL32_A_MASK ? e_Fill::Opaque : e_Fill::Blended;
}

void Submit(SDL_Renderer& renderer, e_Fill fill, SDL_Texture* atlas, const ImDrawVert* vertices, int vertexCount,
            const ImDrawIdx* indices, int indexCount)
{
    if (indexCount <= 0)
        return;
    // Untextured geometry blends by the renderer's draw mode, textured by the texture's.
    SDL_SetRenderDrawBlendMode(&renderer, fill == e_Fill::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Texture* texture = fill == e_Fill::Textured ? atlas : nullptr;
    // SDL steps through ImGui's interleaved vertices by stride, so nothing is copied.
    const char* base = reinterpret_cast<const char*>(vertices);
    SDL_RenderGeometryRaw(&renderer, texture, reinterpret_cast<const float*>(base + offsetof(ImDrawVert, pos)),
                          static_cast<int>(sizeof(ImDrawVert)),
                          reinterpret_cast<const SDL_Color*>(base + offsetof(ImDrawVert, col)),
                          static_cast<int>(sizeof(ImDrawVert)),
                          reinterpret_cast<const float*>(base + offsetof(ImDrawVert, uv)),
                          static_cast<int>(sizeof(ImDrawVert)), vertexCount, indices, indexCount,
                          static_cast<int>(sizeof(ImDrawIdx)));
}

} // namespace

void RenderDrawList(SDL_Renderer& renderer, const ImDrawList& list, float whiteU, float whiteV)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(&renderer, &width, &height);
    const ImDrawVert* allVertices = list.VtxBuffer.Data;
    const ImDrawIdx* allIndices = list.IdxBuffer.Data;
    for (const ImDrawCmd& command : list.CmdBuffer) {
        if (command.UserCallback || command.ElemCount == 0)
            continue;
        // ClipRect holds two corners, not a size. Cutting it to the output keeps the clip's origin
        // from going negative.
        const float x0 = std::max(0.0f, command.ClipRect.x);
        const float y0 = std::max(0.0f, command.ClipRect.y);
        const float x1 = std::min(static_cast<float>(width), command.ClipRect.z);
        const float y1 = std::min(static_cast<float>(height), command.ClipRect.w);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const SDL_Rect clip{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                            static_cast<int>(y1 - y0)};
        SDL_RenderSetClipRect(&renderer, &clip);

        auto* texture = static_cast<SDL_Texture*>(command.GetTexID());
        // Indices count from the command's VtxOffset, so the base moves and the vertex count
        // shrinks with it.
        const ImDrawVert* vertices = allVertices + command.VtxOffset;
        const int vertexCount = list.VtxBuffer.Size - static_cast<int>(command.VtxOffset);
        const ImDrawIdx* indices = allIndices + command.IdxOffset;
        const int count = static_cast<int>(command.ElemCount);
        // Runs of whole triangles of one kind, in order, so that what is drawn later stays on top.
        int runStart = 0;
        e_Fill runFill = e_Fill::Opaque;
        for (int at = 0; at + 2 < count; at += 3) {
            const e_Fill fill =
                FillOf(vertices[indices[at]], vertices[indices[at + 1]], vertices[indices[at + 2]], whiteU, whiteV);
            if (at == 0) {
                runFill = fill;
            } else if (fill != runFill) {
                // After two opaque triangles and a textured one, the change at index 6 sends the
                // first six indices and starts a new run there.
                Submit(renderer, runFill, texture, vertices, vertexCount, indices + runStart, at - runStart);
                runStart = at;
                runFill = fill;
            }
        }
        // The loop submits at changes only, so the last run is still waiting here.
        Submit(renderer, runFill, texture, vertices, vertexCount, indices + runStart, count - runStart);
    }
    SDL_RenderSetClipRect(&renderer, nullptr);
}

} // namespace Kav::App::Desktop
