# Shell: start-up and main loop, game switch, game table, hand-off.

# A recording game interface (and program profile) for the front end's tests.
add_library(frontend_testgame OBJECT
  ${CMAKE_CURRENT_SOURCE_DIR}/testing/recording_game.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/testing/frontend_power.cpp)
target_include_directories(frontend_testgame PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(frontend_testgame PUBLIC frontend)

tak_test(frontend_shell_tests LABEL frontend
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/game_table_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/handoff_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/game_switch_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/shell_test.cpp
  LIBS frontend_testgame frontend testsupport)
