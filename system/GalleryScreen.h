// The picture gallery of the extras: six pages of up to 16 groups of event pictures, each group a
// thumbnail cut from the page's sheet picture ("cg\\_OmCg1.psd".."cg\\_OmCg6.psd", cells: locked,
// unlocked, highlighted) with a counter of its unlocked pictures, the completion over all
// groups, and a viewer that shows a group's unlocked pictures one after another, scrolling those
// larger than the screen while the pointer is near an edge. The wheel and Page Up / Page Down
// turn the pages; the viewer fades in from the page and back out to it.
//
// Sprite slots: 140..145 page tabs, 150..165 groups, 170..185 counters, 200..203 scroll arrows
// (up, down, left, right), 229 the sheet while the page is drawn, 0 the viewed picture (slots
// 1..229 are hidden meanwhile).
#pragma once

#include <string>

namespace halcyra {

class ExtrasScreen;

// A group's counter: "3/5" while some of its pictures are locked, "5" when all are unlocked;
// always the fraction in debug mode or with everything unlocked by the debug switch.
std::string GroupCounterText(int unlocked, int total, bool alwaysFraction);

// The viewer's picture position along one axis after a frame: a picture longer than the screen
// moves 8 pixels toward its far end while the pointer is within edge pixels of the screen's far
// side, toward its near end within edge pixels of the near side, kept between
// screen - length and 0. A picture that fits stays at 0.
int ScrollPosition(int position, int pointer, int length, int screen, int edge);

// Runs the gallery until another extras screen is chosen or it is left; an ExtrasChoice.
int GalleryScreen(ExtrasScreen& screen);

}  // namespace halcyra
