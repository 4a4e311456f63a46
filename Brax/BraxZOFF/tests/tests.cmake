# ZOFF's board, sample chip, planes, settings and test program, through the
# game interface with the test program of our own.
# The 68000 board programs' shared fixture (Brax/Libs/testing), unless the
# framework already builds it.
if(NOT TARGET braxlibs_board68test)
  set(board68test_dir ${CMAKE_CURRENT_LIST_DIR}/../../Libs/testing)
  add_library(braxlibs_board68test STATIC ${board68test_dir}/board68_fixture.cpp)
  target_include_directories(braxlibs_board68test PUBLIC ${board68test_dir})
  target_link_libraries(braxlibs_board68test PUBLIC braxlibs_testprogram braxlibs_soundtest braxlibs testsupport
    GTest::gtest)
endif()

tak_test(zoff_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/planes_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/program_test.cpp
  LIBS braxzoff zoff_content braxlibs_board68test braxlibs_soundtest braxlibs_content)
target_include_directories(zoff_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
