# Picture side of the framework: bank chip, pad maps, palettes, planes, sprites.
tak_test(braxlibs_picture_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Trunvel_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ControlMaps_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/Palettes_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/TilePlane_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/SpriteCache_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/Planes/TivveryPlanes_test.cpp
  LIBS braxlibs cpu68000 cpu68000_testboard)
