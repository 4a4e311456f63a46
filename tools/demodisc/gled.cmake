target_link_libraries(make-demo-disc PRIVATE gled_content)
