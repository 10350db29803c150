/*
 * Opens the window, runs the game in it and reports the frame times at the end. Window owns what
 * SDL and Dear ImGui hand out, and Run holds the loop. Each turn of the loop passes events to
 * ImGui, the engine and the finger, steps the game, brings fonts and pictures to the window's
 * scale, then draws the field, the widgets and the overlay. A set number of frames switches to a
 * hidden window and one game step per frame, with an optional screenshot of the last.
 */
#include "app/desktop/DesktopApp.h"

#include "app/desktop/ArtAtlas.h"
#include "app/desktop/DebugOverlay.h"
#include "app/desktop/DrawListRenderer.h"
#include "app/desktop/FieldRenderer.h"
#include "app/desktop/MouseFinger.h"
#include "app/desktop/PngFile.h"
#include "app/desktop/SvgPicture.h"
#include "app/desktop/UiRenderer.h"
#include "app/desktop/sound/SoundPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <cstdio>
#include <iostream>
#include <vector>

namespace Kav::App::Desktop {

namespace {

constexpr const char* WINDOW_TITLE = "Kav";
// A clear font when the system has it; Dear ImGui's own otherwise.
constexpr const char* TEXT_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float TEXT_FONT_PIXELS = 40.0f;
// The text font is baked at these sizes (pixels of a 960-high window), scaled with the window, so
// that every text is drawn from glyphs near its own size.
constexpr float TEXT_FONT_SIZES_F[] = {14.0f, 20.0f, 28.0f, 40.0f, 56.0f};
// In a window 1920 high the scale is 2, so the sizes above are baked at 28, 40, 56, 80 and 112
// pixels.
constexpr float FONT_REFERENCE_HEIGHT_F = 960.0f;
// Keeps small windows legible: at 480 high the smallest size would be 7 pixels and is raised to 8.
constexpr float FEWEST_FONT_PIXELS_F = 8.0f;
constexpr float SCALE_TOLERANCE_F = 0.02f;
constexpr uint8_t CLEAR_GREY = 24;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// The flags ImGui gives its own lists, after the style.
ImDrawListFlags GameListFlags()
{
    const ImGuiStyle& style = ImGui::GetStyle();
    // Lets the list begin a new vertex range when its indices would run out, so whatever renders
    // the list has to add each command's vertex offset.
    ImDrawListFlags flags = ImDrawListFlags_AllowVtxOffset;
    if (style.AntiAliasedLines)
        flags |= ImDrawListFlags_AntiAliasedLines;
    if (style.AntiAliasedLinesUseTex)
        flags |= ImDrawListFlags_AntiAliasedLinesUseTex;
    if (style.AntiAliasedFill)
        flags |= ImDrawListFlags_AntiAliasedFill;
    return flags;
}

} // namespace

// What SDL and Dear ImGui hand out, released in the reverse order.
struct DesktopApp::Window {
    // The flags and pointers record how far Open got, so that after a failure the destructor
    // undoes just the steps that were done.
    bool SdlStarted = false;
    SDL_Window* Handle = nullptr;
    SDL_Surface* Target = nullptr; // the software target when the window cannot give a renderer
    SDL_Renderer* Renderer = nullptr;
    bool ImGuiStarted = false;
    bool ImGuiSdl = false;
    bool ImGuiRenderer = false;
    // The last entry of TextFonts, the largest size when the font file was loaded. BakeFonts
    // replaces both, so no font pointer may be kept across a call to it.
    ImFont* TextFont = nullptr;
    std::vector<ImFont*> TextFonts;
    // Zero until the first bake, which makes BakeFonts skip its tolerance test that once.
    float FontScale = 0.0f;

    // Order matters: the backends need the ImGui context and the renderer, the renderer draws into
    // the target surface or the window, and SDL_Quit comes after all of them.
    ~Window()
    {
        if (ImGuiRenderer)
            ImGui_ImplSDLRenderer_Shutdown();
        if (ImGuiSdl)
            ImGui_ImplSDL2_Shutdown();
        if (ImGuiStarted)
            ImGui::DestroyContext();
        if (Renderer)
            SDL_DestroyRenderer(Renderer);
        if (Target)
            SDL_FreeSurface(Target);
        if (Handle)
            SDL_DestroyWindow(Handle);
        if (SdlStarted)
            SDL_Quit();
    }

