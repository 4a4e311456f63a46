# The test fixture every board program's tests build on: its objects at
# power-on, its archive on a disc, the game switch and DoCPU, the 68000 image.
add_library(braxlibs_boardtest STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/board_fixture.cpp)
target_include_directories(braxlibs_boardtest PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(braxlibs_boardtest PUBLIC braxlibs_testprogram braxlibs_soundtest braxlibs testsupport
  GTest::gtest)
