# Memory-card storage, settings block, card flows, menu rows and catalogue.
tak_test(frontend_card_tests LABEL frontend
  SOURCES storage_test.cpp card_fixture.cpp
  LIBS frontend frontend_testgame)
