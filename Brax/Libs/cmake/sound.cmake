# The software mixer, sound objects and the sample player, with fixtures that
# mix into fresh outputs and put sample members into a disc's archive.
add_library(braxlibs_soundtest STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/sound_fixtures.cpp)
target_include_directories(braxlibs_soundtest PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(braxlibs_soundtest PUBLIC braxlibs braxlibs_content testsupport)

tak_test(brax_sound_tests LABEL Brax
  SOURCES DFSound_test.cpp CSound_test.cpp Sound65_test.cpp
  LIBS braxlibs braxlibs_soundtest testsupport)
