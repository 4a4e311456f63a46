# Picture side of the framework: bank chip, pad maps, palettes, planes, sprites.
tak_test(braxlibs_picture_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Trunvel_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ControlMaps_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/Palettes_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/TilePlane_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/SpriteCache_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/DecodedGraphics_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/KeptStore_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/TivveryPlanes_test.cpp
    # A program profile and table, and a board: the menus that the pad maps
    # link reach the hand-off and the game interface.
    ${CMAKE_CURRENT_SOURCE_DIR}/testing/board_program.cpp
  LIBS braxplaceholder braxlibs cpu68000 cpu68000_testboard)
target_include_directories(braxlibs_picture_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/testing)
