# The 8-bit board programs' frame output and palettes, through the glue's
# UpdateFrame on an 8-bit board program of the test's own.
tak_test(braxlibs_frame8_tests LABEL Brax
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FrameOutput8_test.cpp
  LIBS braxlibs braxlibs_testprogram)
