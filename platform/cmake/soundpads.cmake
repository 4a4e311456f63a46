# SPU2, IOP heap and SIF DMA, pads and multitap stand-ins: SDL2 plays the
# sound and reads keyboard and game controllers in a window.
find_package(SDL2 REQUIRED)
target_link_libraries(platform PRIVATE SDL2::SDL2)

tak_test(platform_soundpads_tests LABEL platform
  SOURCES iop_test.cpp spu2_test.cpp pad_test.cpp
  LIBS platform SDL2::SDL2 testsupport)
