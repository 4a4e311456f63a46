# HOLMG's board, settings, sound and game class, through the game interface
# with the test program of our own.
add_library(holmg_testfixture STATIC ${CMAKE_CURRENT_LIST_DIR}/holmg_fixture.cpp)
target_include_directories(holmg_testfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(holmg_testfixture PUBLIC holmg_content braxlibs_board68test)

tak_test(holmg_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxholmg holmg_testfixture)
