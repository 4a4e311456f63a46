target_link_libraries(make-demo-disc PRIVATE zoff_content)
