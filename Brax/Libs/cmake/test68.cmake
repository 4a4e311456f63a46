# Headers of the 68000 test programs of our own (start-up macro, BCD helpers):
# a board's tak_m68k_program passes CFLAGS -I${BRAX_TEST68_INCLUDE}.
set(BRAX_TEST68_INCLUDE ${CMAKE_CURRENT_SOURCE_DIR}/testing/m68k CACHE INTERNAL "")
