# MPEG streaming player stand-in: movie clips decoded with FFmpeg's libraries.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libswresample libavutil)
target_link_libraries(platform PRIVATE PkgConfig::FFMPEG Threads::Threads)

tak_test(platform_movie_tests LABEL platform
  SOURCES mpeg_test.cpp
  LIBS platform testsupport)
