#include "platform/dialogs/ImGuiLayer.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/text/FreeTypeFontRasterizer.h"

namespace halcyra {
namespace {

constexpr float kFontPixels = 18.0f;
constexpr float kPreviewPixels = 28.0f;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr char kGameFaceName[] = "\x82\x6c\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック

// Every face the game's font name resolves to, in the order a character is looked for: the
// game's own font file first when it has one, the faces that show its language after it.
std::vector<std::string> GameFaceFiles() {
  FreeTypeFontRasterizer rasterizer;
  return rasterizer.FaceFilesOf(
      rasterizer.OpenFont(FontRequest{kGameFaceName, 16, false, false}));
}

}  // namespace

struct ImGuiLayer::GlyphSet {
  ImFontGlyphRangesBuilder wanted;
  ImVector<ImWchar> ranges;
  ImVector<ImWchar> previewRanges;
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
  io.Fonts->Clear();
  glyphs_->ranges.clear();
  glyphs_->wanted.BuildRanges(&glyphs_->ranges);
  // Each face after the first fills in the characters the faces before it lack.
  ImFontConfig face;
  face.MergeMode = false;
  if (!faceFile_.empty()) {
    for (const std::string& file : GameFaceFiles()) {
      if (io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, &face, glyphs_->ranges.Data) !=
          nullptr) {
        face.MergeMode = true;
      }
    }
  }
  if (!face.MergeMode) {
    faceFile_.clear();
    io.Fonts->AddFontDefault();
  }
  previewFont_ = nullptr;
  if (previewFile_.empty()) return;
  ImFontGlyphRangesBuilder preview;
  preview.AddText(previewText_.data(), previewText_.data() + previewText_.size());
  glyphs_->previewRanges.clear();
  preview.BuildRanges(&glyphs_->previewRanges);
  previewFont_ = io.Fonts->AddFontFromFileTTF(previewFile_.c_str(), kPreviewPixels, nullptr,
                                              glyphs_->previewRanges.Data);
}

bool ImGuiLayer::RebuildFontTexture() {
  AddFont();
  ImGui_ImplSDLRenderer_DestroyFontsTexture();
  usable_ = ImGui_ImplSDLRenderer_CreateFontsTexture();
  return usable_;
}

bool ImGuiLayer::CoverPreview(std::string_view shiftJisFaceName, std::string_view utf8) {
  if (!usable_) return false;
  std::string key(shiftJisFaceName);
  key += '\n';
  key += utf8;
  if (key == previewKey_) return true;
  MakeCurrent();
  previewKey_ = std::move(key);
  FreeTypeFontRasterizer rasterizer;
  const int font = rasterizer.OpenFont(FontRequest{std::string(shiftJisFaceName), 16, false, false});
  previewFile_ = font >= 0 ? rasterizer.FaceFileOf(font) : std::string();
  if (font >= 0) rasterizer.CloseFont(font);
  previewText_.assign(utf8);
  return RebuildFontTexture();
}

bool ImGuiLayer::Cover(std::string_view utf8) {
  if (faceFile_.empty() || !usable_) return usable_;
  MakeCurrent();
  const ImVector<ImU32> before = glyphs_->wanted.UsedChars;
  glyphs_->wanted.AddText(utf8.data(), utf8.data() + utf8.size());
  // A range starting at U+0000 would end the font's range list and leave it without its
  // fallback glyph, which the library does not survive; texts come through ShownText, which
  // never holds one, but the font must not depend on it.
  glyphs_->wanted.UsedChars[0] &= ~1u;
  const ImVector<ImU32>& after = glyphs_->wanted.UsedChars;
  if (std::equal(after.begin(), after.end(), before.begin(), before.end())) return true;
  return RebuildFontTexture();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
  if (!inputBackend_) return;
  MakeCurrent();
  ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::TakeTab(int key) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyMap[ImGuiKey_Tab] = -1;
  const bool down = key >= 0 && key < IM_ARRAYSIZE(io.KeysDown) && io.KeysDown[key];
  tabPressed_ = down && !tabHeld_;
  tabHeld_ = down;
}

bool ImGuiLayer::ShiftHeld() const { return ImGui::GetIO().KeyShift; }

void ImGuiLayer::TypeFedKey(const FedInput& input) {
  const int key = input.key;
  const bool newlyPressed = key != fedKeyHeld_;
  fedKeyHeld_ = key;
  if (!newlyPressed) return;
  if (key >= kKeyA && key <= kKeyZ) {
    ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(key - kKeyA + (input.shift ? 'A' : 'a')));
  } else if (key >= kKey0 && key <= kKey9) {
    ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(key - kKey0 + '0'));
  }
}

