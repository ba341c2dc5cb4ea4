# The sample game: its scripts, and the sounds that halcyra-demo-assets makes at build time, are
# packed into archives by halcyra-tool and laid out beside copies of the two game programs in
# build/game, ready to play. Pictures and sounds both come from halcyra-demo-assets, as do the
# opening movie and the MIDI piece, which the game reads as loose files of its folder.
set(DEMO_DIR ${CMAKE_CURRENT_SOURCE_DIR}/demo)
set(GAME_DIR ${CMAKE_BINARY_DIR}/game)
set(DEMO_PICTURE_DIR ${CMAKE_BINARY_DIR}/demo-pictures)
set(DEMO_SOUND_DIR ${CMAKE_BINARY_DIR}/demo-sounds)

# The generated art and sounds are a library: halcyra-tool new writes a starter game from the
# same pieces.
file(GLOB DEMO_ASSET_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tools/demo-assets/*.cpp)
list(REMOVE_ITEM DEMO_ASSET_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tools/demo-assets/main.cpp
     ${CMAKE_CURRENT_SOURCE_DIR}/tools/demo-assets/DemoMedia.cpp)
add_library(halcyra_demo_art STATIC ${DEMO_ASSET_SOURCES})
target_link_libraries(halcyra_demo_art PUBLIC halcyra_engine)
# The demo's movie is encoded by the generator alone: halcyra-tool stays free of FFmpeg.
add_executable(halcyra-demo-assets tools/demo-assets/main.cpp tools/demo-assets/DemoMedia.cpp)
target_link_libraries(halcyra-demo-assets PRIVATE halcyra_demo_art halcyra_movie_encoder)
target_link_libraries(halcyra-tool PRIVATE halcyra_demo_art)
file(GLOB_RECURSE DEMO_SCRIPTS CONFIGURE_DEPENDS ${DEMO_DIR}/scr/*)
set(DEMO_OUTPUTS ${GAME_DIR}/scr.dat ${GAME_DIR}/cg.dat ${GAME_DIR}/wav.dat
                 ${GAME_DIR}/opening.mpg ${GAME_DIR}/nocturne.mid ${GAME_DIR}/Default.ini
                 ${GAME_DIR}/halcyra ${GAME_DIR}/halcyra-gdi)
add_custom_command(
  OUTPUT ${DEMO_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}
  COMMAND $<TARGET_FILE:halcyra-tool> arc pack ${GAME_DIR}/scr.dat ${DEMO_DIR}/scr --scramble
  COMMAND $<TARGET_FILE:halcyra-demo-assets> ${DEMO_SOUND_DIR} ${DEMO_PICTURE_DIR} ${GAME_DIR}
  COMMAND $<TARGET_FILE:halcyra-tool> arc pack ${GAME_DIR}/cg.dat ${DEMO_PICTURE_DIR} --scramble
  COMMAND $<TARGET_FILE:halcyra-tool> arc pack ${GAME_DIR}/wav.dat ${DEMO_SOUND_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:halcyra> $<TARGET_FILE:halcyra-gdi> ${GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${DEMO_DIR}/Default.ini ${GAME_DIR}
  # The feature modules beside the programs, as in a release: a copy of the folder plays its
  # movie and MIDI wherever it is put.
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_DIR}/lib
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:halcyra-movie> $<TARGET_FILE:halcyra-midi>
          $<TARGET_FILE:halcyra-speech> ${GAME_DIR}/lib
  DEPENDS ${DEMO_SCRIPTS} ${DEMO_DIR}/Default.ini halcyra-tool halcyra-demo-assets halcyra halcyra-gdi
          ${HALCYRA_FEATURE_MODULES}
  COMMENT "Building the demo game in ${GAME_DIR}")
add_custom_target(demo ALL DEPENDS ${DEMO_OUTPUTS})
