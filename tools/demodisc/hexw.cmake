target_link_libraries(make-demo-disc PRIVATE hexw_content)