    // Empty on success, else the error line.
    std::string Open(const Settings& settings)
    {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            return std::string("cannot start SDL's video: ") + SDL_GetError();
        SdlStarted = true;
        // A run with a set number of frames counts as headless: its window stays hidden, and its
        // renderer does not wait for the display.
        const bool headless = settings.Frames > 0;
        Handle = SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.WindowWidth,
                                  settings.WindowHeight, SDL_WINDOW_RESIZABLE | (headless ? SDL_WINDOW_HIDDEN : 0));
        if (!Handle)
            return std::string("cannot open the window: ") + SDL_GetError();
        uint32_t flags = settings.Software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (!headless)
            flags |= SDL_RENDERER_PRESENTVSYNC;
        Renderer = SDL_CreateRenderer(Handle, -1, flags);
        // Falls back to software when the wished-for renderer is refused, and gives up vsync with
        // it.
        if (!Renderer)
            Renderer = SDL_CreateRenderer(Handle, -1, SDL_RENDERER_SOFTWARE);
        if (!Renderer) {
            // Some headless drivers give no window surface: draw into one of our own.
            Target = SDL_CreateRGBSurfaceWithFormat(0, settings.WindowWidth, settings.WindowHeight, 32,
                                                    SDL_PIXELFORMAT_RGBA32);
            if (Target)
                Renderer = SDL_CreateSoftwareRenderer(Target);
        }
        if (!Renderer)
            return std::string("cannot make a renderer: ") + SDL_GetError();

        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiStarted = true;
        ImGuiIO& io = ImGui::GetIO();
        SDL_RendererInfo info{};
        // Asks the renderer itself and not the settings, because a fallback above may have made it
        // a software one.
        if (SDL_GetRendererInfo(Renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
            // Smooth edges double the triangles the software rasteriser fills.
            ImGuiStyle& style = ImGui::GetStyle();
            style.AntiAliasedFill = false;
            style.AntiAliasedLines = false;
            style.AntiAliasedLinesUseTex = false;
        }
        // Null names keep ImGui from writing its settings and log files into the working
        // directory.
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        // Comes before the backend starts, so BakeFonts leaves the font texture alone and the
        // backend makes it later from the finished atlas. The renderer must already be settled,
        // since Metrics looks at Target.
        BakeFonts(static_cast<float>(Metrics().WindowHeight) / FONT_REFERENCE_HEIGHT_F);
        ImGuiSdl = ImGui_ImplSDL2_InitForSDLRenderer(Handle);
        ImGuiRenderer = ImGui_ImplSDLRenderer_Init(Renderer);
        if (!ImGuiSdl || !ImGuiRenderer)
            return "cannot start Dear ImGui on the renderer";
        return {};
    }

    // The text font at the window's scale; before the renderer's backend starts, or between frames.
    void BakeFonts(float scale)
    {
        // Rebaking is slow, so small changes are let pass: baked for a window 960 high, the fonts
        // stay at 975 (1.6 percent off) and are baked anew at 985 (2.6 percent).
        if (FontScale > 0.0f && std::fabs(scale - FontScale) <= FontScale * SCALE_TOLERANCE_F)
            return;
        FontScale = scale;
        ImGuiIO& io = ImGui::GetIO();
        // The texture on the renderer shows the old glyphs, so it goes before the atlas is cleared
        // and is made again at the end. On the first bake there is none yet.
        if (ImGuiRenderer)
            ImGui_ImplSDLRenderer_DestroyFontsTexture();
        // This destroys the ImFont objects, so the pointers kept here are dropped along with them.
        io.Fonts->Clear();
        // The first font added is the one ImGui uses by default, so the overlay keeps ImGui's own
        // font.
        io.Fonts->AddFontDefault();
        TextFonts.clear();
        TextFont = nullptr;
        // Opened only to see whether it exists, since ImGui may assert on a font file it cannot
        // open.
        if (SDL_RWops* file = SDL_RWFromFile(TEXT_FONT_FILE, "rb")) {
            SDL_RWclose(file);
            for (const float size : TEXT_FONT_SIZES_F)
                if (ImFont* font = io.Fonts->AddFontFromFileTTF(TEXT_FONT_FILE, std::max(FEWEST_FONT_PIXELS_F, size * scale)))
                    TextFonts.push_back(font);
        } else {
            Eng::Log::Warning(std::string("kav: no ") + TEXT_FONT_FILE + " (fonts-dejavu-core); texts use Dear ImGui's own font");
        }
        // Also reached when the file exists but no size could be loaded. One font of 20 pixels
        // then stands in for all sizes and does not follow the scale. The list is never left
        // empty, as back() below requires.
        if (TextFonts.empty()) {
            ImFontConfig config;
            config.SizePixels = TEXT_FONT_PIXELS * 0.5f;
            TextFonts.push_back(io.Fonts->AddFontDefault(&config));
        }
        TextFont = TextFonts.back();
        if (ImGuiRenderer)
            ImGui_ImplSDLRenderer_CreateFontsTexture();
    }

