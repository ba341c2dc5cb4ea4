#include "platform/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <cfloat>
#include <string>

#include "platform/FreeTypeFontRasterizer.h"

namespace halcyra {
namespace {

constexpr float kFontPixels = 18.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr char kGameFaceName[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

}  // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), context_(ImGui::CreateContext()) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file beside the game
  io.LogFilename = nullptr;
  // The game's own cursor stays while a menu or box is open.
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  LoadJapaneseFont();
  if (window_ != nullptr) inputBackend_ = ImGui_ImplSDL2_InitForSDLRenderer(window_);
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

// The face the game's own font name resolves to; ImGui's built-in face (no Japanese) when
// there is none.
void ImGuiLayer::LoadJapaneseFont() {
  FreeTypeFontRasterizer rasterizer;
  const int font = rasterizer.OpenFont(FontRequest{kGameFaceName, 16, false, false});
  const std::string file = font < 0 ? std::string() : rasterizer.FaceFileOf(font);
  if (font >= 0) rasterizer.CloseFont(font);
  ImGuiIO& io = ImGui::GetIO();
  if (file.empty() || io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, nullptr,
                                                   io.Fonts->GetGlyphRangesJapanese()) == nullptr) {
    io.Fonts->AddFontDefault();
  }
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
  frameReady_ = true;
}

void ImGuiLayer::Draw() {
  if (!frameReady_ || !usable_) return;
  MakeCurrent();
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  frameReady_ = false;
}

}  // namespace halcyra
