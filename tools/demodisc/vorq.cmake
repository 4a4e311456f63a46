target_link_libraries(make-demo-disc PRIVATE vorq_test_program)
