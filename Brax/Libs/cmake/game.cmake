# Game classes and settings bridge of the board programs.
tak_test(braxlibs_game_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/Game_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/BraxSettings_test.cpp
  LIBS braxlibs)
target_include_directories(braxlibs_game_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/testing)
