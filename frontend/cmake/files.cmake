# CD file layer and resource archives.
tak_test(frontend_files_tests LABEL frontend
  SOURCES platfile_test.cpp archive_test.cpp
  LIBS frontend testsupport)
