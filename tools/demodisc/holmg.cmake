target_link_libraries(make-demo-disc PRIVATE holmg_content)
