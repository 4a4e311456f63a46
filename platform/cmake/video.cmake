# GS stand-in, picture capture, window and debug console.
find_package(SDL2 REQUIRED)
find_package(PNG REQUIRED)
target_link_libraries(platform PRIVATE SDL2::SDL2 PNG::PNG)

tak_test(platform_gs_tests LABEL platform
  SOURCES gs_test.cpp gs_sprite_paths_test.cpp devcons_test.cpp
  LIBS platform testsupport)
# Reads GS memory in a program started by execv (survival of GS memory).
add_executable(gs_memory_probe testing/gs_memory_probe.cpp)
target_link_libraries(gs_memory_probe PRIVATE platform)
add_dependencies(platform_gs_tests gs_memory_probe)
