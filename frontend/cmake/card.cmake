# Memory-card storage, settings block, card flows, menu rows and catalogue.

# Test-only: a card folder and a disc with the icons, every card unit at
# power-on. Kept out of the frontend library, which every program links.
add_library(frontend_cardfixture STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/testing/card_fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/testing/menu_fixture.cpp)
target_include_directories(frontend_cardfixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/testing)
target_link_libraries(frontend_cardfixture PUBLIC frontend GTest::gtest testsupport)

tak_test(frontend_card_tests LABEL frontend
  SOURCES storage_test.cpp storage_end_test.cpp settings_block_test.cpp menu_catalogue_test.cpp card_flows_test.cpp
  LIBS frontend_cardfixture frontend_testgame frontend testsupport)

# A program that saves generations of a settings block until it is killed,
# and the test that kills it at random moments.
add_executable(card-saver ${CMAKE_CURRENT_SOURCE_DIR}/testing/card_saver.cpp)
target_link_libraries(card-saver PRIVATE frontend)
tak_test(frontend_savekill_tests LABEL frontend
  SOURCES storage_kill_test.cpp
  LIBS frontend testsupport)
add_dependencies(frontend_savekill_tests card-saver)
if(TAK_LONG_TESTS)
  add_test(NAME frontend_save_killed_50_times COMMAND frontend_savekill_tests)
  set_tests_properties(frontend_save_killed_50_times PROPERTIES LABELS long ENVIRONMENT TAK_SAVE_KILLS=50)
endif()
