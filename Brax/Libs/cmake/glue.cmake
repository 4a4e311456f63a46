# The glue of the game interface, tested through the game interface of a
# board program whose board is not built yet.
add_library(braxlibs_testprogram STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/board_program.cpp)
target_include_directories(braxlibs_testprogram PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(braxlibs_testprogram PUBLIC braxlibs)

tak_test(braxlibs_glue_tests LABEL Brax
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/glue_test.cpp
  LIBS braxplaceholder braxlibs_testprogram braxlibs_soundtest)
