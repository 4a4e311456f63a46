# Pictures, clips, previews, menu sounds and the movie hooks.

# The menu sounds, synthesised at build time. VIVUD links its bonus-page
# music (vivud_music); every other program takes the library's placeholder.
set(menu_sounds_dir ${CMAKE_CURRENT_BINARY_DIR}/menusounds)
add_custom_command(
  OUTPUT ${menu_sounds_dir}/menu_sounds_data.cpp ${menu_sounds_dir}/vivud_sound_data.cpp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${menu_sounds_dir}
  COMMAND make-menu-sounds ${menu_sounds_dir}
  DEPENDS make-menu-sounds
  COMMENT "Synthesising the menu sounds"
  VERBATIM)
target_sources(frontend PRIVATE ${menu_sounds_dir}/menu_sounds_data.cpp)
add_library(vivud_music OBJECT ${menu_sounds_dir}/vivud_sound_data.cpp)
target_include_directories(vivud_music PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})

tak_test(frontend_media_tests LABEL frontend
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/picture_viewer_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/bonus_clips_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/previews_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/menu_sounds_test.cpp
  LIBS frontend_testgame frontend testsupport platform)
