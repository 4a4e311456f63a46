# WUDDLE's board, planes, settings, sound and game class, through the game
# interface with the test program of our own.
add_library(wuddle_testfixture STATIC ${CMAKE_CURRENT_LIST_DIR}/wudd_fixture.cpp)
target_include_directories(wuddle_testfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(wuddle_testfixture PUBLIC wuddle_content braxlibs_board68test)

tak_test(wuddle_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/video_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxwudd wuddle_testfixture)
