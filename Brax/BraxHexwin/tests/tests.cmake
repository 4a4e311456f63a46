# HEXW's raster events and bands, planes, controls, engine and test program,
# through the game interface with the test program of our own.
tak_test(hexw_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/events_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/planes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxhexw hexw_content braxlibs_board68test braxlibs_soundtest braxlibs_content)
target_include_directories(hexw_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
