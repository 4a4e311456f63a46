# CD drive and disc file layer stand-ins.
tak_test(platform_cd_tests LABEL platform
  SOURCES cd_test.cpp
  LIBS platform testsupport)
