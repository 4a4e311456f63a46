# Family A's board members through a test program unit of the family (HEXW's
# values; tests switch to GLEDDO's kind of hooks through family_a::UseProfile).
tak_test(familya_tests LABEL Brax
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/family_test_program.cpp
    ${CMAKE_CURRENT_LIST_DIR}/board_test.cpp
  LIBS braxfamilya braxlibs_board68test)
target_include_directories(familya_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
