/*
 * Wraps one ImGui context with SDL's input and renderer backends, and every method first makes
 * that context current so that several layers can live side by side. At construction the face file
 * behind the game's font name is found through FreeTypeFontRasterizer and a font is built from the
 * wanted glyph ranges. Cover adds the characters of new text and rebuilds the font texture only
 * when some were not wanted before. A frame runs BeginFrame, then the widgets, then EndFrame, then
 * Draw.
 */
#include "platform/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <string>

#include "platform/FreeTypeFontRasterizer.h"

namespace halcyra {
namespace {

constexpr float kFontPixels = 18.0f;
// The frame time given to ImGui by the sized BeginFrame, which has no input backend to measure it.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr char kGameFaceName[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

}  // namespace

// wanted gathers every character asked for so far; ranges keeps the built ranges, whose Data
// pointer the font atlas reads when the texture is built.
struct ImGuiLayer::GlyphSet {
  ImFontGlyphRangesBuilder wanted;
  ImVector<ImWchar> ranges;
};

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer, Glyphs glyphs)
    : window_(window), context_(ImGui::CreateContext()), glyphs_(std::make_unique<GlyphSet>()) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file beside the game
  io.LogFilename = nullptr;
  // The game's own cursor stays while a menu or box is open.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  FindJapaneseFace();
  glyphs_->wanted.AddRanges(glyphs == Glyphs::kCommonJapanese ? io.Fonts->GetGlyphRangesJapanese()
                                                              : io.Fonts->GetGlyphRangesDefault());
  AddFont();
  // Without a window there is no input backend: ProcessEvent ignores events and BeginFrame skips
  // its update.
  if (window_ != nullptr) inputBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
  // Usable only when a renderer exists, its backend starts and the font texture is made; Draw does
  // nothing otherwise.
  usable_ = renderer != nullptr && ImGui_ImplSDLRenderer_Init(renderer) &&
            ImGui_ImplSDLRenderer_CreateFontsTexture();
}

ImGuiLayer::~ImGuiLayer() {
  MakeCurrent();
  // The renderer backend is initialised even when its font texture failed.
  if (ImGui::GetIO().BackendRendererUserData != nullptr) ImGui_ImplSDLRenderer_Shutdown();
  if (inputBackend_) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext(context_);
}

void ImGuiLayer::MakeCurrent() { ImGui::SetCurrentContext(context_); }

// The face the game's own font name resolves to; none leaves ImGui's built-in face (no
// Japanese).
void ImGuiLayer::FindJapaneseFace() {
  FreeTypeFontRasterizer rasterizer;
  const int font = rasterizer.OpenFont(FontRequest{kGameFaceName, 16, false, false});
  if (font < 0) return;
  faceFile_ = rasterizer.FaceFileOf(font);
  rasterizer.CloseFont(font);
}

// The font of the characters wanted so far; built into a texture by the renderer backend.
void ImGuiLayer::AddFont() {
  ImGuiIO& io = ImGui::GetIO();
  // Clearing first means each call builds exactly one font covering every character wanted so far.
  io.Fonts->Clear();
  glyphs_->ranges.clear();
  glyphs_->wanted.BuildRanges(&glyphs_->ranges);
  if (faceFile_.empty() || io.Fonts->AddFontFromFileTTF(faceFile_.c_str(), kFontPixels, nullptr,
                                                        glyphs_->ranges.Data) == nullptr) {
    // With no face, Cover later skips any rebuild, since the built-in face gains nothing from more
    // characters.
    faceFile_.clear();
    io.Fonts->AddFontDefault();
  }
}

bool ImGuiLayer::Cover(std::string_view utf8) {
  if (faceFile_.empty() || !usable_) return usable_;
  MakeCurrent();
  // A copy taken before adding: if the wanted set already holds 'A', Cover("AA") leaves the bits
  // equal and returns true without a rebuild.
  const ImVector<ImU32> before = glyphs_->wanted.UsedChars;
  glyphs_->wanted.AddText(utf8.data(), utf8.data() + utf8.size());
  const ImVector<ImU32>& after = glyphs_->wanted.UsedChars;
  if (std::equal(after.begin(), after.end(), before.begin(), before.end())) return true;
  AddFont();
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  usable_ = ImGui_ImplSDLRenderer_CreateFontsTexture();
  return usable_;
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  if (!inputBackend_) return;
  MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::BeginFrame() {
  MakeCurrent();
  ImGui_ImplSDLRenderer_NewFrame();
  if (inputBackend_) ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

// For a layer without a window: the caller gives the size, and the mouse is set to ImGui's "no
// mouse" position so that nothing shows hover.
void ImGuiLayer::BeginFrame(int width, int height) {
  MakeCurrent();
  ImGui_ImplSDLRenderer_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = kFrameSeconds;
  io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
  ImGui::NewFrame();
}

void ImGuiLayer::EndFrame() {
  MakeCurrent();
  ImGui::Render();
  // Draw renders only after EndFrame and clears this, so each finished frame is drawn at most
  // once.
  frameReady_ = true;
}

void ImGuiLayer::Draw() {
  if (!frameReady_ || !usable_) return;
  MakeCurrent();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  frameReady_ = false;
}

}  // namespace halcyra
