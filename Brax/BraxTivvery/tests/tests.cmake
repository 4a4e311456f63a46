# TIVVERY's board, settings, sound, game class and glue, through the game
# interface with the test program of our own.
add_library(tivvery_testfixture STATIC ${CMAKE_CURRENT_LIST_DIR}/tivvery_fixture.cpp)
target_include_directories(tivvery_testfixture PUBLIC ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(tivvery_testfixture PUBLIC tivvery_content braxlibs_board68test)

tak_test(tivvery_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxtivvery tivvery_testfixture)
