# The test program of our own for the board, and its archive members (used by
# the tests, the bench and the demo disc).
tak_m68k_program(wuddle_program
  LINKER_SCRIPT testprogram/wuddle.ld
  SOURCES testprogram/crt0.S testprogram/main.c ${BRAX_M68K_SUPPORT}
  CFLAGS -fno-tree-loop-distribute-patterns)
add_library(wuddle_content STATIC testprogram/wudd_content.cpp)
target_include_directories(wuddle_content PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testprogram ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(wuddle_content PUBLIC testsupport braxlibs_content PRIVATE wuddle_program braxwudd_sounds braxlibs)
