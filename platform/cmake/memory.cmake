# Zeroed memory that costs nothing until touched: a library of its own, with no
# other dependency, so that the interpreters can keep their address spaces
# there without linking the rest of the host layer.
add_library(platform_memory STATIC ${CMAKE_CURRENT_SOURCE_DIR}/zeroed_memory.cpp)
target_include_directories(platform_memory PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(platform PUBLIC platform_memory)

tak_test(platform_memory_tests LABEL platform
  SOURCES zeroed_memory_test.cpp
  LIBS platform_memory)
