# End-to-end: the programs started as real processes.
tak_test(programs_handoff_tests LABEL programs
  SOURCES handoff_process_test.cpp headless_run_test.cpp host_run_test.cpp crundel_run_test.cpp
    tivvery_run_test.cpp holmg_run_test.cpp vorq_run_test.cpp menu_run_test.cpp boards6809_run_test.cpp
    media_run_test.cpp card_share_run_test.cpp
    damaged_disc_run_test.cpp
    file_size_limit_run_test.cpp
    zoff_run_test.cpp
    gleddo_run_test.cpp
    gras_run_test.cpp
    hexw_run_test.cpp
    wuddle_run_test.cpp
    graphics_member_run_test.cpp
    run_end_test.cpp
  LIBS frontend_testgame frontend testsupport boards6809_testprograms)
target_include_directories(programs_handoff_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/testing)
add_dependencies(programs_handoff_tests play card-saver)