void ImGuiLayer::BeginFrame() {
  MakeCurrent();
  ImGui_ImplSDLRenderer_NewFrame();
  if (inputBackend_) ImGui_ImplSDL2_NewFrame();
  TakeTab(SDL_SCANCODE_TAB);
  if (viewport_ != nullptr) FollowGameViewport(*viewport_);
  ImGui::NewFrame();
}

// The backend reads the window's size and the pointer in window units; the frame is laid out in
// game pixels instead.
void ImGuiLayer::FollowGameViewport(const GameViewport& viewport) {
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(viewport.GameWidth()),
                          static_cast<float>(viewport.GameHeight()));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  if (io.MousePos.x <= -FLT_MAX || io.MousePos.y <= -FLT_MAX) return;
  int x = 0;
  int y = 0;
  viewport.ToGame(static_cast<int>(io.MousePos.x), static_cast<int>(io.MousePos.y), x, y);
  io.MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

// The renderer backend resets the viewport to the whole window: the frame is moved onto the
// picture between the bars by hand, and its display area widened so that nothing is clipped.
void ImGuiLayer::MoveOntoPicture(ImDrawData& data, const GameViewport& viewport) {
  const ImVec2 offset(static_cast<float>(viewport.OffsetX()),
                      static_cast<float>(viewport.OffsetY()));
  for (int list = 0; list < data.CmdListsCount; ++list) {
    ImDrawList& drawList = *data.CmdLists[list];
    for (ImDrawVert& vertex : drawList.VtxBuffer) {
      vertex.pos.x += offset.x;
      vertex.pos.y += offset.y;
    }
    for (ImDrawCmd& command : drawList.CmdBuffer) {
      command.ClipRect.x += offset.x;
      command.ClipRect.y += offset.y;
      command.ClipRect.z += offset.x;
      command.ClipRect.w += offset.y;
    }
  }
  data.DisplaySize.x += 2 * offset.x;
  data.DisplaySize.y += 2 * offset.y;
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

void ImGuiLayer::BeginFrame(int width, int height, const FedInput& input) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  // Fed keys use the platform's key codes, which are below 0x80.
  const std::pair<ImGuiKey_, int> keys[] = {
      {ImGuiKey_LeftArrow, kKeyLeft}, {ImGuiKey_RightArrow, kKeyRight},
      {ImGuiKey_UpArrow, kKeyUp},  {ImGuiKey_DownArrow, kKeyDown}, {ImGuiKey_PageUp, kKeyPageUp},
      {ImGuiKey_PageDown, kKeyPageDown}, {ImGuiKey_Home, kKeyHome}, {ImGuiKey_End, kKeyEnd},
      {ImGuiKey_Space, kKeySpace}, {ImGuiKey_Enter, kKeyEnter},    {ImGuiKey_Escape, kKeyEscape}};
  for (const auto& [imguiKey, key] : keys) io.KeyMap[imguiKey] = key;
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  if (input.key > 0 && input.key < IM_ARRAYSIZE(io.KeysDown)) io.KeysDown[input.key] = true;
  io.KeyShift = input.shift;
  io.KeyCtrl = false;
  io.KeyAlt = false;
  TakeTab(kKeyTab);
  TypeFedKey(input);
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ImGui_ImplSDLRenderer_NewFrame();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = kFrameSeconds;
  io.MousePos = input.mouseX < 0.0f ? ImVec2(-FLT_MAX, -FLT_MAX) : ImVec2(input.mouseX, input.mouseY);
  io.MouseDown[0] = input.mouseDown;
  ImGui::NewFrame();
}

void ImGuiLayer::SetKeyboardNavigation(bool on) {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  if (on) {
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  } else {
    io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableKeyboard;
  }
}

void ImGuiLayer::ReleaseKeys() {
  MakeCurrent();
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
}

void ImGuiLayer::EndFrame() {
  MakeCurrent();
  ImGui::Render();
  frameReady_ = true;
}

void ImGuiLayer::Draw() {
  if (!frameReady_ || !usable_) return;
  MakeCurrent();
  if (viewport_ != nullptr) MoveOntoPicture(*ImGui::GetDrawData(), *viewport_);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  frameReady_ = false;
}

}  // namespace halcyra
