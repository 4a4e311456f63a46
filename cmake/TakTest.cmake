# tak_test(<name> LABEL <label> SOURCES <files...> [LIBS <targets...>])
# Builds a GoogleTest executable and registers its cases under the CTest label
# named after the folder the test sits in, so `ctest -L <label>` runs one subsystem.
function(tak_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TAK_TESTDATA="${TAK_TESTDATA}"
    TAK_BIN_DIR="${CMAKE_RUNTIME_OUTPUT_DIRECTORY}")
  # The test files themselves compile at -O1: they were the better part of
  # every build's time, and the higher levels only lengthen it. The code under
  # test keeps the build's own optimisation.
  target_compile_options(${name} PRIVATE -O1)
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${T_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()
