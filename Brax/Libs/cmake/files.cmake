# EEPROM records and the loading of images from the archive or from memory.
tak_test(brax_files_tests LABEL Brax
  SOURCES EEPROMREC_test.cpp SimpleIO_test.cpp
  LIBS braxlibs testsupport)
