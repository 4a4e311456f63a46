# The test files themselves compile at a low level: they were the better part
# of every build's time, and the higher levels only lengthen it. The code under
# test keeps the build's own level (-O1 and every check in the sanitizer build,
# where instrumenting the expanded test macros at -O1 took twice as long).
if(TAK_SANITIZE)
  set(TAK_TEST_LEVEL -O0)
else()
  set(TAK_TEST_LEVEL -O1)
endif()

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
  target_compile_options(${name} PRIVATE ${TAK_TEST_LEVEL})
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  if(TAK_SANITIZE)
    # A sanitized process takes about 0.4 s to start and to look for leaks at
    # its end, longer than most cases run: here each test program runs whole,
    # in two halves side by side (GoogleTest's sharding), not once per case.
    foreach(shard RANGE 1)
      add_test(NAME ${name}/${shard} COMMAND ${name})
      set_tests_properties(${name}/${shard} PROPERTIES LABELS ${T_LABEL}
        ENVIRONMENT "GTEST_TOTAL_SHARDS=2;GTEST_SHARD_INDEX=${shard}")
    endforeach()
  else()
    gtest_discover_tests(${name}
      PROPERTIES LABELS ${T_LABEL}
      DISCOVERY_TIMEOUT 60)
  endif()
endfunction()
