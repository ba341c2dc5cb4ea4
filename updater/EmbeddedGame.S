// The built game program as read-only data of the updater. The build names the file in
// HALCYRA_EMBEDDED_GAME (a quoted path) and rebuilds this object when the program changes.
  .section .rodata.halcyra_embedded_game, "a"
  .balign 16
  .global halcyra_embedded_game_start
  .global halcyra_embedded_game_end
halcyra_embedded_game_start:
  .incbin HALCYRA_EMBEDDED_GAME
halcyra_embedded_game_end:
  .section .note.GNU-stack, "", @progbits
