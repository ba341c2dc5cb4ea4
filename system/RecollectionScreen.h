// The recollection list of the extras: pages of 16 scenes over "cg\\_OmKsBack.bmp", each entry
// cut from the page's sheet picture ("cg\\_OmKs1.psd"...; cells locked, unlocked, highlighted)
// at its place in the table, with the completion over all entries. A click on an unlocked entry
// replays its scene (RunRecollection) and fades the list in again; the wheel turns the pages.
//
// Sprite slots: 150..165 the entries, 229 the sheet while a page is drawn.
#pragma once

namespace halcyra {

class ExtrasScreen;

// Runs the list until another extras screen is chosen or it is left; an ExtrasChoice.
int RecollectionScreen(ExtrasScreen& screen);

}  // namespace halcyra
