# GS video output, tested through the GS stand-in's picture.
tak_test(frontend_video_tests LABEL frontend
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/video_test.cpp
  LIBS frontend_testgame frontend platform testsupport)
