# Menus: proportional text, menu drawing, the menu frame and its handler, the
# pause menu and the loading screen, with the font and pictures they compile in.
#
# The font and the pictures are made at build time by the tools in
# tools/menuart, whose targets are defined here beside the generated sources
# the front end compiles: make-font converts GNU Unifont (package unifont),
# make-menu-art draws the pictures with that font and the menus' layout tables.
set(menuart_dir ${CMAKE_SOURCE_DIR}/tools/menuart)
set(menuart_out ${CMAKE_BINARY_DIR}/generated/menuart)
file(MAKE_DIRECTORY ${menuart_out})
set(TAK_UNIFONT /usr/share/unifont/unifont.hex CACHE FILEPATH "GNU Unifont glyphs (hex format)")
set(TAK_UNIFONT_LICENCE /usr/share/doc/unifont/copyright CACHE FILEPATH "GNU Unifont's licence notice")

add_executable(make-font ${menuart_dir}/make_font.cpp ${menuart_dir}/generated_source.cpp)
add_custom_command(
  OUTPUT ${menuart_out}/font_bitmap.cpp ${menuart_out}/font_bitmap-LICENCE.txt
  COMMAND make-font ${TAK_UNIFONT} ${TAK_UNIFONT_LICENCE}
          ${menuart_out}/font_bitmap.cpp ${menuart_out}/font_bitmap-LICENCE.txt
  DEPENDS make-font ${TAK_UNIFONT}
  COMMENT "Converting GNU Unifont into the menus' font"
  VERBATIM)
# Generated files used by more than one target are made by one target of
# their own, so a parallel build never runs their command twice at once.
add_custom_target(menu_font DEPENDS ${menuart_out}/font_bitmap.cpp)

# The art tool draws with the front end's own text routine and layout tables.
add_executable(make-menu-art
  ${menuart_dir}/make_menu_art.cpp ${menuart_dir}/canvas.cpp ${menuart_dir}/generated_source.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/text.cpp ${CMAKE_CURRENT_SOURCE_DIR}/game_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu_layout.cpp ${menuart_out}/font_bitmap.cpp)
target_include_directories(make-menu-art PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${menuart_dir})
target_link_libraries(make-menu-art PRIVATE platform)  # the PNG writer of the previews
add_dependencies(make-menu-art menu_font)
add_custom_command(
  OUTPUT ${menuart_out}/menu_art.cpp ${menuart_out}/vivud_art.cpp
  COMMAND make-menu-art ${menuart_out}/menu_art.cpp ${menuart_out}/vivud_art.cpp ${menuart_out}
  DEPENDS make-menu-art
  COMMENT "Drawing the menus' pictures"
  VERBATIM)
add_custom_target(menu_art DEPENDS ${menuart_out}/menu_art.cpp ${menuart_out}/vivud_art.cpp)
add_dependencies(frontend menu_font menu_art)

target_sources(frontend PRIVATE ${menuart_out}/font_bitmap.cpp ${menuart_out}/menu_art.cpp)

# The bonus pages' picture is VIVUD's alone: VIVUD links these objects, whose
# definitions take the place of the front end's placeholders.
add_library(vivud_content OBJECT ${menuart_out}/vivud_art.cpp)
add_dependencies(vivud_content menu_art)

tak_test(frontend_menus_tests LABEL frontend
  SOURCES text_test.cpp menu_draw_test.cpp pause_menu_test.cpp loading_screen_test.cpp
    menu_handler_test.cpp menu_frame_test.cpp
  LIBS frontend_cardfixture frontend_testgame frontend vivud_content)
