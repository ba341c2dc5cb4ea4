#include "system/GameScreenMark.h"

namespace halcyra {
namespace {

// One window, one game: the screens run one inside another on the window's thread.
bool screenOpen = false;

}  // namespace

GameScreenMark::GameScreenMark(bool open) : before_(screenOpen) { screenOpen = open; }

GameScreenMark::~GameScreenMark() { screenOpen = before_; }

bool GameScreenMark::ScreenOpen() { return screenOpen; }

}  // namespace halcyra