    // The size the game lays out for: the window's, in window units.
    ScreenMetrics Metrics() const
    {
        ScreenMetrics metrics;
        // With a surface of our own the drawing has that surface's size, whatever the window says.
        if (Target) {
            metrics.WindowWidth = Target->w;
            metrics.WindowHeight = Target->h;
        } else {
            SDL_GetWindowSize(Handle, &metrics.WindowWidth, &metrics.WindowHeight);
        }
        // Both pairs are set equal, so mouse positions in window units are also positions in the
        // game's layout.
        metrics.PixelWidth = metrics.WindowWidth;
        metrics.PixelHeight = metrics.WindowHeight;
        return metrics;
    }

    // Reads back what has been drawn so far, so it must run after the drawing and before the frame
    // is presented.
    std::string Screenshot(const std::filesystem::path& file) const
    {
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(Renderer, &width, &height) != 0)
            return std::string("screenshot: ") + SDL_GetError();
        // Four bytes per pixel with no padding between rows, which is why the pitch below is width
        // * 4: 540 by 960 takes 2,073,600 bytes.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        if (SDL_RenderReadPixels(Renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
            return std::string("screenshot: ") + SDL_GetError();
        return WritePng(file, width, height, pixels);
    }
};

DesktopApp::DesktopApp(const GameContent& content, Platform::IPreferenceStore& save, Settings settings)
    : m_Content(content), m_Save(save), m_Settings(std::move(settings))
{
}

DesktopApp::~DesktopApp() = default;

