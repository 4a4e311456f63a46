target_link_libraries(make-demo-disc PRIVATE wuddle_content)
