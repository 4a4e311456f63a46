# The sample tables of GRAS, HEXW and HOLMG.
tak_test(braxlibs_sampletable_tests LABEL Brax
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/SampleTables_test.cpp
  LIBS braxlibs)
