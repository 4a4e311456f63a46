# GRAS's board, settings, sound and game class, through the game interface
# with the test program of our own.
add_library(gras_testfixture STATIC ${CMAKE_CURRENT_LIST_DIR}/gras_fixture.cpp)
target_include_directories(gras_testfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(gras_testfixture PUBLIC gras_content braxlibs_board68test)

tak_test(gras_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxgras gras_testfixture)
