# EEPROM records and the loading of images from the archive or from memory.
tak_test(brax_files_tests LABEL Brax
  SOURCES EEPROMREC_test.cpp SimpleIO_test.cpp
  LIBS braxlibs testsupport)
target_include_directories(brax_files_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/testing)

# Content of the board programs' test programs (tiles, tones, EEPROM images),
# made on the host for their archives.
add_library(braxlibs_content STATIC ${CMAKE_CURRENT_SOURCE_DIR}/testing/test_content.cpp)
target_include_directories(braxlibs_content PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(braxlibs_content PUBLIC braxlibs testsupport)
