# End-to-end: the programs started as real processes.
tak_test(programs_handoff_tests LABEL programs
  SOURCES handoff_process_test.cpp headless_run_test.cpp crundel_run_test.cpp wuddle_run_test.cpp
    run_capture.cpp
  LIBS frontend_testgame frontend testsupport)
add_dependencies(programs_handoff_tests
  VESKAL VIVUD TIVVERY GRAS HEXW HOLMG WUDDLE GLEDDO ZOFF CRUNDEL VORQS WEXLO demo-disc)
