# Memory-card stand-in.
tak_test(platform_memcard_tests LABEL platform
  SOURCES memcard_test.cpp
  LIBS platform testsupport)
