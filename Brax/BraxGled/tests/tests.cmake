# GLEDDO's board, planes, settings, sample table and test program, through the
# game interface with the test program of our own.
tak_test(gled_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/planes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxgled gled_content braxlibs_board68test braxlibs_soundtest braxlibs_content)
target_include_directories(gled_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
