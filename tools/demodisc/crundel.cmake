target_link_libraries(make-demo-disc PRIVATE crund_test_program)
