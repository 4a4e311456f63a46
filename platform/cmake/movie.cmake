# MPEG streaming player stand-in: movie clips decoded with FFmpeg's libraries.
# Only the programs that play clips carry it: a target whose property
# TAK_NO_MOVIE_PLAYER is true links the player's stand-in (mpeg_absent.cpp)
# instead, and so never loads the movie libraries.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libswresample libavutil)

# The player loads the libraries when its first clip plays (movie_libraries.cpp):
# it takes their headers, not the libraries.
add_library(movie_player STATIC ${CMAKE_CURRENT_SOURCE_DIR}/mpeg.cpp ${CMAKE_CURRENT_SOURCE_DIR}/movie_libraries.cpp)
target_include_directories(movie_player PRIVATE $<TARGET_PROPERTY:PkgConfig::FFMPEG,INTERFACE_INCLUDE_DIRECTORIES>)
target_link_libraries(movie_player PUBLIC platform PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
add_library(movie_player_absent STATIC ${CMAKE_CURRENT_SOURCE_DIR}/mpeg_absent.cpp)
target_link_libraries(movie_player_absent PUBLIC platform)
target_link_libraries(platform INTERFACE
  "$<IF:$<BOOL:$<TARGET_PROPERTY:TAK_NO_MOVIE_PLAYER>>,movie_player_absent,movie_player>")

tak_test(platform_movie_tests LABEL platform
  SOURCES mpeg_test.cpp
  LIBS platform testsupport)
