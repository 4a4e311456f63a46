# Pads and control words, PCM sound output.
tak_test(frontend_soundpads_tests LABEL frontend
  SOURCES pads_test.cpp pcm_test.cpp
  LIBS frontend_testgame frontend platform testsupport)