// Returns 0 after a normal end, and 1 when the window, a picture or the screenshot fails, with the
// reason on the error stream.
int DesktopApp::Run()
{
    // Declared first and so destroyed last: the draw list and the atlas below use its ImGui
    // context and its renderer.
    Window window;
    if (std::string error = window.Open(m_Settings); !error.empty()) {
        std::cerr << "kav: " << error << "\n";
        return 1;
    }
    // Missing sound is only logged; the game runs on without it.
    SoundPlayer sound;
    if (sound.IsSilent())
        Eng::Log::Info("kav: no sound (" + sound.SilenceReason() + ")");

    ScreenMetrics screen = window.Metrics();
    DesktopGame::Settings gameSettings = m_Settings.Game;
    gameSettings.ScreenWidth = static_cast<float>(screen.PixelWidth);
    gameSettings.ScreenHeight = static_cast<float>(screen.PixelHeight);
    DesktopGame game(m_Content, m_Save, gameSettings);
    Eng::Engine& engine = game.Engine();
    game.Launch();

    // Lives across frames and borrows the context's shared data, so it can be made only after
    // Open.
    ImDrawList gameList(ImGui::GetDrawListSharedData());
    MouseFinger finger;
    FieldRenderer field;
    UiRenderer ui;
    std::optional<ArtAtlas> art;
    if (m_Settings.Art && m_Settings.Art->Icon != NO_PICTURE) {
        constexpr int ICON_PIXELS = 64;
        const Picture& icon = m_Settings.Art->Pictures[static_cast<std::size_t>(m_Settings.Art->Icon)];
        std::string error;
        const std::string text = ReadSvgText(icon.Path, error);
        // The icon is optional: if it cannot be read or rasterised, the window keeps the system's
        // and the error is dropped.
        if (SDL_Surface* surface = error.empty() ? RasterizeSvg(text, icon.File, ICON_PIXELS, ICON_PIXELS, error) : nullptr) {
            SDL_SetWindowIcon(window.Handle, surface);
            SDL_FreeSurface(surface);
        }
    }
    if (m_Settings.Art) {
        // Nothing is rasterised here yet; that waits for Prepare in the loop. The renderers are
        // given the address of the atlas inside the optional, so it must not be emplaced a second
        // time.
        art.emplace(*m_Settings.Art, *window.Renderer);
        field.SetArt(&*art);
        ui.SetArt(&*art);
    }
    DebugOverlay overlay;
    const bool fixedFrames = m_Settings.Frames > 0;
    std::vector<double> frameTimes;
    // Where the frames' time went: the game's steps, our drawing into ImGui, SDL's rendering.
    double tickSeconds = 0.0;
    double drawSeconds = 0.0;
    double renderSeconds = 0.0;

    bool running = true;
    // Real time that has passed but has not been played yet, in seconds.
    double pending = 0.0;
    auto last = Clock::now();
    int64_t frame = 0;
    while (running) {
        const auto frameStart = Clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // ImGui gets each event first, whoever else uses it. Its WantCaptureMouse, tested
            // further down, is worked out in NewFrame, so it reflects the frame before.
            ImGui_ImplSDL2_ProcessEvent(&event);
            switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_KEYDOWN:
                // Holding a key down sends repeats; without this, a held Escape would switch the
                // pause on and off.
                if (event.key.repeat)
                    break;
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    game.TogglePause();
                else if (event.key.keysym.sym == SDLK_F1)
                    overlay.Toggle();
                else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
                    game.PressPlay();
                break;
            case SDL_WINDOWEVENT:
                // Focus and pause are told apart: losing focus does not pause the application,
                // minimising it does.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    engine.NotifyApplicationFocus(true);
                else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    engine.NotifyApplicationFocus(false);
                else if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    engine.NotifyApplicationPause(true);
                else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                    engine.NotifyApplicationPause(false);
                break;
            default:
                break;
            }
            // The overlay keeps the clicks made on it; a finger already down always gets its lift.
            if (finger.IsDown() || !(overlay.Shown() && ImGui::GetIO().WantCaptureMouse))
                finger.Handle(event, screen, engine.Input());
        }
        // The size is compared once per frame, after the events, so a burst of resize events leads
        // to one change, made before the game steps.
        const ScreenMetrics now = window.Metrics();
        if (now.PixelWidth != screen.PixelWidth || now.PixelHeight != screen.PixelHeight) {
            screen = now;
            engine.Input().SetScreenSize(static_cast<float>(screen.PixelWidth), static_cast<float>(screen.PixelHeight));
        }

        const auto tickStart = Clock::now();
        // With a set number of frames the clock is ignored: each frame plays one step, so the same
        // count of frames covers the same game time on a slow or a fast machine.
        if (fixedFrames) {
            game.Tick(STEP_SECONDS);
        } else {
            const auto time = Clock::now();
            // The cap keeps a long stall, such as a dragged window, from being followed by a flood
            // of steps; the time above it is dropped.
            pending = std::min(pending + Seconds(time - last), MAX_CATCH_UP_SECONDS);
            last = time;
            // Plays whole steps and carries the rest over: with two and a half steps pending, two
            // are played and a half waits for the next frame. A short frame may play none and
            // still draws.
            while (pending >= STEP_SECONDS) {
                game.Tick(STEP_SECONDS);
                pending -= STEP_SECONDS;
            }
        }
        sound.Update(engine);
        // The current frame is still drawn to its end before the loop stops.
        if (engine.QuitRequested())
            running = false;

        const auto drawStart = Clock::now();
        // Pictures and glyphs follow the window's scale.
        const float scale = static_cast<float>(screen.PixelHeight);
        // Has to stay before ImGui::NewFrame, because the font atlas may not change while a frame
        // is open.
        window.BakeFonts(scale / FONT_REFERENCE_HEIGHT_F);
        // Handed over each frame, since a bake may just have replaced the pointers.
        ui.SetFonts(window.TextFonts);
        if (art) {
            std::string error;
            // A window 960 high gives a scale of 0.5, so a picture of 128 reference pixels is
            // wanted at 64.
            if (!art->Prepare(scale / ArtCatalog::REFERENCE_HEIGHT_F, error)) {
                std::cerr << "kav: " << error << "\n";
                return 1;
            }
        }
        // The backends go first: they supply the font texture, the display size and the mouse that
        // NewFrame works with.
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        // The game's picture goes to a list of our own, drawn under ImGui's windows.
        ImDrawList& list = gameList;
        // ImGui::NewFrame does not touch a list it does not own, so it is emptied and given its
        // flags, font texture and clip rectangle by hand. The texture is pushed only now because a
        // bake may have changed it.
        list._ResetForNewFrame();
        list.Flags = GameListFlags();
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
        list.PushClipRectFullScreen();
        const float height = static_cast<float>(screen.PixelHeight);
        // Field before widgets: within one list, later shapes cover earlier ones.
        field.Draw(engine, list, height);
        const std::vector<Platform::UiDrawItem> items = engine.GetModule<Eng::UiSystem>().DrawList();
        ui.Draw(items, list, *window.TextFont, height);
        overlay.Draw(engine, field.LastCounts(), items.size(), sound.VoiceCount());
        ImGui::Render();
        const auto renderStart = Clock::now();
        // Asked for after the field is drawn; without a ground colour the window is cleared to
        // dark grey.
        const Rgb clear = field.Ground().value_or(Rgb{CLEAR_GREY, CLEAR_GREY, CLEAR_GREY});
        SDL_SetRenderDrawColor(window.Renderer, clear.R, clear.G, clear.B, 255);
        SDL_RenderClear(window.Renderer);
        const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
        // Before ImGui's own data, so that the overlay ends up above the game.
        RenderDrawList(*window.Renderer, list, white.x, white.y);
        ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());

        ++frame;
        // The frame has already been counted, so with Frames at 3 the third drawn frame is the
        // last.
        const bool lastFrame = fixedFrames && frame >= m_Settings.Frames;
        // Must come before SDL_RenderPresent, after which the back buffer's contents are no longer
        // defined.
        if (lastFrame && m_Settings.Screenshot) {
            if (std::string error = window.Screenshot(*m_Settings.Screenshot); !error.empty()) {
                std::cerr << "kav: " << error << "\n";
                return 1;
            }
        }
        SDL_RenderPresent(window.Renderer);
        // Includes any wait for the display in SDL_RenderPresent. The overlay was drawn earlier,
        // so it shows this frame's time from the next frame on.
        const double spent = Seconds(Clock::now() - frameStart);
        overlay.RecordFrame(spent);
        if (m_Settings.ReportFrameTimes) {
            frameTimes.push_back(spent);
            // The three shares leave out the event handling before tickStart. The game's share
            // takes in the sound update, drawing takes in font baking and the atlas, and rendering
            // takes in the present.
            tickSeconds += Seconds(drawStart - tickStart);
            drawSeconds += Seconds(renderStart - drawStart);
            renderSeconds += Seconds(Clock::now() - renderStart);
        }
        if (lastFrame)
            running = false;
    }
    engine.NotifyApplicationQuit();

    if (m_Settings.ReportFrameTimes && !frameTimes.empty()) {
        std::vector<double> sorted = frameTimes;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0.0;
        for (double t : sorted)
            sum += t;
        // Picks the value at a share of the sorted times: of 100 frames, 0.5 gives index 50; of
        // 10, 0.99 gives index 9. The min keeps the index within the list, which the test above
        // has shown not to be empty.
        const auto at = [&sorted](double share) {
            return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
        };
        std::printf("kav: %zu frames, mean %.2f ms, median %.2f ms, p95 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                    sorted.size(), sum / static_cast<double>(sorted.size()) * 1000.0, at(0.5) * 1000.0,
                    at(0.95) * 1000.0, at(0.99) * 1000.0, sorted.back() * 1000.0);
        const double frames = static_cast<double>(sorted.size());
        std::printf("kav: per frame: game %.2f ms, drawing %.2f ms, rendering %.2f ms\n", tickSeconds / frames * 1000.0,
                    drawSeconds / frames * 1000.0, renderSeconds / frames * 1000.0);
    }
    return 0;
}

} // namespace Kav::App::Desktop
