// The screen-effect statements that act on the whole screen or on one sprite beyond the plain
// layer transitions: `scroll`, the shakes `shake`, `shake2`, `shake3`, the colour flashes
// `flash`..`flash3`, the whole-screen fades `fade_all_*`, `mono`, `mosaic` and the
// background-effect flag `bg_effect*`. Zoom and rotation, the date display, the effect layer and
// the rule transition are families of their own (scenario/ZoomRotate.h, DateDisplay.h,
// EffectLayer.h, RuleWipe.h), attached together with these by RegisterScreenEffectStatements.
//
// Every statement reads its parameters, then does nothing more in fast-forward mode unless its
// comment says otherwise. Animations run one frame per Poll and Present; when Poll reports the
// window closing they stop where they are and the statement returns false.
#pragma once

namespace halcyra {

class CScript;

// The whole screen fading to or from black or white through the overlay, as `fade_all_out`,
// `fade_all_in`, `fade_all_white_out` and `fade_all_white_in` do (nothing in fast-forward mode);
// Ctrl or a click (consumed) ends it early. False when the window closes meanwhile.
enum class ScreenFade : int { kOut = 0, kIn = 1, kWhiteOut = 2, kWhiteIn = 3 };
bool FadeScreen(CScript& script, ScreenFade fade);

// Attaches every screen-effect statement (this family and the four named above).
void RegisterScreenEffectStatements(CScript& script);

}  // namespace halcyra
