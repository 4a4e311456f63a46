# Memory-card storage, settings block, card flows, menu rows and catalogue.
tak_test(frontend_card_tests LABEL frontend
  SOURCES storage_test.cpp settings_block_test.cpp menu_catalogue_test.cpp card_flows_test.cpp
          card_fixture.cpp
  LIBS frontend frontend_testgame)
