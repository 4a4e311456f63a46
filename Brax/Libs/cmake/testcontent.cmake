# The fixture that boots a 68000 board program through the game interface.
add_library(braxlibs_board68test STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/board68_fixture.cpp)
target_include_directories(braxlibs_board68test PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(braxlibs_board68test PUBLIC braxlibs_testprogram braxlibs_soundtest braxlibs testsupport
  GTest::gtest)
