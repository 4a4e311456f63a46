# Kernel, SIF and program-execution stand-ins.
tak_test(platform_kernel_tests LABEL platform
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kernel_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/host_test.cpp
  LIBS platform testsupport)
